/*
 * Edits character blocks, byte strings whose lines end in CR. The small functions copy, resize,
 * trim and pad; the three at the end search for a word with findFrom, test the characters beside
 * it, then cut or replace. Offsets are 0-based and -1 means not found, but CopySubBlock and the
 * bounds in RemoveItemFromTextBlock count from 1. Functions that take an offset by reference move
 * it to where the caller can go on.
 */
#include "runtime/text/CharBlockOps.h"

#include "runtime/text/CharClasses.h"

#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

unsigned char uch(char c)
{
    return static_cast<unsigned char>(c);
}

// Name characters of the word edits that remove words and items.
bool isNameCharacter(char c)
{
    return IsNameChar(uch(c));
}

// The wider set with which a rename decides where a word ends.
bool isRenameWordCharacter(char c)
{
    const unsigned char u = uch(c);
    // Bytes from 63 up take in '?', '@', the letters and the codes above 127; a signed char would
    // make that last group negative and drop it from the set.
    return u >= 63 || (u >= '0' && u <= '9') || u == '$' || u == '\'' || u == '-' || u == '.' || u == ':';
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Forward search from offset `from` (inclusive); without exact, only a to z fold.
std::int64_t findFrom(const CharBlock &block, const std::string &word, std::int64_t from, bool exact)
{
    const auto n = static_cast<std::int64_t>(word.size());
    const auto length = static_cast<std::int64_t>(block.size());
    if (n == 0)
        return -1;
    // The start is clamped because ReplaceInTextBlock can hand back an offset below 0. A word
    // longer than the block never enters the loop.
    for (std::int64_t p = std::max<std::int64_t>(from, 0); p + n <= length; ++p) {
        std::int64_t i = 0;
        while (i < n && (exact ? block[p + i] == word[i] : upperAscii(block[p + i]) == upperAscii(word[i])))
            ++i;
        if (i == n)
            return p;
    }
    return -1;
}

} // namespace

void AnsiToCharBlock(const std::string &text, CharBlock &block)
{
    block = text;
}

std::string BytesToAnsiString(const char *bytes, std::int64_t length)
{
    if (!bytes || length <= 0)
        return {};
    return std::string(bytes, static_cast<std::size_t>(length));
}

void ShortStringToBlock(const std::string &text, CharBlock &block)
{
    block = text;
}

std::string ExpandCRToCRLF(const std::string &text)
{
    CharBlock block = text;
    ExpandBlockCRToCRLF(block);
    return block;
}

std::string RemoveLineFeeds(const std::string &text)
{
    std::string out = text;
    std::erase(out, LF);
    return out;
}

std::string RemoveCarriageReturns(const std::string &text)
{
    std::string out = text;
    std::erase(out, CR);
    return out;
}

std::string RemoveLineFeedsAnsi(const std::string &text)
{
    return RemoveLineFeeds(text);
}

void ResizeTextBlock(CharBlock &block, std::int64_t delta)
{
    // The change is relative: 5 bytes with delta 3 gain three blanks, and with delta -5 or less
    // the block is emptied.
    const std::int64_t length = static_cast<std::int64_t>(block.size()) + delta;
    if (length < 1) {
        block.clear();
        return;
    }
    block.resize(static_cast<std::size_t>(length), ' ');
}

void AppendToTextBlock(CharBlock &block, const std::string &text)
{
    block += text;
}

void AppendBytesToBlock(const char *bytes, std::int64_t count, CharBlock &block)
{
    if (bytes && count > 0)
        block.append(bytes, static_cast<std::size_t>(count));
}

void InsertIntoTextBlock(CharBlock &block, std::int64_t &p, const std::string &text)
{
    if (text.empty())
        return;
    // An offset outside the block is pulled to the nearer end. Inserting "XY" into "abcd" at 2
    // gives "abXYcd" and moves p to 4, just behind the new text.
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(p, 0, static_cast<std::int64_t>(block.size())));
    block.insert(at, text);
    p = static_cast<std::int64_t>(at + text.size());
}

void ReplaceInTextBlock(CharBlock &block, std::int64_t &p, const std::string &newText, std::int64_t r)
{
    const auto length = static_cast<std::int64_t>(block.size());
    const std::int64_t at = std::clamp<std::int64_t>(p, 0, length);
    const std::int64_t count = std::clamp<std::int64_t>(r, 0, length - at);
    block.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(count), newText);
    // Goes one past the last place where a word of length r could still fit inside the new text.
    // Replacing 3 characters at offset 10 by 5 gives 10 + 5 - 3 + 1 = 13, as 12 is the last such
    // start, so a new word that contains the old one is not replaced again. With a shorter new
    // text p ends at or before the old offset.
    p = at + static_cast<std::int64_t>(newText.size()) - r + 1;
}

