/*
 * Tests text editing helpers built on tab stops and Qt widgets: indenting, tab expansion,
 * searching, filtering, edit commands and moving list items. The fixture resets the global dialog
 * options and hooks around each test and installs a query that answers with stops every four
 * columns. Helpers for plain strings take their stops as an argument, while those that work on a
 * widget depend on the installed query. Tests that need more, such as the undo caption or the
 * clipboard window, put their own functions into DialogHooks.
 */
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills all fifteen stops with 4, 8, 12 and so on up to 60, which makes 60 the last stop in the
// expectations below.
TabStops everyFour()
{
    TabStops s{};
    for (int i = 0; i < 15; ++i)
        s[i] = static_cast<std::int16_t>(4 * (i + 1));
    return s;
}

// Options, hooks and queries are global and outlive a test, so they are reset both before and
// after each one.
class EditControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeDialogOptions();
        // With present false, SetRichEditTabs sets no tab positions, as the rich edit test shows
        // at its end.
        RuntimeDialogOptions().present = true;
        DialogHooks = DialogServices{};
        RuntimeOptionQueries queries;
        queries.tabs.Replace([] { return everyFour(); });
        SetRuntimeOptionQueries(queries);
    }
    void TearDown() override
    {
        SetRuntimeOptionQueries({});
        ResetRuntimeDialogOptions();
        DialogHooks = DialogServices{};
    }
};

TEST_F(EditControlsTest, TabStopRules)
{
    const TabStops s = everyFour();
    EXPECT_EQ(NextTabStop(0, s), 4);
    // The next stop lies strictly beyond the column: standing on stop 4 leads to 8, not back to 4.
    EXPECT_EQ(NextTabStop(4, s), 8);
    EXPECT_EQ(NextTabStop(59, s), 60);
    EXPECT_EQ(NextTabStop(60, s), 60); // from the last stop on, the last stop
    EXPECT_EQ(NextTabStop(99, s), 60);
    // The width is the column of the first character that is not blank: in " \t\t x" the columns
    // run 1, 4, 8, 9. A line of blanks only counts up to its last character, so "\t" gives 0 and
    // two spaces give 1.
    const std::pair<const char *, int> widths[] = {{"\tx", 4}, {"  \tx", 4}, {"\t x", 5}, {" \t\t x", 9},
                                                   {"x", 0},   {"\t", 0},    {"  ", 1}};
    for (const auto &[line, width] : widths)
        EXPECT_EQ(IndentWidth(line, s), width) << '"' << line << '"';
    // Tabs are used as far as they fit and spaces fill the rest: 5 is one tab to column 4 and one
    // space.
    EXPECT_EQ(IndentText(5, s), "\t ");
    EXPECT_EQ(IndentText(3, s), "   ");
    EXPECT_EQ(IndentText(8, s), "\t\t");
    EXPECT_EQ(IndentText(0, s), "");
}

