#pragma once

#include "platform/FilePath.h"

#include <string>
#include <vector>

// Data files (".data"): named values kept between runs by report scripts, the data file editor,
// the simulation and the chart builder. One XML element "DataFile"; each variable is a child whose
// tag is its name, whose attribute "Type" is its type text and whose value is its value text.
//
// Type texts, fields separated by "#": "variable#<unit>", "array#<unit>#<sizes, comma separated>",
// "list#<unit>#<length>". The values of arrays and lists are joined by "$|~", the last subscript
// of an array varying fastest.

using StringList = std::vector<std::string>;

enum class DataFileRead {
    Whole,   // the whole file
    Missing, // no file, or one that cannot be read: the lists are empty
    InPart,  // the file ends before its end: what was read, with a message saying what was left out
};

// Fills three new parallel lists from the file; a missing or unreadable file gives empty lists.
// A file cut short gives the variables before the cut (one the cut went through is left out) and
// shows a message that says so.
DataFileRead ReadDataFile(const platform::FilePath &file, StringList &names, StringList &values, StringList &types);
// Writes the lists, replacing the file; `names` may be absent (an empty "DataFile" element).
// A failure is shown (message 2842 with the file name); false then.
bool WriteDataFile(const platform::FilePath &file, const StringList *names, const StringList &values,
                   const StringList &types);

inline constexpr const char *kDataValueSeparator = "$|~";

// Type texts, the unit stripped of the operator characters so it never holds the field separator.
std::string DataVariableType(const std::string &unit);
std::string DataArrayType(const std::string &unit, const std::vector<int> &sizes);
std::string DataListType(const std::string &unit, int length);
