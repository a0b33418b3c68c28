/*
 * Checks the list of script tags, the text a chosen line stands for, and the dialog that inserts
 * that text into a QTextEdit. TagInsertionFor turns a list line into the text and the distance the
 * caret moves back from its end. The dialog runs modally, so a test queues its handler with
 * OnNextModal before it calls ShowInsertTagDialog. The dialog's size and place live in shared
 * runtime options, which the dialog tests reset at their start and end.
 */
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include "ModalHelper.h"

#include <QListWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Gives the first line with this prefix, or -1. A caller that uses the result directly as an index
// relies on the prefix being in the list.
int rowOf(const QStringList &lines, const QString &start)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}

TEST(ScriptTagReferenceTest, ListHasItsSectionsBlanksAndTags)
{
    const QStringList lines = ScriptTagReferenceLines();
    ASSERT_EQ(lines.size(), 425);
    EXPECT_EQ(lines.front(), "---------- CONDITIONAL INCLUDES TAGS ----------");
    // A blank row holds one space and is not an empty string.
    EXPECT_EQ(lines.count(" "), 28);
    int headings = 0;
    int twoBlanks = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l.startsWith('-')) {
            ++headings;
            if (i > 0) {
                EXPECT_EQ(lines[i - 1], " ");
            }
        } else if (l != " ") { // a tag line
            EXPECT_TRUE(l.contains(" - ")) << l.toStdString();
            EXPECT_FALSE(l.section(' ', 0, 0).isEmpty());
            if (l.contains(" -  "))
                ++twoBlanks;
        }
    }
    // The counts fit together: the first line is a heading and each of the other 28 has a blank
    // above it, which accounts for all 28 blanks. That leaves 425 - 29 - 28 = 368 tag lines.
    EXPECT_EQ(headings, 29);
    EXPECT_EQ(twoBlanks, 34);
    EXPECT_EQ(lines.back().section(' ', 0, 0), "ObjectAtIDXML\"ID\"");
    EXPECT_EQ(lines[rowOf(lines, "TagXXX\"YYY\"")],
              "TagXXX\"YYY\" - Call user written procedure XXX with parameters YYY in file "
              "UserTags.dll in the script folder.");
}

TEST(ScriptTagReferenceTest, TagsThatWorkHereAreNotLabelledForAnotherPlatform)
{
    const QStringList lines = ScriptTagReferenceLines();
    for (const char *tag : {"NotePlay\"", "AudioPlay\"", "AudioRepeat\"", "VideoPlay\"", "HTMLShow\""}) {
        const int row = rowOf(lines, QString::fromLatin1(tag));
        ASSERT_GE(row, 0) << tag;
        EXPECT_FALSE(lines[row].contains(QStringLiteral("Mac Only"), Qt::CaseInsensitive)) << lines[row].toStdString();
    }
}

TEST(ScriptTagReferenceTest, ChosenLinesInsertTheirTags)
{
    // `back` counts a line break as one character although the text holds "\r\n". For the list
    // loop that is one break, then the 9 characters of "%%EndEach" and the other break: 11. For
    // the data set it is 2 + 21 = 23. Three dots split a line into an opening and a closing tag,
    // while two dots stay in the text. The "<!--" line gets no "%%", and headings and blanks
    // insert nothing.
    struct Case {
        const char *line;
        const char *text;
        int back;
    } cases[] = {
        {"ListCreate\"ListName\" - Create", "%%ListCreate\"ListName\"", 0},
        {"BeginEachList\"ListName\"...EndEach - Loop", "%%BeginEachList\"ListName\"\r\n\r\n%%EndEach", 11},
        {"CustomDataSet\"Name\"...CustomDataEnd\"Name\" - C", "%%CustomDataSet\"Name\"\r\n\r\n%%CustomDataEnd\"Name\"",
         23},
        {"<!--XXX--> - Replace", "<!--XXX-->", 0},
        {"BeginEachDocument\"Name\"..EndEach - Set", "%%BeginEachDocument\"Name\"..EndEach", 0},
        {"---------- ARRAY TAGS ----------", "", 0},
        {" ", "", 0},
    };
    for (const Case &c : cases) {
        const TagInsertion got = TagInsertionFor(c.line);
        EXPECT_EQ(got.text, c.text) << c.line;
        EXPECT_EQ(got.caretBack, c.back) << c.line;
    }
}

