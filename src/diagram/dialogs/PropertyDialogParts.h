#pragma once

#include "runtime/records/QvTypes.h"

#include <QString>

#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class TAttrCmd;
class TColorGrid;

// What the shared property dialogs have in common.

// The OK and Cancel row; OK is disabled while the command's document is protected.
QDialogButtonBox *AddPropertyButtons(QDialog *dialog, QBoxLayout *layout, const TAttrCmd &command);
// A colour grid's sample panel ("X"), named for scripts, showing a colour.
QLabel *MakeColorSample(const char *name);
void ShowSampleColor(QLabel *sample, SystemColor color);
// A colour grid named for scripts.
TColorGrid *MakeColorGrid(const char *name);

// Stored text (Windows-1252 bytes) to and from the controls.
QString ToDisplay(const std::string &text);
std::string FromDisplay(const QString &text);

// A note under a name box that shows, while the typed name is not one the dictionary can keep
// ("new order"), the name that will be stored ("neworder"); hidden while they are the same. The note
// is named "CleanedNameNote"; the caller puts it in its layout, below the box.
QLabel *MakeCleanedNameNote(QLineEdit *nameBox);
// The text the note shows for a typed name; empty when the name is kept as typed.
QString CleanedNameNoteText(const QString &typed);
