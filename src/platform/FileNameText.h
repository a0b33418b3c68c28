#pragma once

#include <QString>
#include <string>
#include <string_view>

// File names inside the program are kept as the file system gives them: UTF-8 bytes in a
// std::string, so that a folder named in any script (~/Документы, ~/文档) can be opened and saved.
// Only a document or option field that records a path in Windows-1252 converts it, and refuses
// when the path cannot be written so.
namespace platform {

// The file name for the file system and the screen. Bytes that are no UTF-8 are read as
// Windows-1252: a path taken from an older record keeps finding its file.
QString fileNameToQString(std::string_view name);
// A file name from a dialog, the command line or the file system, as the program keeps it.
std::string fileNameFromQString(const QString &name);

// A path read from a Windows-1252 field of a document or of the option file, as the program keeps it.
std::string fileNameFromRecorded(std::string_view recorded);
// The path as a Windows-1252 field records it; false (and `recorded` emptied) when one of its
// characters has no Windows-1252 byte, so that the field would name another file.
bool fileNameToRecorded(std::string_view name, std::string &recorded);
// True when the path can be written to a Windows-1252 field unchanged.
bool fileNameRecordable(std::string_view name);

// The path inside a Windows-1252 message text, a character the code page lacks kept as a reference.
std::string fileNameInMessage(std::string_view name);

} // namespace platform
