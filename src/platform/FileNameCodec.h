#pragma once

#include <QString>
#include <string>
#include <string_view>

// The codec behind platform::FilePath, for FilePath.cpp and the platform's own path code only: the
// rest of the program holds paths as FilePath and crosses to text, Qt or a record through it.
// File names are kept as the file system gives them (UTF-8 bytes), so that a folder named in any
// script (~/Документы, ~/文档) can be opened and saved. A document or option field that records a
// path in Windows-1252 keeps a letter the code page lacks as its character reference, and reading
// the record decodes it, unless an older build made the file or folder under the reference letters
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

// A path kept in a text field (an option folder typed in Preferences, a name from a stored list):
// either stored text, a letter beyond Windows-1252 kept as its character reference ("&#1050;"), or
// the file system's UTF-8 bytes, as older option files and picked folders hold it. The references are
// decoded and Windows-1252 bytes read as such, so that the path names the folder the user chose.
std::string fileNameFromText(std::string_view text);

// A path is never a text, but a text field may record one (a file name in an entry, a template or
// an option folder): the file system's name as that text, a letter beyond Windows-1252 as its
// reference. fileNameFromText reads it back.
inline std::string fileNameToText(std::string_view name)
{
    return fileNameInMessage(name);
}

} // namespace platform