// A stray character in a tab-stop field stores 0, and stops typed out of order do not rise: such
// stops are passed over rather than piling up tabs.
TEST_F(EditControlsTest, ReindentingPassesOverStopsThatDoNotRise)
{
    TabStops strayZero = everyFour();
    // The stops are now 4, 8, 0, 16. The third tab passes over the 0 and reaches 16, so shifting
    // right gives width 17: three tabs and a space. Shifting two tabs left gives 7: one tab and
    // three spaces.
    strayZero[2] = 0;
    // Without a single rising stop there is nothing to tab to, so the whole indent is made of
    // spaces.
    const TabStops allZero{};
    TabStops outOfOrder = everyFour();
    // For width 10 the tabs reach 4 and 8, the 6 is passed over, 16 is too far, and two spaces
    // fill the rest.
    outOfOrder[2] = 6; // 4, 8, 6, 16, ...
    struct Case {
        const char *name;
        TabStops stops;
        const char *line;
        CommandNumber cmd;
        int alignWidth;
        const char *expected;
    } cases[] = {
        {"stray zero", strayZero, "\t\t\tx", kShiftRightCmd, 0, "\t\t\t x"},
        {"stray zero", strayZero, "\t\tx", kShiftLeftCmd, 0, "\t   x"},
        {"all zero", allZero, "  x", kShiftLeftCmd, 0, " x"},
        {"all zero", allZero, "x", kAlignCmd, 3, "   x"},
        {"out of order", outOfOrder, "x", kAlignCmd, 10, "\t\t  x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReindentLine(c.line, c.cmd, c.alignWidth, c.stops), c.expected) << c.name << " " << c.line;
}

TEST_F(EditControlsTest, ShiftAndAlignReindentTheSelectedLines)
{
    struct Case {
        const char *text;
        int selStart, selEnd;
        CommandNumber cmd;
        const char *expected;
    } cases[] = {
        {"\ta\n\tb\nc", 0, 4, kShiftRightCmd, "\t a\n\t b\nc"},
        {"x\n\ty", 0, 0, kShiftLeftCmd, "x\n\ty"}, // nothing to take away
        {"\t b", 1, 1, kShiftLeftCmd, "\tb"},
        {"\t\ta\nb\n  c\nd", 0, 8, kAlignCmd, "\t\ta\n\t\tb\n\t\tc\nd"}, // three lines get two tabs
    };
    for (const Case &c : cases) {
        QPlainTextEdit edit;
        edit.setPlainText(c.text);
        QTextCursor cur = edit.textCursor();
        cur.setPosition(c.selStart);
        // KeepAnchor selects from selStart to selEnd. With both equal there is only a caret, and
        // its line is still the one shifted.
        cur.setPosition(c.selEnd, QTextCursor::KeepAnchor);
        edit.setTextCursor(cur);
        ShiftSelectedLines(&edit, c.cmd);
        EXPECT_EQ(edit.toPlainText().toStdString(), c.expected) << c.text;
    }
    QTextEdit rich;
    rich.setPlainText("\ta\n\tb");
    rich.selectAll();
    ShiftSelectedLines(&rich, kShiftRightCmd);
    EXPECT_EQ(rich.toPlainText(), "\t a\n\t b");
    // The whole text is still selected after the shift, including the added spaces. Line breaks
    // count as one character in both strings, so the sizes can be compared.
    EXPECT_EQ(rich.textCursor().selectedText().size(), rich.toPlainText().size());
}

TEST_F(EditControlsTest, TabsExpandToStopsLineByLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"a\tb", "a   b"},        {"\tb", "    b"},
        {"abcd\tb", "abcd    b"}, {"a\tb\rc\td", "a   b\rc   d"}, // each line starts again at column 0
        {"a\t\tb", "a       b"},
    };
    for (const auto &[in, out] : cases) {
        std::string text = in;
        ExpandTabsToStops(text, everyFour());
        EXPECT_EQ(text, out) << in;
    }
    TabStops few{};
    few.fill(2);
    std::string text = "ab\tc"; // the tab stands at column 2, past every stop: it goes
    ExpandTabsToStops(text, few);
    EXPECT_EQ(text, "abc");
    TabStops wide = everyFour();
    // A first stop at 100 yields 73 spaces, not 100, so the run that replaces a tab is limited.
    wide[0] = 100;
    text = "\tx";
    ExpandTabsToStops(text, wide);
    EXPECT_EQ(text, std::string(73, ' ') + "x");
}

TEST_F(EditControlsTest, SearchFindsByOffsetCountingLineBreaksAsOne)
{
    const char *buf = "Hello World hello";
    const auto n = static_cast<std::int32_t>(std::strlen(buf));
    // After the pattern come the direction, with true for forward, whether case must match, and
    // the start offset. Ignoring case finds "Hello" at 0; matching it finds only the word at 12.
    EXPECT_EQ(FindInTextBuffer(buf, n, "hello", true, false, 0), 0);
    EXPECT_EQ(FindInTextBuffer(buf, n, "hello", true, true, 0), 12);
    EXPECT_EQ(FindInTextBuffer(buf, n, "HELLO", true, false, 1), 12);
    EXPECT_EQ(FindInTextBuffer(buf, n, "hello", false, false, 12), 0); // from start - 2 down
    EXPECT_EQ(FindInTextBuffer(buf, n, "xyz", true, false, 0), -1);
    EXPECT_EQ(FindInTextBuffer(buf, n, "", true, false, 0), -1);
    EXPECT_EQ(FindInTextBuffer(nullptr, 0, "a", true, false, 0), -1);
    EXPECT_EQ(FindInTextBuffer(buf, n, "lo", false, false, 100), 15); // clipped to the last fit
    // Only ASCII letters change case.
    const std::string accented = platform::toCp1252(QString::fromUtf8("caf\u00e9"));
    // In code page 1252 each of the four letters is one byte, hence the length 4. The accented
    // letter differs between the two strings and is not folded, so nothing matches.
    EXPECT_EQ(FindInTextBuffer(accented.data(), 4, platform::toCp1252(QString::fromUtf8("CAF\u00c9")), true, false, 0),
              -1);

    QPlainTextEdit memo;
    memo.setPlainText("first\nsecond pattern\nthird");
    EXPECT_EQ(FindInControlText(&memo, "first", 0, true, true), 0);
    EXPECT_EQ(FindInControlText(&memo, "second", 0, true, true), 6);
    QLineEdit empty;
    EXPECT_EQ(FindInControlText(&empty, "a", 0, true, true), -1);
    // Offset 6 is the first character of the second line, and the answer 2 counts lines from 1.
    EXPECT_EQ(EditLineFromChar(&memo, 6), 2);
    EXPECT_EQ(EditLineStart(&memo, 2), 21);
}

