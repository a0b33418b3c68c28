/*
 * Checks the helpers that treat a string as fields between delimiters, and those that walk, search
 * and sort string lists or take parameter lists apart. Fields and lines are counted from 1, and a
 * search answers 0 when it finds nothing. Much of what is pinned here is the edge: empty text, a
 * number out of range, a final delimiter, a delimiter of several characters. The last two tests
 * cover character references inside fields, whose own "#" and ";" must not cut a field.
 */
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/StringLists.h"

#include <gtest/gtest.h>

namespace {

// An expected "" covers both an empty field and a field that does not exist; the result alone does
// not tell them apart.
struct FieldCase {
    const char *text;
    const char *delimiter;
    int n;
    const char *field;
};

TEST(DelimitedFields, GetFieldTable)
{
    // "a;;c" holds "a", "" and "c": field 2 is empty, while 4, 0 and -1 are out of range. An empty
    // delimiter cuts nothing, so the whole text is field 1.
    const FieldCase cases[] = {
        {"a;;c", ";", 1, "a"},    {"a;;c", ";", 2, ""},  {"a;;c", ";", 3, "c"},  {"a;;c", ";", 4, ""},
        {"a;;c", ";", 0, ""},     {"a;;c", ";", -1, ""}, {"a;", ";", 2, ""},     {"x$|~y", "$|~", 2, "y"},
        {"x$|~y", "$|~", 1, "x"}, {"", ";", 1, ""},      {"abc", ";", 1, "abc"}, {"a$|~$|~b", "$|~", 3, "b"},
        {"a;b", "", 1, "a;b"},    {"a;b", "", 2, ""},
    };
    for (const FieldCase &c : cases)
        EXPECT_EQ(GetDelimitedField(c.text, c.delimiter, c.n), c.field)
            << c.text << " field " << c.n << " by " << c.delimiter;
}

TEST(DelimitedFields, CountFields)
{
    // Empty text has no fields. Other text has one more than the delimiters found, so a final ";"
    // opens an empty field.
    EXPECT_EQ(CountDelimitedFields("", ";"), 0);
    EXPECT_EQ(CountDelimitedFields("a", ";"), 1);
    EXPECT_EQ(CountDelimitedFields("a;", ";"), 2);
    EXPECT_EQ(CountDelimitedFields(";;", ";"), 3);
    // Each search continues after the delimiter found: the delimiters do not overlap.
    EXPECT_EQ(CountDelimitedFields("$|~$|~", "$|~"), 3);
    // The first two characters match and the third is left over, so the fields are "" and ";".
    EXPECT_EQ(CountDelimitedFields(";;;", ";;"), 2);
    EXPECT_EQ(CountDelimitedFields("a;b", ""), 1);
}

TEST(DelimitedFields, SetField)
{
    EXPECT_EQ(SetDelimitedField("a;b", ";", 2, "Z"), "a;Z");
    EXPECT_EQ(SetDelimitedField("a;b", ";", 1, "Z"), "Z;b");
    // Fields 3 and 0 do not exist, so the text comes back unchanged and is not padded with
    // delimiters.
    EXPECT_EQ(SetDelimitedField("a;b", ";", 3, "Z"), "a;b");
    EXPECT_EQ(SetDelimitedField("a;b", ";", 0, "Z"), "a;b");
    // Empty text is the exception: it counts no fields, yet field 1 can be set.
    EXPECT_EQ(SetDelimitedField("", ";", 1, "Z"), "Z");
    EXPECT_EQ(SetDelimitedField("a;;c", ";", 2, "bb"), "a;bb;c");
    // Setting "" empties the field but keeps both delimiters, so "z" stays field 3.
    EXPECT_EQ(SetDelimitedField("x$|~y$|~z", "$|~", 2, ""), "x$|~$|~z");
}

TEST(DelimitedFields, FindDeleteAppend)
{
    // The search ignores case and reports the first match only.
    EXPECT_EQ(FindDelimitedField("Alpha;beta", ";", "BETA"), 2);
    EXPECT_EQ(FindDelimitedField("Alpha;beta", ";", "gamma"), 0);
    EXPECT_EQ(FindDelimitedField("a;b;b", ";", "B"), 2);
    // With no fields in the text, even an empty name is not found.
    EXPECT_EQ(FindDelimitedField("", ";", ""), 0);

    // The empty first field goes as well, so "b" moves from field 2 to field 1. Appending the kept
    // fields one by one gives the same, since empty text gets no delimiter. An empty field after
    // "a" stays, as the next check shows.
    EXPECT_EQ(DeleteDelimitedField(";b;c", ";", 3), "b");
    EXPECT_EQ(DeleteDelimitedField("a;;c", ";", 3), "a;");
    EXPECT_EQ(DeleteDelimitedField("a;b;c", ";", 2), "a;c");
    EXPECT_EQ(DeleteDelimitedField("a", ";", 1), "");

    // Nothing is put before the first item, so a list can be built up from an empty string without
    // a special first step.
    EXPECT_EQ(AppendDelimitedField("", ";", "x"), "x");
    EXPECT_EQ(AppendDelimitedField("a", "$|~", "x"), "a$|~x");
    std::string text;
    AppendWithSeparator(text, ", ", "a");
    AppendWithSeparator(text, ", ", "b");
    EXPECT_EQ(text, "a, b");
}

TEST(DelimitedFields, SplitAndJoin)
{
    EXPECT_TRUE(SplitDelimitedFields("", ";").empty());
    // The final ";" yields a fourth, empty element, in step with CountDelimitedFields.
    EXPECT_EQ(SplitDelimitedFields("a;;b;", ";"), (std::vector<std::string>{"a", "", "b", ""}));

    // Unlike SplitDelimitedFields, this split drops the empty piece after a final delimiter; an
    // empty piece in the middle is kept.
    EXPECT_EQ(SplitToStringList("a;b;", ";"), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitToStringList("a;;b", ";"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitToStringList("", ";").isEmpty());
    // Single-byte text crosses to Unicode through the code page.
    EXPECT_EQ(SplitToStringList("caf\xe9;\x80", ";"), (QStringList{QString::fromUtf8("café"), QString::fromUtf8("€")}));

    // A separator is added only once the result holds text: the two leading empty items vanish,
    // while the one after "a" leaves its comma.
    EXPECT_EQ(JoinStrings({"", "", "a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(JoinStrings({QString::fromUtf8("é")}, ","), "\xe9");
}

TEST(DelimitedFields, InDelimitedList)
{
    struct Case {
        const char *word, *list;
        bool exact, expected;
    };
    // Both "," and ":" separate words. A word must fill its whole item, so "RE" and "ed" miss
    // "red", and exact turns case matching on. An empty word or an empty list gives no match.
    const Case cases[] = {
        {"RED", "blue,red:green", false, true},
        {"RED", "blue,red:green", true, false},
        {"RE", "blue,red:green", false, false},
        {"red", "red", true, true},
        {"green", "blue,red:green", true, true},
        {"blue", "blue,red", true, true},
        {"ed", "red", true, false},
        {"", "a,b", false, false},
        {"a", "", false, false},
        {"ab", "a,ab", true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InDelimitedList(c.word, c.list, c.exact), c.expected) << c.word << " in " << c.list;
}

TEST(StringLists, IterateAndFind)
{
    int index = 1;
    std::string line;
    // The index is the caller's cursor, and it moves only when a line is delivered.
    EXPECT_FALSE(NextStringsLine(index, {}, line));
    EXPECT_EQ(index, 1);
    const QStringList list{"One", "two"};
    EXPECT_TRUE(NextStringsLine(index, list, line));
    EXPECT_EQ(line, "One");
    EXPECT_TRUE(NextStringsLine(index, list, line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(NextStringsLine(index, list, line));
    EXPECT_EQ(index, 3);

    // The old index is overwritten, not used as a starting point: it was 3, past the end, and
    // "two" is still found at 2.
    EXPECT_TRUE(FindInStrings(list, "TWO", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(FindInStrings(list, "three", index));
    EXPECT_EQ(index, 0);
}

TEST(StringLists, SortStrings)
{
    QStringList list{"beta", "Alpha", "alpha2"};
    SortStrings(list, false);
    EXPECT_EQ(list, (QStringList{"Alpha", "alpha2", "beta"}));

    list = QStringList{"beta", "Alpha", "alpha2"};
    SortStrings(list, true);
    EXPECT_EQ(list, (QStringList{"Alpha", "alpha2", "beta"}));
    // This input shows what true does: capitals come before small letters, so "B" precedes "a".
    // The words above come out alike in both modes.
    list = QStringList{"b", "B", "a", "A"};
    SortStrings(list, true);
    EXPECT_EQ(list, (QStringList{"A", "B", "a", "b"}));
}

// Lines longer than 255 characters and lists longer than 5001 lines sort whole and in order.
TEST(StringLists, SortKeepsLongLinesAndLongLists)
{
    // 304 characters, with "tail" at the very end so that a cut line would not compare equal.
    const QString longLine = QString(300, QChar('z')) + "tail";
    QStringList list{longLine, QString::fromUtf8("\u4e2d"), "a"};
    SortStrings(list, true);
    EXPECT_EQ(list, (QStringList{"a", longLine, QString::fromUtf8("\u4e2d")}));

    QStringList many;
    // Padding to five digits makes text order equal number order; without it "item10" would sort
    // before "item2". The lines go in backwards, so the sort has to move them.
    for (int i = 6000; i > 0; --i)
        many.append(QString("item%1").arg(i, 5, 10, QChar('0')));
    SortStrings(many, false);
    ASSERT_EQ(many.size(), 6000);
    EXPECT_EQ(many.first(), "item00001");
    EXPECT_EQ(many.at(5000), "item05001");
    EXPECT_EQ(many.last(), "item06000");
}

TEST(ParameterLists, TakeListItem)
{
    struct Case {
        const char *text, *item, *rest;
    };
    // A comma ends the item and leaves the rest, while ")" ends the list and leaves nothing, as
    // does the end of the text.
    const Case cases[] = {
        {"a,b)", "a", "b)"}, {"b)", "b", ""}, {"a,", "a", ""}, {"abc", "abc", ""}, {"", "", ""}, {")", "", ""},
    };
    for (const Case &c : cases) {
        // The old value shows that an empty item is really written, not just left alone.
        std::string text = c.text, item = "old";
        TakeListItem(text, item);
        EXPECT_EQ(item, c.item) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(ParameterLists, ParseParameterNames)
{
    std::vector<std::string> table;
    std::int16_t count = -1;
    // Table and count are reused by the calls below, so each result must replace the one before
    // it.
    ParseParameterNames("f(a, b)", table, count);
    EXPECT_EQ(count, 2);
    // Only the comma separates: the space before "b" stays in the name.
    EXPECT_EQ(table, (std::vector<std::string>{"a", " b"}));
    ParseParameterNames("f()", table, count);
    EXPECT_EQ(count, 0);
    ParseParameterNames("f", table, count);
    EXPECT_EQ(count, 0);
    // More items than any fixed table: all are kept.
    std::string many = "g(";
    // Each name is followed by a comma, the last one too, and that final comma must not add a
    // 301st, empty name.
    for (int i = 0; i < 300; ++i)
        many += "p" + std::to_string(i) + ",";
    many += ")";
    ParseParameterNames(many, table, count);
    EXPECT_EQ(count, 300);
    EXPECT_EQ(table.back(), "p299");
    // A single name is cut to 200 characters, although the number of names is not limited to a
    // small table.
    ParseParameterNames("h(" + std::string(250, 'x') + ")", table, count);
    EXPECT_EQ(table.at(0).size(), 200u);
}

TEST(ParameterLists, SplitNameAndArguments)
{
    std::string name, arguments;
    SplitNameAndArguments("Load(file, mode)", name, arguments);
    EXPECT_EQ(name, "Load");
    EXPECT_EQ(arguments, "file, mode");
    // Without "(" there is no name either, and both outputs are cleared of the values from the
    // call before.
    SplitNameAndArguments("NoParens", name, arguments);
    EXPECT_EQ(name, "");
    EXPECT_EQ(arguments, "");
    SplitNameAndArguments("f(", name, arguments);
    EXPECT_EQ(name, "f");
    EXPECT_EQ(arguments, "");
}

TEST(ParameterLists, ParameterNamesOnly)
{
    EXPECT_EQ(ParameterNamesOnly("int a, char b"), "a, b");
    // A name is what follows the last space of its parameter. "a" has no space and gives an empty
    // name, but its ", " is still written.
    EXPECT_EQ(ParameterNamesOnly("a, b"), ", b");
    EXPECT_EQ(ParameterNamesOnly("const char *s, int n"), "*s, n");
    EXPECT_EQ(ParameterNamesOnly("x"), "");
    EXPECT_EQ(ParameterNamesOnly(""), "");
}

} // namespace

// A letter beyond the code page is stored as a character reference ("&#1084;"): its "#" and ";"
// never end a field, while a real delimiter right after it still does.
TEST(DelimitedFields, ReferencesAreWholeCharactersOfAField)
{
    // Of the four "#" here two belong to references, which leaves two delimiters and three fields.
    const std::string type = "list#&#1084;&#1089;#3";
    EXPECT_EQ(GetDelimitedField(type, "#", 1), "list");
    EXPECT_EQ(GetDelimitedField(type, "#", 2), "&#1084;&#1089;");
    EXPECT_EQ(GetDelimitedField(type, "#", 3), "3");
    EXPECT_EQ(CountDelimitedFields(type, "#"), 3);
    EXPECT_EQ(SetDelimitedField(type, "#", 3, "4"), "list#&#1084;&#1089;#4");
    EXPECT_EQ(SplitDelimitedFields("&#1050;;Units;&#20320;&#22909;", ";"),
              (std::vector<std::string>{"&#1050;", "Units", "&#20320;&#22909;"}));
    // Text that only looks like a reference (a character the code page has, no ";") splits as before.
    EXPECT_EQ(SplitDelimitedFields("a&#65;b#c&#1050", "#"), (std::vector<std::string>{"a&", "65;b", "c&", "1050"}));
    EXPECT_EQ(CountDelimitedFields("x$|~&#1050;$|~y", "$|~"), 3);
}

// A field set or appended that ends in what starts a reference ("&#3838") keeps the delimiter after
// it: its "&" is stored as the program's escape, so the field reads as the same text and the
// fields stay apart.
TEST(DelimitedFields, AFieldEndingInAnOpenReferenceKeepsTheDelimiterAfterIt)
{
    struct Case {
        const char *name;
        std::string set;
        std::vector<std::string> fields;
    };
    // Without the escape, "adet&#3838" and the ";" after it would read as one reference and the
    // two fields would merge. "&#38;" is the reference for "&" itself. The last field has no
    // delimiter after it and is stored as given; appending escapes the end of the old text, not
    // the new field.
    const Case cases[] = {
        {"set before a \";\"", SetDelimitedField("\x1c;", ";", 1, "adet&#3838"), {"adet&#38;#3838", ""}},
        {"set between two", SetDelimitedField("a;b;c", ";", 2, "&#1050"), {"a", "&#38;#1050", "c"}},
        {"set last", SetDelimitedField("a;b", ";", 2, "x&#1050"), {"a", "x&#1050"}},
        {"appended after", AppendDelimitedField("x&#1050", ";", "y"), {"x&#38;#1050", "y"}},
        {"an open \"&#\"", AppendDelimitedField("x&#", ";", "y"), {"x&#38;#", "y"}},
        {"a whole reference stays", SetDelimitedField("a;b", ";", 1, "&#1050;"), {"&#1050;", "b"}},
        {"no reference at all", SetDelimitedField("a;b", ";", 1, "R&D 7"), {"R&D 7", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitDelimitedFields(c.set, ";"), c.fields) << c.set;
    }
}
