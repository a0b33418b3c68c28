#pragma once

#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// A class entry as the class generators read it: the names after "^" and "!" are its bases; the
// name after "&" is passed over with its mark; "*", "@" and names holding "$" (properties) are
// passed over; every other name is a member (attribute or inner class), in order. The operations
// are the names its Definition lists, with their qualifiers.
struct ClassParts {
    std::vector<std::string> Bases;
    std::vector<std::string> Members;
    std::vector<std::string> Operations;
};

// A Composition that does not parse leaves its error in LastError (shown after generation); the
// names found are used.
ClassParts ReadClassParts(TDataDoc &dictionary, TDDEntry &entry);
