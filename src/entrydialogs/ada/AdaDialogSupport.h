#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class QComboBox;
class QString;
class QTextEdit;
class TDataDoc;

// What the Ada modelling dialogs share: the package whose types they offer, the visibility marks
// of the offered names, and the text conversions at the controls' edge.
namespace adadialogs {

// The package the type lists and menus offer, per dictionary: "Predefined Ada Types" until a
// Types or Package button chooses another.
std::string CurrentAdaPackage(const TDataDoc &dictionary);
void SetCurrentAdaPackage(const TDataDoc &dictionary, const std::string &package);
// Shows "Select Ada Package" with the current package and makes the choice current.
std::string PickAdaPackage(TDataDoc &dictionary);

// A name offered with a visibility mark ("#", "+", "-" or "=") loses it when picked; an "&" that
// a menu caption gained is dropped too.
std::string WithoutVisibilityMark(std::string name);
// A combo box whose picks lose their mark.
void StripMarksOnPick(QComboBox *combo);

QString ToQ(const std::string &text);
std::string FromQ(const QString &text);
// An edit field's text with carriage-return line ends, and back.
std::string EditText(const QTextEdit *edit);
void SetEditText(QTextEdit *edit, const std::string &text);

// Shows catalogue message `number` as a warning.
void Warn(MessageNumber number);

// The entry's name or "" for an unknown ID.
std::string EntryName(TDataDoc &dictionary, std::int32_t id);

} // namespace adadialogs
