#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TDDEntry;

// A class or entity lists its attributes and properties in its Composition (one per line, joined
// by " +", properties after the attributes, each optionally after "*" and "@") and its operations
// and events in the lines of its Definition before the first "#". Member names are class name,
// qualifier and member name: ' attribute, . operation, $ property, - event. The readers give a
// member's plain name (after its first qualifier) unless keepQualifiers asks for the name as written.

// The item an operation or event line that does not read as a name is listed as.
inline constexpr const char *kBadMemberName = "??BadName??";

// Attributes of a Composition: names without "$"; the marks "*" and "@" as items of their own
// with keepMarks; the class after "^", "!" or "&" is passed over.
std::vector<std::string> ParseAttributeNames(std::string_view composition, bool keepMarks, bool keepQualifiers);
// Properties of a Composition: the names with "$".
std::vector<std::string> ParsePropertyNames(std::string_view composition, bool keepQualifiers);
// Operations of a Definition: names without "-" up to the first "#"; a parameter list in
// parentheses runs to its line end; a name after a character that is no name character (or one
// longer than 200 characters) is listed as "??BadName??".
std::vector<std::string> ParseOperationNames(std::string_view definition, bool keepQualifiers);
// Events of a Definition: the names with "-", read as the operations are.
std::vector<std::string> ParseEventNames(std::string_view definition, bool keepQualifiers);
// One name per non-empty line (cut to 200 characters, blanks kept), up to the first "#".
std::vector<std::string> SplitNameList(std::string_view text);

// Inserts the line mark + name before the first property of the Composition, or appends it when
// the class has no property.
void AddMemberToComposition(TDDEntry &entry, const std::string &mark, const std::string &name);
// Appends the line mark + name to the Composition.
void AppendCompositionLine(TDDEntry &entry, const std::string &mark, const std::string &name);
// Finds the name as a whole word of the Composition. Unless testOnly, takes it out with the "*"
// and "@" in front of it (and its "+" join when replacement is empty) and puts marks (cut to 201)
// and replacement in its place: empty marks and replacement remove the member, its own name with
// new marks changes them. True when the name was found.
bool RemoveNameFromComposition(TDDEntry &entry, const std::string &name, const std::string &marks, bool testOnly,
                               bool caseSensitive, const std::string &replacement);
// Removes the item holding the word, between its separators ("+", "#", line end), from the
// Definition or the Composition; with testOnly only tells whether it would.
bool RemoveItemFromEntryText(TDDEntry &entry, bool inDefinition, const std::string &word, bool testOnly,
                             bool caseSensitive);
// A Composition is complex (not a plain member list) when it holds brackets, choices, options or
// comments, or a name ends its line without a "+".
bool IsComplexComposition(const TDDEntry &entry);
