/*
 * Tests names against the rules of Ada identifiers and makes legal ones out of names that fail
 * them. Both directions share the letter, digit and reserved word checks below, which know ASCII
 * alone, so an accented letter counts as an unsuitable character whatever the locale.
 */
#include "dicttools/ada/AdaIdentifiers.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <string_view>

namespace {

// The reserved words of Ada 2012.
constexpr std::string_view kReservedWords[] = {
    "abort",   "abs",       "abstract",  "accept",    "access",    "aliased",   "all",     "and",          "array",
    "at",      "begin",     "body",      "case",      "constant",  "declare",   "delay",   "delta",        "digits",
    "do",      "else",      "elsif",     "end",       "entry",     "exception", "exit",    "for",          "function",
    "generic", "goto",      "if",        "in",        "interface", "is",        "limited", "loop",         "mod",
    "new",     "not",       "null",      "of",        "or",        "others",    "out",     "overriding",   "package",
    "pragma",  "private",   "procedure", "protected", "raise",     "range",     "record",  "rem",          "renames",
    "requeue", "return",    "reverse",   "select",    "separate",  "some",      "subtype", "synchronized", "tagged",
    "task",    "terminate", "then",      "type",      "until",     "use",       "when",    "while",        "with",
    "xor",     "parallel"};

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsAdaReservedWord(const std::string &word)
{
    // The table is in lower case, so the word is lowered first. Setting bit 0x20 turns 'A' (0x41)
    // into 'a' (0x61); other characters are left alone because the bit would change some of them,
    // such as '_'.
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return isAsciiLetter(c) ? static_cast<char>(c | 0x20) : c; });
    return std::find(std::begin(kReservedWords), std::end(kReservedWords), lower) != std::end(kReservedWords);
}

bool IsAdaIdentifier(const std::string &name)
{
    if (name.empty() || !isAsciiLetter(name.front()) || name.back() == '_')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The first character is known to be a letter here, so i is at least 1 when an underscore
        // is met and i - 1 stays in range.
        if (c == '_' && name[i - 1] == '_')
            return false;
        if (c != '_' && !isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    }
    return !IsAdaReservedWord(name);
}

std::string AdaIdentifierFrom(const std::string &name, std::size_t maxLength)
{
    std::string out;
    for (const char c : name) {
        const char kept = isAsciiLetter(c) || isAsciiDigit(c) ? c : '_';
        if (kept == '_' && (out.empty() || out.back() == '_'))
            continue;
        out += kept;
    }
    // "3D view" has become "3D_view" by now and ends as "Class_3D_view". A name without one usable
    // character leaves out empty and ends as "Class", since trim takes the underscore off again.
    if (out.empty() || !isAsciiLetter(out.front()))
        out = "Class_" + out;
    const auto trim = [&out] {
        while (!out.empty() && out.back() == '_')
            out.pop_back();
    };
    trim();
    if (IsAdaReservedWord(out))
        out += "_Class";
    // The cut comes after the additions, so they count towards maxLength. It can fall just behind
    // an underscore, hence the second trim.
    if (out.size() > maxLength) {
        out.resize(maxLength);
        trim();
    }
    return out;
}
