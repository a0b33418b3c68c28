#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// A class entry as the C#, Java and similar generators read it: bases ("^") and interfaces ("!")
// apart, a name after "&" passed over with its mark, properties (names holding "$") in Composition
// order, every other name an attribute or inner-type member in order ("*" and "@" included, for
// the writers to pass over), and the operations and events of its Definition, qualifiers kept.
struct TypeMembers {
    std::vector<std::string> Bases;
    std::vector<std::string> Interfaces;
    std::vector<std::string> Attributes;
    std::vector<std::string> Properties;
    std::vector<std::string> Operations;
    std::vector<std::string> Events;
};

// A Composition that does not parse leaves its error in LastError (shown after generation); the
// names found are used.
TypeMembers ReadTypeMembers(TDataDoc &dictionary, const TDDEntry &entry);

// After a member's details are parsed: an empty Access becomes "public" and an empty DataType
// "void", and the entry keeps them (a protected dictionary keeps its text and only the code gets
// the defaults).
void DefaultMemberDetails(TDataDoc &dictionary, std::int32_t entryID);

// The name a class declares: without namespace prefix and, for an inner class ("Outer_Inner"),
// without its outer class's name. Any other class keeps its underscores, as its users name it.
std::string DeclaredClassName(const std::string &entryName, bool inner);
