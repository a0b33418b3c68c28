/*
 * Checks the operations on text blocks, which hold their lines separated by a bare CR, and the
 * transfer of such blocks into and out of Qt edit controls. Most operations change the block in
 * place, so the tests reuse one variable and each step starts from what the previous one left. The
 * removal and replacement tests run tables of compositions, items joined by "+", through one call.
 * The control tests send a block through a widget and compare it with what comes back.
 */
#include "runtime/text/CharBlockControls.h"
#include "runtime/text/CharBlockOps.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

CharBlock block(const std::string &text)
{
    return text;
}

TEST(CharBlockTest, LineEndConversions)
{
    CharBlock b;
    AnsiToTextBlock("a\r\nb", b);
    EXPECT_EQ(b, "a\rb");
    // A line feed at the very start is dropped, while one after text becomes a CR, as in the next
    // case.
    AnsiToTextBlock("\na", b);
    EXPECT_EQ(b, "a");
    AnsiToTextBlock("a\nb\r\rc", b);
    EXPECT_EQ(b, "a\rb\r\rc");
    EXPECT_EQ(TextBlockToAnsi("a\r"), "a\r\n");
    EXPECT_EQ(TextBlockToAnsi("a\r\nb\rc"), "a\r\nb\r\nc");
    // A line feed goes in after the CR even though one already follows, hence two at the end.
    // TextBlockToAnsi above leaves an existing CR LF pair as it is.
    b = "a\r\n";
    ExpandBlockCRToCRLF(b);
    EXPECT_EQ(b, "a\r\n\n");
    EXPECT_EQ(ExpandCRToCRLF("x\ry"), "x\r\ny");
    EXPECT_EQ(RemoveLineFeeds("a\r\nb\n"), "a\rb");
    EXPECT_EQ(RemoveCarriageReturns("a\r\nb"), "a\nb");
    EXPECT_EQ(BytesToAnsiString(nullptr, 5), "");
    EXPECT_EQ(BytesToAnsiString("abc", 2), "ab");
}

TEST(CharBlockTest, Edits)
{
    CharBlock b = "x; y; z";
    // The cut is made at the last semicolon, not the first. A block without any semicolon ends up
    // empty.
    TrimBlockToSemicolon(b);
    EXPECT_EQ(b, "x; y");
    b = "xyz";
    TrimBlockToSemicolon(b);
    EXPECT_EQ(b, "");

    b = "a\rb";
    IndentTextBlock(b, true);
    EXPECT_EQ(b, "\ta\r\tb");
    b = "";
    IndentTextBlock(b, true);
    EXPECT_EQ(b, "");

    b = "a\r-- b\r";
    PadLineEnds(b);
    EXPECT_EQ(b, "a  \r-- b\r");
    b = "a\tb";
    TabsToBlanks(b);
    EXPECT_EQ(b, "a  b");
    b = "text \r \r";
    TrimBlockEnd(b);
    EXPECT_EQ(b, "text");

    b = "abcd";
    // The position is a zero-based offset passed by reference. Inserting moves it past the new
    // text, 2 + 2 = 4, while replacing two bytes at 0 leaves it at 0.
    std::int64_t p = 2;
    InsertIntoTextBlock(b, p, "XY");
    EXPECT_EQ(b, "abXYcd");
    EXPECT_EQ(p, 4);
    p = 0;
    ReplaceInTextBlock(b, p, "Q", 2);
    EXPECT_EQ(b, "QXYcd");
    EXPECT_EQ(p, 0);
    // The number is a change in size, not a new size: 5 - 3 leaves 2 bytes, and 2 - 5 stops at 0.
    ResizeTextBlock(b, -3);
    EXPECT_EQ(b, "QX");
    ResizeTextBlock(b, -5);
    EXPECT_EQ(b, "");
    AppendToTextBlock(b, "ab");
    AppendBytesToBlock(nullptr, 3, b);
    AppendBytesToBlock("cdef", 2, b);
    EXPECT_EQ(b, "abcd");

    CharBlock sub;
    // Both positions count from 1 and are inclusive, so 2 to 4 of "abcdef" is "bcd".
    CopySubBlock("abcdef", 2, 4, sub);
    EXPECT_EQ(sub, "bcd");
    CopySubBlock("abc", 2, 40, sub); // kept within the source
    EXPECT_EQ(sub, "bc");
    CopyToNewBlock(nullptr, sub, 10); // no bytes: no length without bytes behind it
    EXPECT_EQ(sub, "");
    CopyToNewBlock("hello", sub, 4);
    EXPECT_EQ(sub, "hell");
}

TEST(CharBlockTest, RemoveItemFromComposition)
{
    struct Case {
        const char *word;
        const char *result;
    };
    for (const Case &c : {Case{"B", "A +\rC"}, Case{"A", "B +\rC"}, Case{"C", "A +\rB"}}) {
        CharBlock b = "A +\rB +\rC";
        EXPECT_TRUE(RemoveItemFromTextBlock(b, c.word, true, false));
        EXPECT_EQ(b, c.result) << c.word;
    }
    CharBlock b = "A +\rB +\rC";
    // The last two arguments are match case and test only: "b" finds "B" here, but no longer does
    // once case must match.
    EXPECT_TRUE(RemoveItemFromTextBlock(b, "b", false, true));
    EXPECT_EQ(b, "A +\rB +\rC"); // test only
    EXPECT_FALSE(RemoveItemFromTextBlock(b, "b", true, false));
    b = "AB +\rC";
    EXPECT_FALSE(RemoveItemFromTextBlock(b, "A", true, false)); // followed by a name character
    b = "A # note\rB";
    EXPECT_TRUE(RemoveItemFromTextBlock(b, "A", true, false));
    EXPECT_EQ(b, "# note\rB");
}

