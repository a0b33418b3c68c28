/*
 * Searches, compares and replaces within single-byte strings, with plain, whole-word and wildcard
 * matching. Caseless work folds through textchars::upperAscii or lowerAscii, which change bytes
 * one for one, so lengths and positions stay those of the original text. Position bases differ:
 * FindSubText and WildcardFind count from 1, FindTextFrom and CaselessText from 0. WildcardFind
 * uses FindSubText to place the text after a "*". The two replacement functions differ in whether
 * text formed by a replacement is searched again.
 */
#include "runtime/text/TextSearch.h"

#include "runtime/text/DelimitedFields.h"
#include "runtime/text/TextChars.h"

#include <algorithm>

using textchars::isLetterOrDigit;

int FindSubText(const std::string &sought, const std::string &text, int start, bool exact)
{
    if (exact)
        return PosFrom(sought, text, start);
    // Both strings are copied and folded on each call; CaselessText avoids that when one text is
    // sought in many.
    return PosFrom(textchars::upperAscii(sought), textchars::upperAscii(text), start);
}

// Passing the offset of the last hit continues from it: with "abc" sought in "abcabc", position 0
// forwards gives 3, and 3 backwards gives 0. To let a forward search try offset 0, pass -1. A miss
// also stores -1, so repeating a forward search after a miss starts again at the beginning.
bool FindTextFrom(const std::string &buffer, bool skipFirstByte, bool forwards, bool exact, int &position,
                  const std::string &text)
{
    // Offsets are counted after the skipped byte, so a caller indexing the buffer itself must add
    // 1 when skipFirstByte is set.
    const std::size_t base = skipFirstByte && !buffer.empty() ? 1 : 0;
    const long long size = (long long)buffer.size() - (long long)base;
    const long long length = (long long)text.size();
    auto matchesAt = [&](long long offset) {
        for (long long i = 0; i < length; ++i) {
            const char b = buffer[std::size_t(base + offset + i)];
            const char t = text[std::size_t(i)];
            if (b != t && (exact || textchars::upperAscii(b) != textchars::upperAscii(t)))
                return false;
        }
        return true;
    };
    long long found = -1;
    // An empty text is never found. The size test also keeps size - length from going negative in
    // the backward search.
    if (length > 0 && size >= length) {
        if (forwards) {
            for (long long c = std::max(0LL, (long long)position + 1); c + length <= size; ++c)
                if (matchesAt(c)) {
                    found = c;
                    break;
                }
        } else {
            // Starts no later than the last offset where the text still fits, so a position far
            // past the end is accepted.
            for (long long c = std::min((long long)position - 1, size - length); c >= 0; --c)
                if (matchesAt(c)) {
                    found = c;
                    break;
                }
        }
    }
    position = int(found);
    return found >= 0;
}

bool TextMatches(const std::string &sought, const std::string &text, bool whole, bool exact)
{
    const std::string s = exact ? sought : textchars::upperAscii(sought);
    const std::string t = exact ? text : textchars::upperAscii(text);
    if (whole)
        return s == t;
    return PosFrom(s, t, 1) > 0;
}

bool ContainsWord(const std::string &word, const std::string &text, bool wholeWord)
{
    if (!wholeWord)
        return FindSubText(word, text, 1, false) > 0;
    const int n = int(word.size());
    int p = FindSubText(word, text, 1, false);
    while (p > 0) {
        // p is 1-based, so text[p - 2] is the character before the candidate and text[p - 1 + n]
        // the one after it. For "art" in "party art", p = 2 fails on the "p" before it; p = 7 has
        // a space before it and the end of the text after it.
        const bool before = p == 1 || !isLetterOrDigit(text[std::size_t(p - 2)]);
        const std::size_t after = std::size_t(p - 1 + n);
        if (before && (after >= text.size() || !isLetterOrDigit(text[after])))
            return true;
        // The next candidate would start at p + 1 and end at p + n, so there is no room left for
        // one.
        if (std::size_t(p + n) > text.size())
            break;
        p = FindSubText(word, text, p + 1, false);
    }
    return false;
}

CaselessText::CaselessText(std::string_view sought) : fUpper(textchars::upperAscii(std::string(sought)))
{
    // An empty sought text leaves both first characters at 0; FindIn returns before using them.
    if (!fUpper.empty()) {
        fFirstUpper = fUpper.front();
        fFirstLower = textchars::lowerAscii(fFirstUpper);
    }
}