void CopyToNewBlock(const char *bytes, CharBlock &block, std::int64_t count)
{
    // A length without bytes behind it would let the next reader run off the end.
    if (!bytes || count <= 0) {
        block.clear();
        return;
    }
    block.assign(bytes, static_cast<std::size_t>(count));
}

void CopySubBlock(const CharBlock &source, std::int64_t first, std::int64_t last, CharBlock &block)
{
    // Both bounds are 1-based and inclusive: 2 to 4 of "abcdef" gives "bcd". Bounds beyond the
    // block are pulled in, and a range left empty clears the result.
    const std::int64_t from = std::max<std::int64_t>(first, 1);
    const std::int64_t to = std::min<std::int64_t>(last, static_cast<std::int64_t>(source.size()));
    if (to < from) {
        block.clear();
        return;
    }
    block = source.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

void TrimBlockEnd(CharBlock &block)
{
    // Tabs and line feeds at the end stay; a block of nothing but blanks and carriage returns
    // becomes empty.
    const auto end = block.find_last_not_of(std::string(" \r"));
    block.resize(end == std::string::npos ? 0 : end + 1);
}

void TrimBlockToSemicolon(CharBlock &block)
{
    // The last semicolon goes too: "a;b;c" becomes "a;b", and without a semicolon the block is
    // emptied.
    const auto at = block.rfind(';');
    block.resize(at == std::string::npos ? 0 : at);
}

void IndentTextBlock(CharBlock &block, bool atStart)
{
    if (block.empty())
        return;
    std::string out;
    out.reserve(block.size() + 16);
    if (atStart)
        out += '\t';
    for (const char c : block) {
        out += c;
        if (c == CR)
            out += '\t';
    }
    block = std::move(out);
}

void PadLineEnds(CharBlock &block)
{
    std::string out;
    out.reserve(block.size() + block.size() / 8);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == CR) {
            // Only a CR triggers the padding, so text after the last one gets none, and neither
            // does a line that contains "--".
            if (block.substr(lineStart, i - lineStart).find("--") == std::string::npos)
                out += "  ";
            lineStart = i + 1;
        }
        out += block[i];
    }
    block = std::move(out);
}

void TabsToBlanks(CharBlock &block)
{
    std::string out;
    out.reserve(block.size() + 16);
    for (const char c : block) {
        if (c == '\t')
            out += "  ";
        else
            out += c;
    }
    block = std::move(out);
}

// Takes out only the first whole-word occurrence and puts head and tail in its place. With a tail,
// just the word and its leading marks go; without one, the "+" that joined it to a neighbour goes
// too, so removing B from "A + B + C" leaves "A + C".
bool RemoveWordFromTextBlock(CharBlock &block, const std::string &word, const std::string &head,
                             const std::string &tail, bool exact, bool testOnly)
{
    const auto length = static_cast<std::int64_t>(block.size());
    std::int64_t n = static_cast<std::int64_t>(word.size());
    std::int64_t p = findFrom(block, word, 0, exact);
    while (p >= 0) {
        const bool wholeBefore = p == 0 || !isNameCharacter(block[p - 1]);
        const bool wholeAfter = p + n >= length || !isNameCharacter(block[p + n]);
        if (wholeBefore && wholeAfter)
            break;
        p = findFrom(block, word, p + n, exact);
    }
    if (p < 0)
        return false;
    if (testOnly)
        return true;

    // The marks before the word go with it; p and n change together so that the end, p + n, stays
    // put.
    while (p > 0 && (block[p - 1] == '*' || block[p - 1] == '@')) {
        --p;
        ++n;
    }
    if (tail.empty()) {
        // Forwards over the join: through the "+" and the blanks and line ends after it.
        std::int64_t q = p + n;
        bool tookPlus = false;
        while (q < length) {
            const char c = block[q];
            if (tookPlus && c != '+' && c != CR && c != ' ')
                break;
            tookPlus = tookPlus || c == '+';
            ++q;
        }
        if (tookPlus || p == 0) {
            n = q - p;
        } else {
            // The last item: the "+" before it goes, with the line end and blanks between, and
            // the blanks before the "+"; the previous item stays.
            std::int64_t s = p;
            bool tookBackPlus = false;
            while (s > 0) {
                const char c = block[s - 1];
                if (tookBackPlus && c != ' ')
                    break;
                tookBackPlus = tookBackPlus || c == '+';
                --s;
            }
            n += p - s;
            p = s;
        }
    }
    block.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(n));
    InsertIntoTextBlock(block, p, head + tail);
    return true;
}

