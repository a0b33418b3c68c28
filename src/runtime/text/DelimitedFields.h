#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fields of a single-byte text separated by a delimiter string ("$|~", ";", "," ...), numbered from
// 1. A text with k delimiters has k + 1 fields; the empty text has none for counting but one empty
// field when a field of it is set. An empty delimiter is treated as absent: the whole text is one
// field.

// Position (1-based) of the first occurrence of `sought` that begins at or after `start`; 0 when
// there is none or `sought` is empty.
int PosFrom(const std::string &sought, const std::string &text, int start);

std::string GetDelimitedField(const std::string &text, const std::string &delimiter, int n);
int CountDelimitedFields(const std::string &text, const std::string &delimiter);
// Field n replaced by value; the text unchanged when it has fewer than n fields.
std::string SetDelimitedField(const std::string &text, const std::string &delimiter, int n, const std::string &value);
// Number of the first field equal to value, ignoring the case of a to z; 0 when none is.
int FindDelimitedField(const std::string &text, const std::string &delimiter, const std::string &value);
// The other fields rejoined with AppendDelimitedField, so empty fields at the start vanish.
std::string DeleteDelimitedField(const std::string &text, const std::string &delimiter, int n);
std::string AppendDelimitedField(const std::string &text, const std::string &delimiter, const std::string &value);
void AppendWithSeparator(std::string &text, const std::string &separator, const std::string &value);
std::vector<std::string> SplitDelimitedFields(const std::string &text, const std::string &delimiter);

// True when the word is a whole item of a list whose items are separated by "," or ":". Without
// exact, the letters a to z are folded. False when either is empty.
bool InDelimitedList(const std::string &word, const std::string &list, bool exact);

// Parameter lists written as name(arguments).
// item := text up to the first "," or ")"; text := what follows that character.
void TakeListItem(std::string &text, std::string &item);
// The items after the first "(" (not trimmed, cut to 200 characters); empty items are skipped.
// The table grows as needed and holds exactly `count` names afterwards.
void ParseParameterNames(const std::string &text, std::vector<std::string> &table, std::int16_t &count);
void SplitNameAndArguments(const std::string &text, std::string &name, std::string &arguments);
// "int a, char b" -> "a, b": the last word of each comma-separated declaration. A text shorter than
// two characters gives the empty text.
std::string ParameterNamesOnly(const std::string &declarations);
