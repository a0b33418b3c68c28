#pragma once

#include "runtime/records/QvTypes.h"

#include <string>
#include <string_view>

// The keyword and parameter-word tables of the diagram import language, built once from the
// message catalogue. A word is looked up upper-cased (letters a to z only) in a hash table that
// keeps the language's rule: statement keywords before parameter words, and within each range the
// lowest number wins. A number without catalogue text has no entry and never matches.

// The statement keyword of an upper-cased word; 0 when none.
MessageNumber LookupImportKeyword(std::string_view upperWord);
// The parameter word of an upper-cased word; 0 when none.
MessageNumber LookupImportWord(std::string_view upperWord);
// The catalogue text of a keyword or parameter word as the writer spells it ("ObjectType").
const std::string &ImportTermText(MessageNumber term);
// Drops the cached tables (tests that change the catalogue); they are built again when needed.
void ResetImportVocabulary();
