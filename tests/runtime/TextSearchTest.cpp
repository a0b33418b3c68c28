/*
 * Checks plain, whole-word and wildcard searching, and the replacing of text. The functions count
 * differently: FindSubText and WildcardFind use positions from 1, while FindTextFrom and
 * CaselessText use offsets from 0, and each has its own sign for nothing found. CaselessText
 * prepares the sought text once for many searches and is held to the answers of the functions that
 * take both texts on each call.
 */
#include "runtime/text/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(TextSearch, FindSubText)
{
    // The third argument is the position to start from, counted from 1, and the last asks for
    // exact case. In "xAbab" the exact match is at 4 and the caseless one at 2. A start past the
    // end, like an empty sought text, gives 0.
    EXPECT_EQ(FindSubText("ab", "xAbab", 1, true), 4);
    EXPECT_EQ(FindSubText("ab", "xAbab", 1, false), 2);
    EXPECT_EQ(FindSubText("ab", "xAbab", 3, true), 4);
    EXPECT_EQ(FindSubText("ab", "xAbab", 3, false), 4);
    EXPECT_EQ(FindSubText("ab", "xAbab", 6, false), 0);
    EXPECT_EQ(FindSubText("", "abc", 1, false), 0);
    // Only a to z fold: an accented capital is not its small letter.
    EXPECT_EQ(FindSubText("\xe9", "\xc9", 1, false), 0);
}

TEST(TextSearch, FindTextFrom)
{
    const std::string buffer = "abcabc";
    // The position is both input and result. Starting from -1 finds the match at 0, the next call
    // looks only behind that and finds 3, and a failed search sets it back to -1.
    int position = -1;
    EXPECT_TRUE(FindTextFrom(buffer, false, true, true, position, "abc"));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(FindTextFrom(buffer, false, true, true, position, "abc"));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(FindTextFrom(buffer, false, true, true, position, "abc"));
    EXPECT_EQ(position, -1);

    // The third argument chooses the direction and the fourth exact case. Going backwards from 3
    // passes over the match at 3 itself and finds the one at 0.
    position = 3;
    EXPECT_TRUE(FindTextFrom(buffer, false, false, false, position, "ABC"));
    EXPECT_EQ(position, 0);
    // Backwards from the end, the later "bc" at 4 is met before the one at 1.
    position = 6;
    EXPECT_TRUE(FindTextFrom(buffer, false, false, true, position, "bc"));
    EXPECT_EQ(position, 4);

    // A length byte in front is not part of the text.
    const std::string counted = std::string(1, '\x03') + "xyz";
    position = -1;
    EXPECT_TRUE(FindTextFrom(counted, true, true, true, position, "x"));
    EXPECT_EQ(position, 0);
}