TEST(CharBlockTest, RemoveWordFromComposition)
{
    struct Case {
        const char *text, *word, *result;
    };
    // Marks written directly before the word, such as "*@", go with it, and a sole item leaves an
    // empty block.
    const Case cases[] = {
        {"A +\rB +\rC", "B", "A +\rC"},   {"A +\rB +\rC", "A", "B +\rC"},
        {"A +\rB +\rC", "C", "A +\rB"}, // the last item takes its "+" along, not the items before
        {"A +\r*@B +\rC", "B", "A +\rC"}, {"B", "B", ""},
    };
    for (const Case &c : cases) {
        CharBlock b = c.text;
        EXPECT_TRUE(RemoveWordFromTextBlock(b, c.word, "", "", true, false)) << c.text;
        EXPECT_EQ(b, c.result) << c.text << " - " << c.word;
    }
    CharBlock b = "AB +\rC";
    EXPECT_FALSE(RemoveWordFromTextBlock(b, "B", "", "", true, false));
    b = "A + B + C";
    // With replacement strings given, both are put in the word's place and the "+" signs around it
    // stay.
    EXPECT_TRUE(RemoveWordFromTextBlock(b, "B", "[", "X]", true, false));
    EXPECT_EQ(b, "A + [X] + C");
}

TEST(CharBlockTest, ReplaceWord)
{
    struct Case {
        const char *text;
        bool anywhere, qualifier, beforeHash;
        bool replaced;
        const char *result;
    };
    // A dot counts as part of a name, so "Name" in "Name.Size" is replaced only when qualifier is
    // set. With beforeHash, text after the "#" is left alone. The columns are not in the order of
    // the call's arguments.
    const Case cases[] = {
        {"Name.Size", false, false, false, false, "Name.Size"},
        {"Name.Size", false, true, false, true, "Title.Size"},
        {"MyName", false, false, false, false, "MyName"},
        {"MyName", true, false, false, true, "MyTitle"},
        {"Name + Name", false, false, false, true, "Title + Title"},
        {"Name # Name", false, false, true, true, "Title # Name"},
        {"x # Name", false, false, true, false, "x # Name"},
    };
    for (const Case &c : cases) {
        CharBlock b = c.text;
        EXPECT_EQ(ReplaceWordInTextBlock(b, "Name", "Title", c.beforeHash, false, true, c.anywhere, c.qualifier),
                  c.replaced)
            << c.text;
        EXPECT_EQ(b, c.result) << c.text;
    }
    CharBlock b = "Name";
    // Replacing a word by itself reports false. The next call only tests, ignoring case, so it
    // reports true and leaves the block unchanged.
    EXPECT_FALSE(ReplaceWordInTextBlock(b, "Name", "Name", false, false, true, true, false));
    EXPECT_TRUE(ReplaceWordInTextBlock(b, "name", "N", false, true, false, false, false));
    EXPECT_EQ(b, "Name");
    b = "aaa";
    // Inserted text is not searched again: three letters become six and the search ends, although
    // the new text contains the old word.
    EXPECT_TRUE(ReplaceWordInTextBlock(b, "a", "aa", false, false, true, true, false));
    EXPECT_EQ(b, "aaaaaa");
}

TEST(CharBlockControlsTest, ControlsShowLinesAndGiveBackCRBlocks)
{
    QPlainTextEdit plain;
    SetControlTextFromBlock(block("one\rtwo \xE9"), &plain);
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("one\ntwo \u00E9"));
    CharBlock back;
    RichEditToTextBlock(&plain, back);
    EXPECT_EQ(back, "one\rtwo \xE9");

    QTextEdit rich;
    TextBlockToRichEdit(block("a\rb"), &rich);
    // True appends the block as a new line after the existing text; false, further down, replaces
    // the whole content.
    ShowTextBlockInRichEdit(block("c"), &rich, true);
    RichEditToTextBlock(&rich, back);
    EXPECT_EQ(back, "a\rb\rc");
    ShowTextBlockInRichEdit(block("d"), &rich, false);
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("d"));

    QLineEdit line;
    SetRichEditShortString("name", &line);
    EXPECT_EQ(line.text(), QStringLiteral("name"));
}

// A text shown in an edit control and taken back is the same text, byte for byte: a no-break
// space (which a text document's plain text would turn into a blank) included.
TEST(CharBlockControlsTest, TextComesBackUnchangedFromEveryKindOfEdit)
{
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xA0 escape.
    const CharBlock text = block("a\xA0"
                                 "b\r\xA0\r\x80 end");
    QPlainTextEdit plain;
    QTextEdit rich;
    for (QWidget *control : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&rich)}) {
        SetControlTextFromBlock(text, control);
        CharBlock back;
        RichEditToTextBlock(control, back);
        EXPECT_EQ(back, text) << control->metaObject()->className();
    }
}

} // namespace
