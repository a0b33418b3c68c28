// Search fields and wildcard patterns against any text: every search routine.
//
// Input: pattern, text, replacement, then one byte of flags and one of start position.
#include "FuzzSupport.h"

#include "runtime/text/TextSearch.h"

// Splits the input into four fields and runs the search routines on one shared pattern and text.
// Two position results and the hash escape round trip are checked; the other calls only have to
// return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 4);
    const std::string &pattern = f[0], &text = f[1], &replacement = f[2];
    const int flags = f[3].size() > 0 ? std::uint8_t(f[3][0]) : 0;
    // The signed cast gives starts from -128 to 127, so byte 0xFF means -1; a missing byte means
    // 1.
    const int start = f[3].size() > 1 ? static_cast<signed char>(f[3][1]) : 1;
    const bool exact = flags & 1, whole = flags & 2, wholeText = flags & 4, forwards = flags & 8;

    int matchStart = 0, matchEnd = 0;
    // An end one below the start is accepted, as with start 3 and end 2.
    if (WildcardFind(pattern, text, whole, wholeText, exact, start, matchStart, matchEnd))
        fuzz::require(matchStart >= 0 && matchEnd >= matchStart - 1 && matchEnd <= int(text.size()) + 1,
                      "a match outside the text");
    (void)HasWildcards(pattern);
    const int found = FindSubText(pattern, text, start, exact);
    fuzz::require(found >= 0 && found <= int(text.size()), "a found position outside the text");
    int position = start;
    (void)FindTextFrom(text, flags & 16, forwards, exact, position, pattern);
    (void)TextMatches(pattern, text, whole, exact);
    (void)ContainsWord(pattern, text, whole);
    (void)HasWholeWord(pattern, text);
    // The limits bound growth: 4095 one-character matches, each replaced by 255 characters,
    // already make about 1 MB.
    if (text.size() < 4096 && replacement.size() < 256) {
        (void)ReplaceAllText(text, pattern, replacement);
        (void)ReplaceAllAnsiText(text, pattern, replacement);
    }
    fuzz::require(UnescapeHashes(EscapeHashes(text)) == text, "hash escapes lost text");
    std::string rest = text;
    RemoveFirstOccurrence(pattern, flags & 32, rest);
    return 0;
}
