#pragma once

#include "runtime/files/BlockLineEnds.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

// Long texts of the system as character blocks (CharBlock): single-byte characters whose lines
// end in CR alone. Text in controls and in plain files ends its lines in CR LF; these routines
// move texts between the two forms and make the small edits that the dictionary needs.
// Offsets are 0-based unless a routine says otherwise.

// Conversions
void AnsiToCharBlock(const std::string &text, CharBlock &block);
std::string BytesToAnsiString(const char *bytes, std::int64_t length);
void ShortStringToBlock(const std::string &text, CharBlock &block);
std::string ExpandCRToCRLF(const std::string &text);
std::string RemoveLineFeeds(const std::string &text);
std::string RemoveCarriageReturns(const std::string &text);
std::string RemoveLineFeedsAnsi(const std::string &text);

// Editing
void ResizeTextBlock(CharBlock &block, std::int64_t delta);
void AppendToTextBlock(CharBlock &block, const std::string &text);
void AppendBytesToBlock(const char *bytes, std::int64_t count, CharBlock &block);
// Inserts before offset p and moves p past the inserted characters.
void InsertIntoTextBlock(CharBlock &block, std::int64_t &p, const std::string &text);
// Replaces the r characters at offset p; p becomes p + length of the new text − r + 1.
void ReplaceInTextBlock(CharBlock &block, std::int64_t &p, const std::string &newText, std::int64_t r);
// A copy of `count` bytes; no bytes give the empty block.
void CopyToNewBlock(const char *bytes, CharBlock &block, std::int64_t count);
// Characters first to last (1-based, inclusive) of `source`, kept within the source.
void CopySubBlock(const CharBlock &source, std::int64_t first, std::int64_t last, CharBlock &block);
void TrimBlockEnd(CharBlock &block);
void TrimBlockToSemicolon(CharBlock &block);
void IndentTextBlock(CharBlock &block, bool atStart);
void PadLineEnds(CharBlock &block);
void TabsToBlanks(CharBlock &block);

// Word edits in composition and definition texts (items joined by "+", marks "*" and "@",
// comments from "#" to the line end).
bool RemoveWordFromTextBlock(CharBlock &block, const std::string &word, const std::string &head,
                             const std::string &tail, bool exact, bool testOnly);
bool RemoveItemFromTextBlock(CharBlock &block, const std::string &word, bool exact, bool testOnly);
bool ReplaceWordInTextBlock(CharBlock &block, const std::string &oldWord, const std::string &newWord,
                            bool beforeHashOnly, bool testOnly, bool exact, bool anywhere, bool qualifierEndsWord);