// This just queues the choice, so it has to be called before the dialog is shown. The size is set
// before accept because the tests expect to find 700 by 300 in the options afterwards.
void chooseRow(const QString &start)
{
    OnNextModal([start](QWidget *w) {
        auto *dlg = qobject_cast<TInsertTagDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        const QStringList lines = ScriptTagReferenceLines();
        dlg->TagListBox->setCurrentRow(rowOf(lines, start));
        dlg->resize(700, 300);
        dlg->accept();
    });
}

TEST(ScriptTagReferenceTest, DialogInsertsAtTheCaretAndRemembersItsPlace)
{
    ResetRuntimeDialogOptions();
    RuntimeDialogOptions().present = true;
    int stored = 0;
    DialogHooks.storeDialogOptions.Replace([&](const DialogOptions &) { ++stored; });
    QTextEdit editor;
    editor.setPlainText("ab");
    QTextCursor c = editor.textCursor();
    // The caret stands between the two letters, so the inserted text must leave both neighbours in
    // place.
    c.setPosition(1);
    editor.setTextCursor(c);

    chooseRow("BeginEachList");
    ShowInsertTagDialog(&editor);
    EXPECT_EQ(editor.toPlainText(), "a%%BeginEachList\"ListName\"\n\n%%EndEachb");
    // The opening tag has 2 + 13 + 10 = 25 characters. The editor holds each break as one
    // character, so the insertion ends at 1 + 36 = 37, and 11 back from there is 26.
    EXPECT_EQ(editor.textCursor().position(), 1 + 25); // the end of the opening tag
    EXPECT_EQ(RuntimeDialogOptions().ScriptInsertWidth, 700);
    EXPECT_EQ(RuntimeDialogOptions().ScriptInsertHeight, 300);
    EXPECT_EQ(stored, 1);

    // The width is cleared so that finding 700 again shows that accepting a heading stores the
    // size even though it inserts no text.
    RuntimeDialogOptions().ScriptInsertWidth = 0;
    chooseRow("---------- ARRAY");
    ShowInsertTagDialog(&editor);
    EXPECT_EQ(editor.toPlainText(), "a%%BeginEachList\"ListName\"\n\n%%EndEachb");
    EXPECT_EQ(RuntimeDialogOptions().ScriptInsertWidth, 700);

    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    // The value 5 is a marker: a rejected dialog must leave the stored width alone.
    RuntimeDialogOptions().ScriptInsertWidth = 5;
    ShowInsertTagDialog(&editor);
    EXPECT_EQ(RuntimeDialogOptions().ScriptInsertWidth, 5);
    ResetRuntimeDialogOptions();
}

TEST(ScriptTagReferenceTest, ReopeningAtTheRememberedPlaceDoesNotCreep)
{
    ResetRuntimeDialogOptions();
    DialogOptions &options = RuntimeDialogOptions();
    options.present = true;
    options.ScriptInsertHeight = 300;
    options.ScriptInsertWidth = 700;
    options.ScriptInsertTop = 120;
    options.ScriptInsertLeft = 100;
    QTextEdit editor;
    // The second opening starts from the place the first one stored, so a small shift on each
    // opening would show up here.
    for (int i = 0; i < 2; ++i) {
        OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
        ShowInsertTagDialog(&editor);
        EXPECT_EQ(options.ScriptInsertTop, 120) << "opening " << i + 1;
        EXPECT_EQ(options.ScriptInsertLeft, 100) << "opening " << i + 1;
        EXPECT_EQ(options.ScriptInsertWidth, 700) << "opening " << i + 1;
        EXPECT_EQ(options.ScriptInsertHeight, 300) << "opening " << i + 1;
    }
    ResetRuntimeDialogOptions();
}

} // namespace