TEST_F(EditControlsTest, FilterKeepsAllowedCharactersAndLeavesCleanTextAlone)
{
    QLineEdit edit;
    edit.setText("12a3");
    edit.setCursorPosition(1);
    FilterControlText(&edit, "0123456789");
    EXPECT_EQ(edit.text(), "123");
    // Removing the "a" moves the cursor to the end of the text. The second call finds nothing to
    // remove and leaves the cursor at 1, so typing in the middle of valid text is not disturbed.
    EXPECT_EQ(edit.cursorPosition(), 3);
    edit.setCursorPosition(1);
    FilterControlText(&edit, "0123456789");
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST_F(EditControlsTest, PasteTakesPlainTextInTheControlsOwnFont)
{
    auto *mime = new QMimeData;
    mime->setHtml("<b><font color=red>Bold red</font></b>");
    mime->setText("Bold red");
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(mime);
    QTextEdit rich;
    rich.setFont(QFont("Liberation Sans", 11));
    DoEditCommand(kPasteCmd, &rich);
    EXPECT_EQ(rich.toPlainText(), "Bold red");
    QTextCursor c(rich.document());
    c.setPosition(2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::black));
    // Pasting also leaves the clipboard itself without its HTML form.
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(EditControlsTest, EditCommandsCommitAndKeepTheUndoCaption)
{
    QString caption = "Undo";
    int commits = 0;
    int drops = 0;
    DialogServices &s = DialogHooks;
    // These functions refer to locals of this test, so they must not be called after it; TearDown
    // replaces the hooks.
    s.commitLastCommand.Replace([&] { ++commits; });
    s.dropPrivateClipboard.Replace([&] { ++drops; });
    s.undoCaption.Replace([&] { return caption; });
    s.setUndoCaption.Replace([&](const QString &c) { caption = c; });
    QTextEdit shown;
    s.clipboardWindowEdit.Replace([&] { return &shown; });

    QLineEdit edit;
    edit.setText("abc");
    edit.selectAll();
    DoEditCommand(kCopyCmd, &edit);
    EXPECT_EQ(shown.toPlainText(), "abc");
    EXPECT_TRUE(shown.isReadOnly());
    edit.insert("x");
    DoEditCommand(kUndoCmd, &edit);
    EXPECT_EQ(caption, "Redo");
    DoEditCommand(kUndoCmd, &edit);
    EXPECT_EQ(caption, "Undo");
    // This third undo turns the caption to "Redo" again, so that the next check shows another
    // command putting it back to "Undo".
    DoEditCommand(kUndoCmd, &edit);
    DoEditCommand(kSelectAllCmd, &edit);
    EXPECT_EQ(caption, "Undo");
    // One commit for each of the five commands so far: copy, three undos and select all. Only one
    // of them dropped the private clipboard.
    EXPECT_EQ(commits, 5);
    EXPECT_EQ(drops, 1);
    // Clear removes the selection, which is the whole text because of the select all before it.
    DoEditCommand(kClearCmd, &edit);
    EXPECT_EQ(edit.text(), "");
}

TEST_F(EditControlsTest, RichEditTabsAndFontKeepTheSelection)
{
    QTextEdit rich;
    rich.setPlainText("a\tb\nc");
    QTextCursor c = rich.textCursor();
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    rich.setTextCursor(c);
    ReapplyRichEditTabs(&rich);
    EXPECT_EQ(rich.textCursor().selectionStart(), 1);
    EXPECT_EQ(rich.textCursor().selectionEnd(), 3);
    EXPECT_EQ(rich.document()->firstBlock().blockFormat().tabPositions().size(), 15);
    // The 40-character font name is cut to 31, and the selection survives the font change.
    SetRichEditFont(&rich, 14, std::string(40, 'F'));
    EXPECT_EQ(rich.font().family().size(), 31);
    EXPECT_EQ(rich.font().pointSize(), 14);
    EXPECT_EQ(rich.textCursor().selectionStart(), 1);

    RuntimeDialogOptions().present = false;
    QTextEdit other;
    other.setPlainText("x");
    SetRichEditTabs(&other);
    EXPECT_TRUE(other.document()->firstBlock().blockFormat().tabPositions().isEmpty());
}

TEST_F(EditControlsTest, DraggedListItemMovesToTheSelectedLine)
{
    struct Case {
        int dragged, selected;
        QStringList expected;
    } cases[] = {
        {3, 1, {"a", "d", "b", "c", "e"}},
        {0, 2, {"b", "c", "a", "d", "e"}},
        {2, 2, {"a", "b", "c", "d", "e"}},
    };
    for (Case &c : cases) {
        QListWidget list;
        list.addItems({"a", "b", "c", "d", "e"});
        list.setCurrentRow(c.selected);
        int dragged = c.dragged;
        // The selected row is where the item ends up after it has been taken out: dragging row 0
        // to row 2 gives b, c, a. The index is passed by reference and comes back as -1, even when
        // nothing moved, so the drag is over.
        MoveListBoxItem(&list, dragged);
        QStringList got;
        for (int i = 0; i < list.count(); ++i)
            got << list.item(i)->text();
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(dragged, -1);
    }
}

} // namespace
