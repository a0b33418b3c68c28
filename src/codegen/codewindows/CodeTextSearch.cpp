/*
 * Finds and replaces text in Windows-1252 strings, reporting a hit as a 0-based start and a
 * length. A find string that asks for wildcards and holds them goes to WildcardFind; otherwise a
 * Boyer-Moore-Horspool search runs, with whole-word filtering on top. Both routes give the same
 * hit structure, so Replace All can loop over either one. Case is folded through one 256-entry
 * table built at compile time, which the searcher, the wildcard pattern and the public
 * lower-casing function share.
 */
#include "codegen/codewindows/CodeTextSearch.h"

#include "runtime/text/TextChars.h"
#include "runtime/text/TextSearch.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c + 32);
    // Capitals in this range sit 32 below their small letters, as 0xC9 and 0xE9 do. 0xD7 is the
    // multiplication sign, so it must stay as it is.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7)
            table[std::size_t(c)] = static_cast<unsigned char>(c + 32);
    }
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    return table;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

bool isWordChar(char c)
{
    return textchars::isLetterOrDigit(static_cast<unsigned char>(c));
}

// One searcher per find: the pattern's skip table is built once, and no copy of the text is made
// (a case-insensitive search compares lowered characters instead of lowering the text).
class PlainSearcher {
public:
    // The searchers keep iterators into the find string, which is held by reference, so the
    // settings must outlive this object and stay unchanged. fPattern is declared first because
    // members are initialised in declaration order and both searchers read it.
    explicit PlainSearcher(const CodeSearchSettings &settings)
        : fPattern(settings.Find), fCase(settings.CaseSensitive), fExact(fPattern.begin(), fPattern.end()),
          fFolded(fPattern.begin(), fPattern.end(), FoldHash{}, FoldEqual{})
    {}

    // The first occurrence at or after `from`; npos when none.
    std::size_t Next(const std::string &text, std::size_t from) const
    {
        // A start equal to the size is allowed and searches an empty range; a larger one would
        // form an iterator beyond the end.
        if (from > text.size())
            return std::string::npos;
        const auto begin = text.begin() + std::ptrdiff_t(from);
        const auto found = fCase ? std::search(begin, text.end(), fExact) : std::search(begin, text.end(), fFolded);
        return found == text.end() ? std::string::npos : std::size_t(found - text.begin());
    }

private:
    // Characters that FoldEqual calls equal must hash alike, or the skip table would jump over
    // matches: 'A' and 'a' both give 97.
    struct FoldHash {
        std::size_t operator()(char c) const { return kLower[static_cast<unsigned char>(c)]; }
    };
    struct FoldEqual {
        bool operator()(char a, char b) const
        {
            return kLower[static_cast<unsigned char>(a)] == kLower[static_cast<unsigned char>(b)];
        }
    };
    const std::string &fPattern;
    bool fCase;
    std::boyer_moore_horspool_searcher<std::string::const_iterator> fExact;
    std::boyer_moore_horspool_searcher<std::string::const_iterator, FoldHash, FoldEqual> fFolded;
};

CodeSearchHit plainFind(const PlainSearcher &searcher, const std::string &text, std::size_t start,
                        const CodeSearchSettings &settings)
{
    const std::size_t length = settings.Find.size();
    std::size_t offset = start;
    while (true) {
        const std::size_t at = searcher.Next(text, offset);
        if (at == std::string::npos)
            return {};
        if (!settings.WholeWords)
            return {true, std::int64_t(at), std::int64_t(length)};
        // For "cat" in "scat cat" from 0, the hit at 1 follows 's' and is refused. The search
        // resumes at 2 and accepts the hit at 5, which has a space before it and the text's end
        // after it.
        const bool before = at > offset && isWordChar(text[at - 1]);
        const bool after = at + length < text.size() && isWordChar(text[at + length]);
        if (!before && !after)
            return {true, std::int64_t(at), std::int64_t(length)};
        offset = at + 1;
    }
}

CodeSearchHit wildcardFind(const std::string &text, std::size_t start, const CodeSearchSettings &settings)
{
    if (start >= text.size())
        return {};
    std::string pattern = settings.Find;
    if (!settings.CaseSensitive) {
        for (char &c : pattern)
            c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    }
    int first = 0;
    int last = 0;
    // WildcardFind counts from 1 and takes the text from its start position on.
    if (!WildcardFind(pattern, text, settings.WholeWords, false, settings.CaseSensitive, int(start) + 1, first, last))
        return {};
    // The returned bounds are 1-based and inclusive: first 3 and last 5 become start 2 and length
    // 3.
    return {true, std::int64_t(first - 1), std::int64_t(last - first + 1)};
}

bool usesWildcards(const CodeSearchSettings &settings)
{
    return settings.Wildcards && HasWildcards(settings.Find);
}

} // namespace

unsigned char LowerCp1252(unsigned char c)
{
    return kLower[c];
}

CodeSearchHit FindCodeText(const std::string &text, std::int64_t start, const CodeSearchSettings &settings)
{
    if (settings.Find.empty())
        return {};
    // A negative start is raised to 0 before the cast, which would otherwise turn it into a huge
    // offset.
    const std::size_t from = std::size_t(std::max<std::int64_t>(0, start));
    if (usesWildcards(settings))
        return wildcardFind(text, from, settings);
    const PlainSearcher searcher(settings);
    return plainFind(searcher, text, from, settings);
}

CodeReplaceResult ReplaceAllCodeText(const std::string &text, const CodeSearchSettings &settings,
                                     const std::string &replacement)
{
    CodeReplaceResult result;
    if (settings.Find.empty()) {
        result.Text = text;
        return result;
    }
    const bool wildcards = usesWildcards(settings);
    const PlainSearcher searcher(settings);
    std::size_t copied = 0; // text before this is in the result
    std::size_t from = 0;
    // Replacing "-" with "+-" in "a-b-c" hits at 1 and 3, appends "a+-" and "b+-", then the tail
    // "c", with Count 2. Hits are sought in the source text, so inserted text is never scanned.
    while (from <= text.size()) {
        const CodeSearchHit hit = wildcards ? wildcardFind(text, from, settings)
                                            : plainFind(searcher, text, from, settings);
        if (!hit.Found)
            break;
        const std::size_t at = std::size_t(hit.Start);
        const std::size_t length = std::size_t(hit.Length);
        if (result.Text.empty())
            result.Text.reserve(text.size());
        result.Text.append(text, copied, at - copied);
        result.Text += replacement;
        ++result.Count;
        copied = at + length;
        // The next search starts right after the replacement; a match of no characters would be
        // found again at the same place, so the search steps over one.
        from = length == 0 ? at + 1 : at + length;
        // The search has stepped over this character, so it is copied here to keep it in the
        // result.
        if (length == 0 && at < text.size()) {
            result.Text += text[at];
            copied = at + 1;
        }
    }
    if (result.Count == 0) {
        result.Text = text;
        return result;
    }
    result.Text.append(text, copied, std::string::npos);
    return result;
}
