// The string tags and the clipboard tags: results of each tag at its edges, operands given as
// variables, quoted literals and expressions.
#include "ScriptRunFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace stringtagstest {

using scriptrun::RunResult;

// Runs short scripts through the fixture's run() and compares the text they write, and in places
// the error, with literals. Most tests loop over a table whose rows hold a script or its
// parameters and the expected text, so a new edge case is usually one more row. Where a script
// needs variables it sets them itself with %%SV, or a callback sets them on the interpreter. The
// clipboard test alone touches state outside the run, so it saves the clipboard's text first and
// puts it back last.
class StringTags : public scriptrun::ScriptRunTest {};

TEST_F(StringTags, EachTagGivesItsResult)
{
    // Every script starts with s = abcdef, d = ";" and list = a;b;c.
    const std::string setup = "%%SV\"s='abcdef'\"%%SV\"d=';'\"%%SV\"list='a;b;c'\"";
    const struct {
        const char *what;
        // Appended to setup. Script text is single-byte, and a hex escape in a literal takes every
        // hex digit that follows it: in "\xe9 1z" the space ends the escape, and without it the 1
        // would join the number.
        const char *script;
        // StrType writes one digit per call, so "01123452" reads in order: empty 0, -42 and $1F 1,
        // 2.5 2, letters 3, letters with a digit 4, text with a blank 5. The eleven-digit number
        // gives 2 like 2.5, not 1 like -42.
        const char *output;
    } cases[] = {
        {"length", "%%StrLen\"s\"|%%StrLen\"nothing\"", "6|0"},
        {"copy from 0 counts from 1", "%%StrCopy\"s;0;2\"", "ab"},
        {"copy past the end is cut", "%%StrCopy\"s;5;10\"", "ef"},
        {"copy of nothing", "[%%StrCopy\"s;3;0\"][%%StrCopy\"s;7;2\"][%%StrCopy\"s;2;-1\"]", "[][][]"},
        {"copy with expressions", "%%StrCopy\"s;1+1;2*2\"", "bcde"},
        {"position", "%%StrPos\"'cd';s\"|%%StrPos\"'CD';s\"|%%StrPos\"'';s\"", "3|0|0"},
        {"character from code", "%%StrChr\"65\"%%StrChr\"8364\"", "A\x80"},
        {"code of the first character", "%%StrOrd\"s\"|%%StrOrd\"''\"|%%StrOrd\"nothing\"", "97|32|32"},
        {"nth field with the delimiter in a variable", "%%StrNthField\"list;d;3\"|%%StrNthField\"list;d;4\"|", "c||"},
        {"nth field with a longer delimiter", "%%StrNthField\"'a--b--c';'--';2\"", "b"},
        {"count fields", "%%StrCountFields\"list;d\"|%%StrCountFields\"'';d\"|%%StrCountFields\"'a,';','\"", "3|0|2"},
        {"find field ignores case", "%%StrFindField\"'Alpha,Beta';',';'BETA'\"|%%StrFindField\"list;d;'x'\"", "2|0"},
        {"upper and lower case touch a to z only", "%%StrUpperCase\"'ab\xe9 1z'\"|%%StrLowerCase\"'AB\xc9 1Z'\"",
         "AB\xe9 1Z|ab\xc9 1z"},
        {"type of a value",
         "%%StrType\"''\"%%StrType\"'-42'\"%%StrType\"'$1F'\"%%StrType\"'2.5'\"%%StrType\"'abc'\"%%StrType\"'ab1'\"%%"
         "StrType\"'a b'\"%%StrType\"'99999999999'\"",
         "01123452"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(setup + c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(StringTags, WhiteSpaceGoesButBlanksStay)
{
    // The callback stores the value directly, so the tab and line break never pass through script
    // text.
    const RunResult result = run("%%StrNoWhiteSpace\"t\"",
                                 [](ScriptInterpreter &s) { s.SetVariableValue("t", " a\tb\r\nc d "); });
    EXPECT_EQ(result.output, " abc d ");
}

TEST_F(StringTags, ReplaceChangesTheNamedVariable)
{
    const struct {
        const char *what;
        const char *params;
        const char *value;
    } cases[] = {
        {"first occurrence only", "v;'an';'AN'", "bANana an"},
        {"every occurrence", "v;'an';'AN';ReplaceAll", "bANANa AN"},
        {"the word must be written exactly", "v;'an';'AN';replaceall", "bANana an"},
        {"case counts unless told otherwise", "v;'AN';'x';ReplaceAll", "banana an"},
        {"case ignored", "v;'AN';'x';ReplaceAll;IgnoreCase", "bxxa x"},
        {"a replacement holding the text is inserted once", "v;'a';'aa';ReplaceAll", "baanaanaa aan"},
        {"nothing sought changes nothing", "v;'';'x';ReplaceAll", "banana an"},
    };
    for (const auto &c : cases) {
        // StrReplace writes nothing itself, so the whole output is the value of v read back
        // afterwards.
        const RunResult result = run(std::string("%%SV\"v='banana an'\"%%StrReplace\"") + c.params + "\"%%GV\"v\"");
        EXPECT_EQ(result.output, c.value) << c.what;
    }
    // No variable of the name: nothing happens and nothing is made.
    EXPECT_EQ(run("%%StrReplace\"w;'a';'b'\"[%%GV\"w\"]").output, "[]");
}

TEST_F(StringTags, WildcardPositionsAreCountedInTheWholeText)
{
    const struct {
        const char *what;
        const char *params;
        const char *output;
    } cases[] = {
        {"partial match", "'a*c';t;Partial;Partial;CaseSensitive;1;f;l", "1 3 5"},
        {"the whole text must match", "'a*c';t;Partial;Whole;CaseSensitive;1;f;l", "0 - -"},
        {"case ignored by default", "'A%C';t;Partial;Partial;x;1;f;l", "1 3 5"},
        {"case counts when asked", "'A%C';t;Partial;Partial;CaseSensitive;1;f;l", "0 - -"},
        {"a start past the match", "'a*c';t;Partial;Partial;CaseSensitive;4;f;l", "0 - -"},
        {"a start before it counts from the whole text", "'b?';t;Partial;Partial;CaseSensitive;2;f;l", "1 4 5"},
        {"a whole word must stand alone", "'abc';t;Whole;Partial;CaseSensitive;1;f;l", "0 - -"},
        {"a whole word", "'abc';'x abc y';Whole;Partial;CaseSensitive;1;f;l", "1 3 5"},
    };
    for (const auto &c : cases) {
        // f and l start as "-", so "0 - -" also proves that a failed search leaves both variables
        // alone. In xxabcxx the match abc gives "1 3 5": found, first position 3, last position 5.
        const RunResult result = run(std::string("%%SV\"t='xxabcxx'\"%%SV\"f='-'\"%%SV\"l='-'\"%%StrPosWildcards\"")
                                     + c.params + "\" %%GV\"f\" %%GV\"l\"");
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

// The output moves to a second buffer at 100,000 characters; STRWRITE takes both.
TEST_F(StringTags, WriteTakesAllPendingOutput)
{
    const std::string text(120'000, 'x');
    // Only two characters remain from position 119999, so the copy of five gives "xx". The long
    // text is missing from the output because StrWrite moved it into page.
    const RunResult result = run(text + "%%StrWrite\"page\"%%StrLen\"page\"|%%StrCopy\"page;119999;5\"");
    EXPECT_EQ(result.output, "120000|xx");
}

TEST_F(StringTags, ClipboardCarriesTextBothWays)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    const QString saved = clipboard->text();
    // The bytes e9 and 80 are é and € in Windows-1252; the clipboard must receive them as Unicode.
    EXPECT_EQ(run("%%StrToClipboard\"'caf\xe9 \x80'\"").error, 0);
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("café €"));
    clipboard->setText(QStringLiteral("line"));
    EXPECT_EQ(run("[%%StrFromClipboard]").output, "[line]");
    clipboard->clear();
    EXPECT_EQ(run("[%%StrFromClipboard]").output, "[]");
    clipboard->setText(saved);
}

} // namespace stringtagstest
