#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDataDoc;
struct TDDEntry;

// What one reading of a Composition gives: the names it uses, each once (compared by the
// dictionary's case rule), with the mark items "*", "@", "^", "!" and "&" in front of the names
// they mark; the names after each class mark; and the names no entry has.
struct CompositionLists {
    std::vector<std::string> Names;
    std::vector<std::string> Inherited;   // after "^"
    std::vector<std::string> Implemented; // after "!"
    std::vector<std::string> Related;     // after "&"
    std::vector<std::string> Undefined;
};

// Brackets nest at most this deep; a deeper text is refused with message 88 instead of running the
// parser's recursion out of stack.
constexpr int kMaxCompositionNesting = 100;

// Checks a Composition and returns the first error (0 when it is sound). With listNames the lists
// are filled; with findUndefined the names that are no entry of `document` (looked up without
// inherited members) are collected too. Touches neither the last-error word nor the document.
MessageNumber CheckComposition(const TDataDoc *document, std::string_view text, bool listNames, bool findUndefined,
                               CompositionLists &lists);

// Checks a Composition, leaving its first error in LastError unless an error is pending there.
// `names` (when given and offerUndefined is off) receives the names it uses with their marks.
// With offerUndefined the names that are no entry are offered for creation as entries of
// newEntryKind (0: no kind): only the class names after "^", "!" and "&" unless the dictionary
// prefers attribute entries. Returns the parse error.
MessageNumber ParseComposition(TDataDoc *document, std::string_view text, std::vector<std::string> *names,
                               bool offerUndefined = false, std::int16_t newEntryKind = 0);

// Creates one entry per name, in list order; with kind 102, 103, 104, 105 or 107 each gets one
// blank reference of that kind. Keeps the dictionary's current entry. Clears LastError.
void CreateUndefinedEntries(TDataDoc &document, const std::vector<std::string> &names, std::int16_t entryKind);

// The question text of a message followed by names: the first after a blank, each further one after
// ", ", while the text is at most 210 characters long; "..." ends a text that grew beyond that.
std::string UndefinedNamesQuestion(MessageNumber message, const std::vector<std::string> &names);

// The names an entry's Composition uses, with their marks, as the entry caches them; parsed (and
// cached) when the cache is empty. A parse error is left in LastError as ParseComposition does.
const std::vector<std::string> &CachedCompositionNames(TDataDoc &document, TDDEntry &entry);
