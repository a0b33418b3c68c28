#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Search primitives behind Find Entry, Find Same, the global text search and the list filters.
// Positions are 1-based. Without "exact", the letters a to z and A to Z are made equal; nothing
// else changes case. A word character is a letter or digit.

// Position of the first occurrence of sought at or after start; 0 when there is none.
int FindSubText(const std::string &sought, const std::string &text, int start, bool exact);

// Searches the buffer from position (0-based offset into the searched text) forwards from the
// position after it, or backwards from the position before it. With skipFirstByte the buffer's
// first byte (a length byte) is not part of the searched text. Stores the offset found, or -1.
bool FindTextFrom(const std::string &buffer, bool skipFirstByte, bool forwards, bool exact, int &position,
                  const std::string &text);

// whole: text equals sought; otherwise text contains sought.
bool TextMatches(const std::string &sought, const std::string &text, bool whole, bool exact);
// Ignoring case; with wholeWord the occurrence must not touch a letter or digit on either side.
bool ContainsWord(const std::string &word, const std::string &text, bool wholeWord);
// Case counted; after a failed candidate the search goes on in the text following the candidate's
// first character, whose start counts as a word boundary.
bool HasWholeWord(const std::string &word, const std::string &text);

// One sought text made ready to be looked for in many texts (every entry of a dictionary), each
// searched where it lies, with no copy: the answers are those of TextMatches and ContainsWord
// without "exact" (a to z and A to Z equal, nothing else changes case).
class CaselessText {
public:
    explicit CaselessText(std::string_view sought);
    // 0-based position of the first occurrence at or after `from`; npos when there is none (and
    // always for an empty sought text).
    std::size_t FindIn(std::string_view text, std::size_t from = 0) const;
    // TextMatches(sought, text, whole, false).
    bool Matches(std::string_view text, bool whole) const;
    // ContainsWord(sought, text, wholeWord).
    bool InText(std::string_view text, bool wholeWord) const;

private:
    std::string fUpper;
    char fFirstUpper = 0, fFirstLower = 0;
};

// The pattern language of every find field: "*" any run (a final "*" the rest of the text), "%"
// exactly one character, "?" exactly one name character.
bool HasWildcards(const std::string &text);
bool WildcardFind(const std::string &pattern, const std::string &text, bool wholeWord, bool wholeText, bool exact,
                  int start, int &matchStart, int &matchEnd);

// Every occurrence replaced, searching again from the beginning after each replacement, so an
// occurrence formed by a replacement is replaced too. A replacement that itself holds the sought
// text is inserted once: the search then goes on after it.
std::string ReplaceAllText(const std::string &text, const std::string &sought, const std::string &replacement);
// Every occurrence replaced, exact case, each search continuing after the inserted replacement.
std::string ReplaceAllAnsiText(const std::string &text, const std::string &sought, const std::string &replacement);

// The dictionary's entry-section texts use "#" as their section mark.
std::string EscapeHashes(const std::string &text);
std::string UnescapeHashes(const std::string &text);

// When keep is false, cuts the first occurrence of item out of text.
void RemoveFirstOccurrence(const std::string &item, bool keep, std::string &text);
