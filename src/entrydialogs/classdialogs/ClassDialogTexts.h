#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts the class and entity dialogs write into new member entries and class entries, kept as
// tables so that each language's rules stand in one place.

namespace classdialogs {

// Target language codes as the dictionary stores them.
enum Language : std::int16_t {
    kCPlus = 1,
    kDelphi = 2,
    kJava = 3,
    kPhp = 4,
    kVisualBasic = 5,
    kAda = 6,
    kSmalltalk = 7,
    kSQL = 8,
    kFortran = 9,
    kBasic = 10,
    kCSharp = 11,
    kXojo = 13,
};

// Member kinds, as the member lists and entry references number them.
enum MemberKind : std::int16_t { kEventKind = 19, kOperationKind = 103, kAttributeKind = 105, kPropertyKind = 106 };

// The qualifier that joins the class name and a member name: ' . $ -.
char MemberQualifier(std::int16_t kind);

// The language detail section a new attribute, property or operation entry gets (lines joined by
// carriage returns); empty for events and for languages without one.
std::string DefaultMemberDetails(std::int16_t language, std::int16_t kind);

// "get"/"set" + the attribute name with its first letter a to z upper-cased; 90 characters or
// more are cut to 89.
std::string AccessorName(const std::string &attributeName, bool getter);
// The Definition of an accessor operation for the attribute's data type; empty for languages
// without accessors.
std::string AccessorDefinition(std::int16_t language, bool getter, const std::string &dataType);
// Whether the language offers Make Getter and Make Setter.
bool HasAccessorButtons(std::int16_t language);

// One tab of the class dialog's code sections: its label and the Definition section it edits.
struct CodeSectionTab {
    int Tab = 0; // 1 to 9
    std::string Label;
    std::string Section;
};
// The tabs the language shows, in order.
std::vector<CodeSectionTab> CodeSectionTabs(std::int16_t language);

// The class flags of the Class page, in the order "Qualify" lists them.
struct ClassFlag {
    const char *Word;
    const char *Control;
    const char *Caption;
};
const std::vector<ClassFlag> &ClassFlags();
// Which of those flags the language shows (by word).
bool ClassFlagShown(std::int16_t language, const std::string &word);
// The items of the Access list; empty when the language has none.
std::vector<std::string> AccessItems(std::int16_t language);
bool ShowsConstraint(std::int16_t language);
bool ShowsParameters(std::int16_t language);

// A member field's text split into its notation marks ("*" and "@", in order, wherever they
// stand) and the name of the other characters, cleaned as entry names are.
void SplitMarks(const std::string &text, std::string &marks, std::string &name);

// A Composition member list keeps each name's marks as one-character items before it; a row is
// the name with its marks.
struct MarkedRow {
    std::string marks;
    std::string name;
};
std::vector<MarkedRow> MarkedRows(const std::vector<std::string> &items);
std::vector<std::string> MarkedItems(const std::vector<MarkedRow> &rows);

// The first number of a "NotesTemplates" setting ("3,7" gives 3; empty or unreadable gives 0).
int FirstNotesTemplate(const std::string &setting);

// Removes the empty lines among the member names at the head of a Definition (up to its first
// "#"); line ends are carriage returns, optionally followed by line feeds.
std::string CleanOperationList(const std::string &definition);

} // namespace classdialogs