std::size_t CaselessText::FindIn(std::string_view text, std::size_t from) const
{
    const std::size_t n = fUpper.size();
    // The order matters: from is compared with the size first, because the unsigned subtraction
    // would wrap round if from were larger.
    if (n == 0 || from > text.size() || text.size() - from < n)
        return std::string_view::npos;
    const std::size_t last = text.size() - n; // the last place an occurrence can start
    // The next place of each form of the first character, each looked for again only once passed,
    // so that the text is scanned once however the two forms are spread.
    std::size_t nextUpper = text.find(fFirstUpper, from);
    // A first character without case, such as a digit, has a single form, so the second search is
    // switched off.
    std::size_t nextLower = fFirstLower == fFirstUpper ? std::string_view::npos : text.find(fFirstLower, from);
    for (;;) {
        const std::size_t at = std::min(nextUpper, nextLower);
        if (at == std::string_view::npos || at > last)
            return std::string_view::npos;
        // The first character already matched through either form, so comparing begins at the
        // second.
        std::size_t k = 1;
        while (k < n && textchars::upperAscii(text[at + k]) == fUpper[k])
            ++k;
        if (k == n)
            return at;
        // Only the form just tried moves on; the other still points at a place not yet examined.
        if (at == nextUpper)
            nextUpper = text.find(fFirstUpper, at + 1);
        else
            nextLower = text.find(fFirstLower, at + 1);
    }
}

bool CaselessText::Matches(std::string_view text, bool whole) const
{
    if (whole) {
        if (text.size() != fUpper.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (textchars::upperAscii(text[i]) != fUpper[i])
                return false;
        return true;
    }
    return FindIn(text) != std::string_view::npos;
}

bool CaselessText::InText(std::string_view text, bool wholeWord) const
{
    const std::size_t n = fUpper.size();
    // Moving on by one character rather than by the word's length lets overlapping candidates be
    // tested too.
    for (std::size_t p = FindIn(text); p != std::string_view::npos; p = FindIn(text, p + 1)) {
        if (!wholeWord)
            return true;
        const bool before = p == 0 || !isLetterOrDigit(text[p - 1]);
        if (before && (p + n >= text.size() || !isLetterOrDigit(text[p + n])))
            return true;
    }
    return false;
}

bool HasWholeWord(const std::string &word, const std::string &text)
{
    if (word.empty() || text.empty())
        return false;
    std::string current = text;
    for (;;) {
        const std::size_t p = current.find(word);
        if (p == std::string::npos)
            return false;
        const std::size_t after = p + word.size();
        const bool before = p == 0 || !isLetterOrDigit(current[p - 1]);
        if (before && (after == current.size() || !isLetterOrDigit(current[after])))
            return true;
        // Cutting the text here makes the next candidate's left side the start of the string. Thus
        // "aa" is found in "xaaa": the hit after "x" fails, the cut leaves "aa", and that passes.
        // ContainsWord tests the real neighbour and answers false for the same pair.
        current.erase(0, p + 1);
    }
}

bool HasWildcards(const std::string &text)
{
    return text.find_first_of("*%?") != std::string::npos;
}

// Returns the first accepted match as 1-based, inclusive positions in fullText. Use matchStart and
// matchEnd only when the result is true, since a refused candidate may have written them already.
// An empty pattern matches nothing.
bool WildcardFind(const std::string &pattern, const std::string &fullText, bool wholeWord, bool wholeText, bool exact,
                  int start, int &matchStart, int &matchEnd)
{
    int shift = 0;
    std::string text = fullText;
    if (start > 1) {
        // The text is cut at start, so the word and whole-text tests treat the character at start
        // as the beginning of the text.
        shift = start - 1;
        text = std::size_t(shift) < fullText.size() ? fullText.substr(std::size_t(shift)) : std::string();
    }
    const int length = int(text.size());
    const int last = int(pattern.size());
    auto at = [&](int pos) { return (unsigned char)text[std::size_t(pos - 1)]; };

    // Stores the candidate's bounds before testing them. With wholeWord, a match must also contain
    // no white space, so a "*" cannot stretch over several words.
    auto accept = [&](int first, int lastPos) {
        matchStart = first;
        matchEnd = lastPos;
        if (wholeWord) {
            if (first > 1 && isLetterOrDigit(at(first - 1)))
                return false;
            if (lastPos < length && isLetterOrDigit(at(lastPos + 1)))
                return false;
            for (int i = first; i <= lastPos; ++i)
                if (textchars::isWhiteSpace(at(i)))
                    return false;
        }
        return !wholeText || (first == 1 && lastPos == length);
    };

    // anchor is where the current candidate begins, pos the next text character to match and k the
    // current pattern character, all 1-based. For "a*d" in "xabcd", anchor 1 fails on "x"; anchor
    // 2 takes the "a", the "*" moves pos to the "d" at 5, and the match is 2 to 5.
    int anchor = 1, pos = 1, k = 1;
    bool result = false;
    if (last == 0)
        return false;
    while (pos <= length && !result) {
        const char c = pattern[std::size_t(k - 1)];
        bool restart = false;
        if (c == '*' && k == last) {
            result = accept(anchor, length);
            break;
        } else if (c == '*') {
            std::size_t runStart = std::size_t(k);
            while (runStart < pattern.size() && (pattern[runStart] == '*' || pattern[runStart] == '%'))
                ++runStart;
            // The run that places the "*" ends before a "?" as well: the "?" is matched as a name
            // character right after, so searching it as a literal "?" would make a pattern such as
            // "*acc?unt" find nothing at all.
            std::size_t runEnd = pattern.find_first_of("*%?", runStart);
            if (runEnd == std::string::npos)
                runEnd = pattern.size();
            // When no literal text follows before the next "?" or the pattern's end, there is
            // nothing to search for and pos stays where it is.
            const int p = runEnd == runStart
                              ? pos
                              : FindSubText(pattern.substr(runStart, runEnd - runStart), text, pos, exact);
            // Text that does not occur from here on cannot occur for a later anchor either, so the
            // whole search ends instead of restarting.
            if (p == 0)
                break;
            pos = p;
            ++k;
        } else if (c == '%') {
            ++pos;
            if (k == last) {
                result = accept(anchor, pos - 1);
                restart = true;
            } else {
                ++k;
            }
        } else {
            const unsigned char t = at(pos);
            const bool qualifies = c == '?' ? textchars::isNameChar(t)
                                   : exact  ? t == (unsigned char)c
                                            : textchars::lowerAscii(char(t)) == textchars::lowerAscii(c);
            ++pos;
            if (k == last) {
                if (qualifies)
                    result = accept(anchor, pos - 1);
                restart = true;
            } else if (qualifies) {
                ++k;
            } else {
                restart = true;
            }
        }
        // A failed candidate is dropped entirely: the pattern begins again one character after the
        // old anchor.
        if (restart && !result) {
            k = 1;
            ++anchor;
            pos = anchor;
        }
        // A final "*" stands for the rest of the text, also when nothing is left of it.
        if (!result && pos > length && k == last && pattern[std::size_t(k - 1)] == '*' && anchor <= length)
            result = accept(anchor, length);
    }
    // Back to positions in fullText: with start 4, a match at 1 in the cut text is reported at 4.
    matchStart += shift;
    matchEnd += shift;
    return result;
}

namespace {

// Replaces every occurrence; after each replacement the search restarts where a new occurrence could
// begin at the earliest, which gives the same result as restarting at the beginning. When the
// replacement holds the sought text the search goes on after it instead, so it always ends.
std::string replaceRestarting(std::string text, const std::string &sought, const std::string &replacement)
{
    // An empty text would be found at every position, so the loop could not end.
    if (sought.empty())
        return text;
    const bool selfReproducing = replacement.find(sought) != std::string::npos;
    // Guard against an endless chain of occurrences formed across replacements: past this many the
    // remaining occurrences are replaced in one pass.
    std::size_t budget = 4 * (text.size() + 16);
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = text.find(sought, from);
        if (p == std::string::npos)
            return text;
        text.replace(p, sought.size(), replacement);
        if (selfReproducing || budget == 0)
            from = p + replacement.size();
        else {
            --budget;
            // A new occurrence can reach back at most one character less than the sought length.
            // Removing "ab" from "aabb" hits at 1 and leaves "ab"; the search resumes at 0 and
            // removes that as well.
            from = p >= sought.size() - 1 ? p - (sought.size() - 1) : 0;
        }
    }
}

} // namespace

