#pragma once

#include <string>
#include <vector>

// Small conversions of report output to HTML, and the names used in a condition.

// With the option CleanText: removes every "<" followed by a letter or "/" up to and including the
// next ">" (or the end of the text).
void CleanHTMLTags(std::string &text);
// With the option SpecialSymbols: each character that starts a symbol of the first 49 pairs of the
// Replacements table is replaced by that pair's replacement; inserted text is not scanned again.
void EncodeSpecialSymbols(std::string &text);
// Drops trailing CR, LF and blanks, then puts "<BR>" before every remaining CR.
void TextToHTMLLines(std::string &text);
// Appends every word of the expression that is not quoted and not a keyword (TRUE, FALSE, ON, OFF,
// YES, NO, AND, OR, NOT, XOR in any case); words are runs of name characters, cut to 200.
// The names go to a plain vector: the caller only walks them (a name list block is for lists kept
// in documents).
void CollectConditionNames(const std::string &expression, std::vector<std::string> &names);