bool RemoveItemFromTextBlock(CharBlock &block, const std::string &word, bool exact, bool testOnly)
{
    const auto n = static_cast<std::int64_t>(word.size());
    bool found = false;
    std::int64_t p = findFrom(block, word, 0, exact);
    while (p >= 0) {
        const auto length = static_cast<std::int64_t>(block.size());
        // 1-based character access, as the item bounds are worked out below.
        auto at = [&block](std::int64_t position) { return block[static_cast<std::size_t>(position - 1)]; };
        if (p + n < length && isNameCharacter(block[p + n])) {
            p = findFrom(block, word, p + n, exact);
            continue;
        }
        found = true;
        if (testOnly)
            return true;

        // Position p + 1 is the word's first character counted from 1. Going back stops on the
        // joining "+", which is cut with the item, or on a CR, from where the next loop passes the
        // join to the previous item. With the lines "A+", "B+" and "C", removing B gives s = 2 and
        // e = 4, which leaves "A+" and "C".
        std::int64_t s = p + 1;
        while (s > 1 && at(s) != CR && at(s) != '+')
            --s;
        if (at(s) == CR) {
            while (s > 1 && (at(s) == ' ' || at(s) == '+' || at(s) == CR))
                --s;
            ++s;
        }
        std::int64_t e = p + n;
        while (e < length && at(e) != CR && at(e) != '+' && at(e) != '#')
            ++e;
        // Here e stands on a delimiter that must stay for what follows, so it steps back; a blank
        // before a "+" stays as well.
        if (e < length && s != 1) {
            --e;
            if (at(e + 1) == '+' && at(e) == ' ')
                --e;
        } else if (s == 1) {
            // An item at the start of the block has no join before it, so the cut runs on through
            // the next CR or to the end: the lines "A+" and "B" become "B". A "#" stops it earlier
            // and is kept.
            while (e < length && at(e) != CR && at(e) != '#')
                ++e;
            if (at(e) == '#')
                --e;
        }
        // An empty range would erase nothing and find the same word again, so the search moves on
        // behind it.
        if (e < s) {
            p = findFrom(block, word, p + n, exact);
            continue;
        }
        block.erase(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
        // The removal may begin before the word; searching on from its start misses nothing.
        p = findFrom(block, word, s - 1, exact);
    }
    return found;
}

bool ReplaceWordInTextBlock(CharBlock &block, const std::string &oldWord, const std::string &newWord,
                            bool beforeHashOnly, bool testOnly, bool exact, bool anywhere, bool qualifierEndsWord)
{
    // Equal words would change nothing, so even a test-only call answers false.
    if (newWord == oldWord)
        return false;
    const auto n = static_cast<std::int64_t>(oldWord.size());
    bool result = false;
    std::int64_t p = 0;
    while ((p = findFrom(block, oldWord, p, exact)) >= 0) {
        // The comment mark is looked for in the same text as the words (CR line ends), and
        // again after each replacement, so an occurrence is judged by where it really stands.
        const auto hash = beforeHashOnly ? block.find('#') : std::string::npos;
        if (hash != std::string::npos && p > static_cast<std::int64_t>(hash))
            break;
        const auto length = static_cast<std::int64_t>(block.size());
        bool replaceable = anywhere;
        if (!replaceable) {
            const bool startOk = p == 0 || !isRenameWordCharacter(block[p - 1]);
            bool endOk = p + n >= length || !isRenameWordCharacter(block[p + n]);
            if (!endOk && qualifierEndsWord) {
                const char c = block[p + n];
                // With the flag, AB is found in "AB.C" although "." is a rename character. The
                // start test is not loosened, so C is not taken as a word there.
                endOk = c == '.' || c == '\'' || c == '$' || c == '-';
            }
            replaceable = startOk && endOk;
        }
        if (!replaceable) {
            p += n;
            continue;
        }
        result = true;
        if (testOnly)
            return true;
        // The text left behind p shrinks with each replacement, so the loop ends even when the new
        // word contains the old one.
        ReplaceInTextBlock(block, p, newWord, n);
    }
    return result;
}
