#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/text/ShortStrings.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// A routine that takes a part off the front of its text: the part, and what is left of the text.
struct TakeCase {
    std::string text, result, rest;
};

void expectTakes(void (*take)(std::string &, std::string &), const std::vector<TakeCase> &cases)
{
    for (const auto &c : cases) {
        std::string text = c.text, result = "junk";
        take(text, result);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(ShortStrings, CopyAndCaseFolding)
{
    std::string dest = "old";
    CopyShortString(nullptr, dest);
    EXPECT_EQ(dest, "");
    const std::string full(255, 'x');
    CopyShortString(&full, dest);
    EXPECT_EQ(dest.size(), 255u);

    // Folding over the whole code page: A/a with diaeresis, S caron, OE, Y diaeresis.
    EXPECT_TRUE(SameShortString("\xC4"
                                "BC",
                                "\xE4"
                                "bc",
                                false));
    EXPECT_TRUE(SameShortString("\x8A\x8C\x9F", "\x9A\x9C\xFF", false));
    EXPECT_FALSE(SameShortString("\xC4"
                                 "BC",
                                 "\xE4"
                                 "bc",
                                 true));
    EXPECT_FALSE(SameShortString("\xD7", "\xF7", false)); // multiplication and division signs
    EXPECT_FALSE(SameShortString("abc", "abcd", false));
    EXPECT_TRUE(SameShortString("", "", false));

    const struct {
        const char *key, *name;
        bool match;
    } cases[] = {{"ABC", "abc", true},  {"ABC", "aBc", true}, {"ABC", "ABC", true},    {"Abc", "abc", false},
                 {"Abc", "Abc", false}, {"ABC", "AB", false}, {"\xC4", "\xE4", false}, {"\xC4", "\xC4", true}};
    for (const auto &c : cases)
        EXPECT_EQ(MatchesUpperName(c.key, c.name, false), c.match) << c.key << " " << c.name;
    EXPECT_TRUE(MatchesUpperName("Abc", "Abc", true));

    std::string t = "abz\xE4{";
    UpperShortString(t);
    EXPECT_EQ(t, "ABZ\xE4{");
    EXPECT_FALSE(HasNonBlankChar("   "));
    EXPECT_FALSE(HasNonBlankChar(""));
    EXPECT_TRUE(HasNonBlankChar("  \t"));
}

TEST(ShortStrings, Quoting)
{
    EXPECT_EQ(QuoteShortString("abc"), "\"abc\"");
    EXPECT_EQ(QuoteShortString("a\"b"), "'a\"b'");
    EXPECT_EQ(QuoteShortString("a\"b'c"), "\"a'b'c\"");
    const std::string q = QuoteShortString(std::string(255, 'x'));
    EXPECT_EQ(q, '"' + std::string(250, 'x') + '"');

    expectTakes(ExtractQuotedString, {
                                         {"x 'ab' y", "ab", " y"},
                                         {"x \"it's\" y", "it's", " y"},
                                         {"x 'abc", "abc", ""},
                                         {"no quotes", "", ""},
                                         {"", "", ""},
                                         {"''", "", ""},
                                     });
}

TEST(ShortStrings, TakeQuotedTextReadsUserListFields)
{
    expectTakes(TakeQuotedText,
                {
                    {"\"a\"\"b\",\"second\"", "a\"b", "\"second\""},
                    {"\"Ann\",\"Admin\"", "Ann", "\"Admin\""},
                    {"\"Admin\"", "Admin", ""},
                    {"\"\"\"x\",\"y\"", "", "x\",\"y\""}, // a pair right after the opening quote closes an empty field
                    {"\"open", "ope", ""},                // the last character is never collected
                    {"", "", ""},
                    {"\"", "", ""},
                    {"abc", "", ""},
                });
}

TEST(ShortStrings, NamespaceAndDotPrefixes)
{
    const struct {
        std::string name, prefix, stripped;
    } ns[] = {
        {"Model:Customer", "Model", "Customer"},
        {"Customer", "", "Customer"},
        {":Customer", "", ":Customer"},
        {"Model:", "Model", ""},
        {"A:B:C", "A", "B:C"},
        {std::string(25, 'n') + ":x", std::string(20, 'n'), std::string(4, 'n') + ":x"},
    };
    for (const auto &c : ns) {
        EXPECT_EQ(NamespacePrefix(c.name), c.prefix) << c.name;
        EXPECT_EQ(StripNamespacePrefix(c.name), c.stripped) << c.name;
    }
    const struct {
        std::string name, prefix, stripped;
    } dot[] = {
        {"Class.Op1", "Class", "Op1"}, {"Class.", "", "Class."},
        {"Class", "", "Class"},        {".Op", "", ".Op"},
        {"a.b.", "a", "b."},           {"", "", ""},
    };
    for (const auto &c : dot) {
        EXPECT_EQ(DotPrefix(c.name), c.prefix) << c.name;
        EXPECT_EQ(StripDotPrefix(c.name), c.stripped) << c.name;
    }

    EXPECT_EQ(DisplayNameOf("Model:Customer"), "Customer");
    RuntimeOptionQueries q;
    q.stripNamespaceOnDisplayName.Replace([] { return false; });
    SetRuntimeOptionQueries(q);
    EXPECT_EQ(DisplayNameOf("Model:Customer"), "Model:Customer");
    SetRuntimeOptionQueries({});
}

TEST(ShortStrings, PartsOfNames)
{
    EXPECT_EQ(UnqualifiedName("A.B.C"), "C");
    EXPECT_EQ(UnqualifiedName("ABC"), "ABC");
    EXPECT_EQ(UnqualifiedName("A."), "");
    EXPECT_EQ(UnqualifiedName(std::string(255, 'z')).size(), 200u);
    EXPECT_EQ(TextBeforeUnderscore("ab_cd_e"), "ab");
    EXPECT_EQ(TextAfterUnderscore("ab_cd_e"), "cd_e");
    EXPECT_EQ(TextBeforeUnderscore("abc"), "abc");
    EXPECT_EQ(TextAfterUnderscore("abc"), "abc");
    EXPECT_EQ(TextBeforeTilde("x~y"), "x");
    EXPECT_EQ(TextBeforeTilde("xy"), "xy");
    EXPECT_EQ(HeadBeforeDollar("Item$2"), "Item");
    EXPECT_EQ(HeadBeforeDollar("Item"), "Item");
    EXPECT_TRUE(ContainsDollar("a$b"));
    EXPECT_FALSE(ContainsDollar("ab"));
    EXPECT_TRUE(ContainsHyphen("a-b"));
    EXPECT_FALSE(ContainsHyphen(""));

    QComboBox box;
    box.setEditable(true);
    const struct {
        const char *text, *after;
    } marks[] = {{"#count", "count"}, {"+open", "open"}, {"-close", "close"}, {"=x", "x"}, {"*p", "*p"}, {"", ""}};
    for (const auto &m : marks) {
        box.setEditText(m.text);
        StripVisibilityMark(&box);
        EXPECT_EQ(box.currentText(), m.after) << m.text;
    }
    StripVisibilityMark(nullptr);
}

TEST(ShortStrings, Qualifiers)
{
    const struct {
        std::string name;
        std::int16_t kind;
        std::string head, tail;
    } cases[] = {
        {"Order-Line", 5, "Order", "Line"},
        {"Order'New", 2, "Order", "New"},
        {"a.b$c", 3, "a", "b$c"},
        {"Item$", 4, "Item", ""},
        {"Plain", 1, "Plain", "Plain"},
        {"", 1, "", ""},
        {"-x", 5, "", "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QualifierKind(c.name), c.kind);
        std::string name = c.name;
        std::int16_t kind = 0;
        StripQualifierHead(name, kind);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(name, c.tail);
        EXPECT_EQ(QualifiedTail(c.name), c.tail);
        EXPECT_EQ(QualifiedHead(c.name), c.head);
        name = c.name;
        StripQualifierTail(name);
        EXPECT_EQ(name, c.head);
    }
    const std::string a(150, 'a'), b(150, 'b');
    EXPECT_EQ(JoinQualifiedName(a, b, 3), a + "." + b.substr(0, 49));
    EXPECT_EQ(JoinQualifiedName("Order", "Line", 5), "Order-Line");
    EXPECT_EQ(JoinQualifiedName("Order", "New", 2), "Order'New");
    EXPECT_EQ(JoinQualifiedName("Item", "2", 4), "Item$2");
    EXPECT_EQ(JoinQualifiedName("Base", "Name", 1), "BaseName");
}

TEST(ShortStrings, Marks)
{
    EXPECT_TRUE(IsCaretOrBangMark("^"));
    EXPECT_TRUE(IsCaretOrBangMark("!"));
    EXPECT_FALSE(IsCaretOrBangMark("^^"));
    EXPECT_TRUE(IsAmpersandMark("&"));
    EXPECT_FALSE(IsAmpersandMark("&&"));
    for (const char *m : {"@", "*", "^", "!", "&"})
        EXPECT_FALSE(IsNotPointerMark(m)) << m;
    EXPECT_TRUE(IsNotPointerMark("Name"));
    EXPECT_TRUE(IsNotPointerMark(""));

    const std::vector<std::string> list = {"*", "A", "@", "B"};
    EXPECT_EQ(NthPlainNameIndex(list, 1), 2);
    EXPECT_EQ(NthPlainNameIndex(list, 2), 4);
    EXPECT_EQ(NthPlainNameIndex(list, 3), 0);
    EXPECT_EQ(NthPlainNameIndex(list, 0), 0);
    EXPECT_EQ(NthPlainNameIndex({}, 1), 0);
}

} // namespace