std::string ReplaceAllText(const std::string &text, const std::string &sought, const std::string &replacement)
{
    return replaceRestarting(text, sought, replacement);
}

// Builds the result in one pass and never looks at inserted text again: removing "ab" from "aabb"
// gives "ab", where ReplaceAllText gives an empty string.
std::string ReplaceAllAnsiText(const std::string &text, const std::string &sought, const std::string &replacement)
{
    if (sought.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = text.find(sought, from);
        if (p == std::string::npos)
            break;
        result.append(text, from, p - from);
        result += replacement;
        from = p + sought.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string EscapeHashes(const std::string &text)
{
    return ReplaceAllAnsiText(text, "#", "~#$");
}

std::string UnescapeHashes(const std::string &text)
{
    // The single pass is what makes this undo EscapeHashes. A text "~#$" is escaped to "~~#$$" and
    // comes back as "~#$"; searching again after the replacement would shrink it further to "#".
    return ReplaceAllAnsiText(text, "~#$", "#");
}

void RemoveFirstOccurrence(const std::string &item, bool keep, std::string &text)
{
    // An empty item would be found at 0 and erase nothing, so it is turned away along with keep.
    if (keep || item.empty())
        return;
    const std::size_t p = text.find(item);
    if (p != std::string::npos)
        text.erase(p, item.size());
}
