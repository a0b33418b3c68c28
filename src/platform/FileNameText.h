#pragma once

#include <QString>
#include <string>
#include <string_view>

// A path is never a text. File names inside the program are kept as the file system gives them:
// UTF-8 bytes in a std::string, so that a folder named in any script (~/Документы, ~/文档) can be
// opened and saved; every picker hands its choice back so, and a field that shows a path shows
// fileNameToQString of it. Only a document or option field that records a path in Windows-1252
// converts it: a letter the code page lacks is recorded as its character reference, and reading the
// record decodes it, unless an older build made the file or folder under the reference letters
// themselves ("&#1050;"), which then keeps being found where it is.
namespace platform {

// The file name for the file system and the screen. Bytes that are no UTF-8 are read as
// Windows-1252: a path taken from an older record keeps finding its file.
QString fileNameToQString(std::string_view name);
// A file name from a dialog, the command line or the file system, as the program keeps it.
std::string fileNameFromQString(const QString &name);

// A path read from a Windows-1252 field of a document or of the option file, as the program keeps it.
std::string fileNameFromRecorded(std::string_view recorded);
// The path as a Windows-1252 field records it, a letter the code page lacks as its reference;
// false (and `recorded` emptied) only for a name no text can hold (a C1 control, a stray surrogate).
bool fileNameToRecorded(std::string_view name, std::string &recorded);
// True when fileNameToRecorded records the path.
bool fileNameRecordable(std::string_view name);

// The path inside a Windows-1252 message text, a character the code page lacks kept as a reference.
std::string fileNameInMessage(std::string_view name);

} // namespace platform