TEST(TextSearch, MatchesAndWords)
{
    // The third argument demands that the texts be equal as a whole, the fourth that their case
    // agree. Without the third, "b" may lie anywhere inside "ABC".
    EXPECT_TRUE(TextMatches("abc", "ABC", true, false));
    EXPECT_FALSE(TextMatches("abc", "ABC", true, true));
    EXPECT_TRUE(TextMatches("b", "ABC", false, false));
    EXPECT_FALSE(TextMatches("b", "ABC", false, true));

    struct Case {
        const char *word, *text;
        bool whole, expected;
    };
    // Digits belong to words, so "ab1" does not hold the word "ab", while "-" and "_" are
    // boundaries. In "xab ab" the first occurrence fails and the second one counts.
    const Case cases[] = {
        {"ab", "ab cd", true, true}, {"ab", "xab", true, false},  {"ab", "ab1", true, false},
        {"ab", "cd AB", true, true}, {"AB", "xaby", false, true}, {"ab", "xab ab", true, true},
        {"ab", "a-ab_", true, true}, {"ab", "", true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContainsWord(c.word, c.text, c.whole), c.expected) << c.word << " in " << c.text;

    EXPECT_TRUE(HasWholeWord("aa", "aaa"));
    // Unlike ContainsWord, this search respects case.
    EXPECT_FALSE(HasWholeWord("Ab", "ab"));
    EXPECT_TRUE(HasWholeWord("ab", "x ab"));
    EXPECT_FALSE(HasWholeWord("ab", "xab"));
    EXPECT_FALSE(HasWholeWord("", "ab"));
    EXPECT_FALSE(HasWholeWord("ab", ""));
}

// The sought text made ready once answers as TextMatches and ContainsWord do, text by text: only a
// to z fold, a whole word may be a later occurrence than the first (overlapping ones included),
// and a word boundary is any character but a letter or digit.
TEST(TextSearch, CaselessTextAnswersAsTheCopyingSearches)
{
    // The texts mix overlapping repeats, digits and signs next to words, line ends, and accented
    // letters in both cases, where folding more than a to z would show.
    const char *const texts[] = {"",
                                 "ab",
                                 "AB cd",
                                 "xab ab",
                                 "aab",
                                 "aaa aa",
                                 "ab1 ab",
                                 "a-ab_",
                                 "ORDER the Order",
                                 "reorder\rorder.",
                                 "\xc9t\xe9 \xe9t\xe9",
                                 "#Notes\rone ~#$ two##",
                                 "tail ab"};
    const char *const sought[] = {"",      "ab",        "AB",       "a",     "aa",      "order",
                                  "ORDER", "\xe9t\xe9", "#notes\r", "two##", "ab cd e", "b"};
    for (const char *word : sought) {
        // Built once per sought text and used for every text below, so a search that changed its
        // state would show up in later answers.
        const CaselessText ready(word);
        for (const char *text : texts) {
            SCOPED_TRACE(std::string(word) + " in " + text);
            for (const bool whole : {false, true}) {
                EXPECT_EQ(ready.Matches(text, whole), TextMatches(word, text, whole, false));
                EXPECT_EQ(ready.InText(text, whole), ContainsWord(word, text, whole));
            }
            // Turns a position counted from 1, with 0 for none, into the offset from 0 or npos
            // that FindIn returns.
            const int position = FindSubText(word, text, 1, false);
            EXPECT_EQ(ready.FindIn(text), position > 0 ? std::size_t(position - 1) : std::string_view::npos);
        }
    }
    // From a place on, and from past the end.
    const CaselessText ab("ab");
    // Starting at 1 passes over the "ab" at 0; the result 4 is counted from the start of the text,
    // not from the place where the search began.
    EXPECT_EQ(ab.FindIn("ab xAB", 1), 4u);
    EXPECT_EQ(ab.FindIn("ab", 3), std::string_view::npos);
    // Bytes are bytes: a NUL inside a text is searched like any other.
    EXPECT_EQ(CaselessText(std::string_view("b\0C", 3)).FindIn(std::string_view("ab\0c", 4)), 1u);
}

// One search and its expected result. The start, first and last positions count from 1, and last
// is the final character of the match itself.
struct WildCase {
    const char *pattern, *text;
    bool wholeWord, wholeText;
    int start;
    bool found;
    int first, last;
};

TEST(Wildcards, Table)
{
    // "%" stands for one character, a space included, "?" for one name character, which takes "$"
    // and accented letters but no space, and "*" for a run of any length. A final "*" reaches to
    // the end: "ab*" in "zzabq" covers 3 to 5. With wholeWord "a%c" is not found in "xabc", and
    // with wholeText the match must cover the entire text.
    const WildCase cases[] = {
        {"a%c", "abc", false, false, 1, true, 1, 3},
        {"a%c", "a c", false, false, 1, true, 1, 3},
        {"a?c", "abc", false, false, 1, true, 1, 3},
        {"a?c", "a c", false, false, 1, false, 0, 0},
        {"a*c", "xxabbbc", false, false, 1, true, 3, 7},
        {"*c", "xxc", false, false, 1, true, 1, 3},
        {"ab*", "zzabq", false, false, 1, true, 3, 5},
        {"a*", "", false, false, 1, false, 0, 0},
        {"a%c", "xabc", true, false, 1, false, 0, 0},
        {"a%c", "x abc", true, false, 1, true, 3, 5},
        {"a%c", "a c", true, false, 1, false, 0, 0},
        {"a%c", "abc", false, true, 1, true, 1, 3},
        {"a%c", "abcd", false, true, 1, false, 0, 0},
        {"abc", "abcabc", false, false, 3, true, 4, 6},
        {"A?C", "xabc", false, false, 1, true, 2, 4},
        {"A?C", "xabc", false, false, 1, true, 2, 4},
        {"a?c", "a$c", false, false, 1, true, 1, 3},
        {"a?c",
         "a\xe9"
         "c",
         false, false, 1, true, 1, 3},
        // A "?" after a "*" stands for one name character as it does everywhere else.
        {"x*b?", "xab?", false, false, 1, false, 0, 0},
        {"x*b?", "xabc", false, false, 1, true, 1, 4},
        {"*acc?unt", "Account", false, false, 1, true, 1, 7},
        {"*acc?unt", "MyAccount", false, true, 1, true, 1, 9},
        {"*acc?unt", "MyAccounts", false, true, 1, false, 0, 0},
        {"*acc?unt", "Acc unt", false, false, 1, false, 0, 0},
        {"*acc?unt", "Acct", false, false, 1, false, 0, 0},
        {"*", "abc", false, false, 1, true, 1, 3},
        {"%", "ab", false, false, 1, true, 1, 1},
        // A final "*" also stands for an empty rest.
        {"ab*", "ab", false, false, 1, true, 1, 2},
        {"ab*", "ab", false, true, 1, true, 1, 2},
    };
    for (const WildCase &c : cases) {
        int first = 0, last = 0;
        const bool found = WildcardFind(c.pattern, c.text, c.wholeWord, c.wholeText, false, c.start, first, last);
        EXPECT_EQ(found, c.found) << c.pattern << " in " << c.text;
        // Positions are compared only when a match was both found and expected; after a failed
        // search they carry no promise.
        if (found && c.found) {
            EXPECT_EQ(first, c.first) << c.pattern << " in " << c.text;
            EXPECT_EQ(last, c.last) << c.pattern << " in " << c.text;
        }
    }
}

TEST(Wildcards, ExactCase)
{
    int first = 0, last = 0;
    EXPECT_FALSE(WildcardFind("A%C", "abc", false, false, true, 1, first, last));
    // With exact case on, the small "a" at 2 and the capital "C" at the end both have to agree
    // with the pattern.
    EXPECT_TRUE(WildcardFind("a*C", "xabC", false, false, true, 1, first, last));
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(WildcardFind("a*C", "xabc", false, false, true, 1, first, last));
    EXPECT_TRUE(HasWildcards("a*"));
    EXPECT_TRUE(HasWildcards("%"));
    EXPECT_TRUE(HasWildcards("x?"));
    EXPECT_FALSE(HasWildcards("plain"));
}

TEST(Replace, AllText)
{
    // The first replacement turns "abb" into "ab", a new occurrence, which ReplaceAllText replaces
    // again to give "a". ReplaceAllAnsiText does not return to what it has joined and stops at
    // "ab".
    EXPECT_EQ(ReplaceAllText("abb", "ab", "a"), "a");
    EXPECT_EQ(ReplaceAllAnsiText("abb", "ab", "a"), "ab");
    EXPECT_EQ(ReplaceAllText("a-b-c", "-", "+"), "a+b+c");
    // Case counts here: neither "Ab" nor "AB" is "ab".
    EXPECT_EQ(ReplaceAllAnsiText("AbAB", "ab", "x"), "AbAB");
    // An empty sought text changes nothing.
    EXPECT_EQ(ReplaceAllText("x", "", "y"), "x");
}

// A replacement holding what it replaces is inserted once; the old search from the start would
// never end.
TEST(Replace, SelfReproducingReplacementEnds)
{
    // An occurrence lying inside the inserted text is left alone, unlike one formed where the
    // replacement meets the text behind it.
    EXPECT_EQ(ReplaceAllText("a.b.", ".", ".."), "a..b..");
    EXPECT_EQ(ReplaceAllText("ab", "ab", "xaby"), "xaby");
    EXPECT_EQ(ReplaceAllAnsiText("ab", "ab", "abab"), "abab");
}

TEST(Replace, HashesAndFirstOccurrence)
{
    // The escape "~#$" contains a "#" itself, so the inserted text must not be escaped again, or
    // the round trip would not return the original.
    EXPECT_EQ(EscapeHashes("a#b#"), "a~#$b~#$");
    EXPECT_EQ(UnescapeHashes("a~#$b~#$"), "a#b#");
    EXPECT_EQ(UnescapeHashes(EscapeHashes("x##")), "x##");

    std::string text = "axbx";
    RemoveFirstOccurrence("x", false, text);
    EXPECT_EQ(text, "abx");
    text = "axbx";
    // With the flag set nothing is removed here, where each "x" stands directly against another
    // letter.
    RemoveFirstOccurrence("x", true, text);
    EXPECT_EQ(text, "axbx");
}

} // namespace
