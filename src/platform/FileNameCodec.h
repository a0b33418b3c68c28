#pragma once

#include <QString>
#include <string>
#include <string_view>

// The codec behind platform::FilePath, for FilePath.cpp and the platform's own path code only: the
// rest of the program holds paths as FilePath and crosses to text, Qt or a record through it.
// File names are kept as the file system gives them (UTF-8 bytes), so that a folder named in any
// script (~/Документы, ~/文档) can be opened and saved. A document or option field that records a
// path in Windows-1252 keeps a letter the code page lacks as its character reference; where the
// plain bytes would read back as another name, every letter beyond ASCII is recorded so. Reading a
// record depends on nothing but the record.
namespace platform {

// The file name for the file system and the screen. Bytes that are no UTF-8 are read as
// Windows-1252: a path taken from an older record keeps finding its file.
QString fileNameToQString(std::string_view name);
// A file name from a dialog, the command line or the file system, as the program keeps it.
std::string fileNameFromQString(const QString &name);

// A path read from a Windows-1252 field of a document or of the option file, as the program keeps
// it: the record's letters and references, or an older build's UTF-8 bytes.
std::string fileNameFromRecorded(std::string_view recorded);
// The path as a Windows-1252 field records it, a letter the code page lacks as its reference;
// false (and `recorded` emptied) for a name no record reads back as (a C1 control, a stray surrogate,
// bytes that are no UTF-8).
bool fileNameToRecorded(std::string_view name, std::string &recorded);
// True when fileNameToRecorded records the path.
bool fileNameRecordable(std::string_view name);

// The path inside a Windows-1252 message text, a character the code page lacks kept as a reference.
std::string fileNameInMessage(std::string_view name);

} // namespace platform
