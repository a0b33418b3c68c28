#pragma once

#include "platform/FileNameText.h"

#include <string>
#include <string_view>

namespace platform {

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
