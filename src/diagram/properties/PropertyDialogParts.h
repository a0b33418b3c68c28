#pragma once

#include "runtime/records/QvTypes.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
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

// A line end as the "Left:" and "Right:" lists of a connection dialog show it, and the end kind it
// stores.
struct LineEndItem {
    const char *left;
    const char *right;
    std::int16_t kind;
};
// "Line Style" with its "Left:" and "Right:" lists (LeftListBox, RightListBox) filled from the items.
QGroupBox *MakeLineEndLists(std::span<const LineEndItem> items, QListWidget *&left, QListWidget *&right);
// The row of an end kind (`unknownRow` for a kind not in the list) and the kind of a row (1, the
// plain end, for no row).
int LineEndRow(std::span<const LineEndItem> items, std::int16_t kind, int unknownRow);
std::int16_t LineEndOfRow(std::span<const LineEndItem> items, int row);
// The row chosen in a list: its current row while that is selected, else -1.
int SelectedListRow(const QListWidget *list);
