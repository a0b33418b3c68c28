#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a class member is, whatever language shows it: one record per attribute or operation, kept
// by the dictionary beside the entry (never in its Definition, which is the user's own text). Each
// language's details section is a view of it: a language shows and edits what it can say, and an
// edit there changes only the fields it touched.
//
// Types are written in one spelling of their own: the plain types "int", "unsigned int", "long",
// "unsigned long", "short", "unsigned short", "byte", "char", "float", "double", "decimal", "bool"
// and "string" (PHP's float is a double); any other type as C++ writes it (a sequence as a
// standard container, an object a reference language holds as a pointer to its class), since C++
// has a form of every such type the class languages write; "void" for an operation that returns
// nothing, empty for a constructor.
struct MemberParameter {
    std::string Name;
    std::string Type;
    // How it is passed: "" by value, "const" by a reference the callee cannot change, "inout" by a
    // reference the callee may change, "out" for a result only.
    std::string Mode;
    // The value a call may leave out, as C and its family write it (true, nullptr, "text", 1.5).
    std::string Default;

    friend bool operator==(const MemberParameter &, const MemberParameter &) = default;
};

struct MemberRecord {
    std::string Name; // the entry's name when the record was last written
    bool Operation = false;
    std::string Type; // an attribute's type, an operation's result ("" for none)
    std::vector<MemberParameter> Parameters;
    bool Static = false;
    bool Const = false;
    std::string Initial;
    std::string Access; // "public", "protected", "private", "default", "internal", "published" ...
    bool Abstract = false;
    bool Virtual = false;
    bool Override = false;
    // Ada's own details (a kind, a package, subunits) were given in Ada's dialog: runs keep them
    // rather than making them again from the record.
    bool AdaOwnForm = false;
    // Each language's details as a run or a dialog last wrote them from the record (a mark of
    // their text, by language code): details that no longer match were edited in the entry's
    // text, and what changed there is taken into the record before it is used.
    std::map<std::int16_t, std::string> Views;

    friend bool operator==(const MemberRecord &, const MemberRecord &) = default;
};

// The record as stored: lines of a key, a tab and a value (a parameter's four fields tab-separated),
// each ended by CR. Tabs and line ends inside a value are written as blanks.
std::string FormatMemberRecord(const MemberRecord &record);
// False (and `record` left as it was) when the text is no record.
bool ParseMemberRecord(const std::string &text, MemberRecord &record);
