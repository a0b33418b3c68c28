/*
 * Runs the help program's message, About and font dialogs and its open-file chooser through the
 * functions that show them, and checks both the dialogs and the answers that come back. A dialog
 * call returns only once the dialog has ended, so a test first hands whenShown a callback, then
 * makes the call. The callback copies what it sees into locals of the test and ends the dialog by
 * a click, accept or reject. AppOptions and the file dialog handler are shared by the whole
 * program, so a test that changes one puts the old value back at its end.
 */
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TAboutDlg.h"
#include "help/dialogs/TMsgBoxDlg.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/TFontDlg.h"
#include "runtime/programs/DocumentPrograms.h"

#include "HelpTestDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace helpdialogstest {

using helptest::whenShown;

TEST(HelpDialogs, InformationWindowShowsUnicodeTextInItsMemo)
{
    const QString text = QStringLiteral(
        "FILE NOT FOUND.  Unable to locate file: /home/\u0142ukasz/\u20ac\u2026\u4e2d.tbnl");
    QString shown;
    QSize size;
    bool readOnly = false;
    whenShown<TMsgBoxDlg>([&](TMsgBoxDlg *dlg) {
        shown = dlg->Memo->toPlainText();
        size = dlg->size();
        readOnly = dlg->Memo->isReadOnly();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Information"));
        EXPECT_TRUE(dlg->OKBtn->isDefault());
        // The click ends the dialog and lets ShowHelpMessageBox below return, so whatever is to be
        // checked must be copied out before it.
        dlg->OKBtn->click();
    });
    BoxRequest request{BoxKind::Information, {}, "?", text.toStdString()};
    EXPECT_EQ(ShowHelpMessageBox(request), BoxAnswer::Ok);
    EXPECT_EQ(shown, text);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(size, QSize(474, 230));
}

TEST(HelpDialogs, ALongMessageIsReadWithoutScrolling)
{
    // The message a help document gets when the reader once refused its programs: paths and a
    // command line make it longer than the window's memo.
    const QString text = RefusedProgramText(
        QStringLiteral("/home/reader/Documents/Quorvane/Help Documents/Product Guide for Analysts.tbnl"),
        QStringLiteral("/usr/bin/xdg-open \"/home/reader/Documents/Quorvane/Help Documents/Reference Manual.pdf\""));
    // A scroll bar that has nothing to scroll has the maximum 0, so the start value of -1 makes
    // the check fail if the callback never ran.
    int scrollRange = -1;
    QRect memo, ok;
    QSize size;
    whenShown<TMsgBoxDlg>([&](TMsgBoxDlg *dlg) {
        // Pending layout and resize events have to run before the measuring, or the geometry could
        // be the one from before the window was fitted to its text.
        QApplication::processEvents();
        scrollRange = dlg->Memo->verticalScrollBar()->maximum();
        memo = dlg->Memo->geometry();
        ok = dlg->OKBtn->geometry();
        size = dlg->size();
        dlg->OKBtn->click();
    });
    BoxRequest request{BoxKind::Information, {}, "?", text.toStdString()};
    EXPECT_EQ(ShowHelpMessageBox(request), BoxAnswer::Ok);
    EXPECT_EQ(scrollRange, 0) << "the whole text is in view";
    EXPECT_EQ(size.width(), 474);
    // The window grows in height alone: 474 is also the width of the short message above, while
    // 230 is the height that message leaves unchanged.
    EXPECT_GT(size.height(), 230);
    EXPECT_GT(ok.top(), memo.bottom()) << "OK stays below the text";
    EXPECT_LE(ok.bottom(), size.height());
}

TEST(HelpDialogs, AboutBoxShowsWhatTheCallerPassesAndNoFeedback)
{
    // The loop overwrites the maker's address in the shared options. The checks in it are EXPECTs,
    // which carry on after a failure, so the line that restores this copy is still reached.
    const AppOptionsRecType saved = AppOptions;
    struct Case {
        std::string setting;
        QString opens; // empty: plain text
    };
    // Addresses with http or https become the link. Another scheme, a bare path, plain words or an
    // empty setting leave webAddress empty, and the label falls back to the maker's name.
    const std::vector<Case> cases = {
        {"", {}},
        {"https://example.org/tobrinel", QStringLiteral("https://example.org/tobrinel")},
        {"http://example.org/", QStringLiteral("http://example.org/")},
        {"file:///etc/passwd", {}},
        {"javascript:alert(1)", {}},
        {"/usr/bin/xterm", {}},
        {"not a url at all", {}},
    };
    for (const Case &c : cases) {
        AppOptions.MakerWebAddress = c.setting;
        TAboutDlg dlg(QStringLiteral("Tobrinel"), QStringLiteral("4.0.3"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(dlg.AppNameLabel->text(), QStringLiteral("Tobrinel 4.0.3"));
        // The dialog is never shown here, so isVisible would be false for every child; isHidden
        // tells that this button was itself hidden and will stay so when the box opens.
        EXPECT_TRUE(dlg.FeedbackBtn->isHidden());
        EXPECT_EQ(dlg.webAddress(), c.opens) << c.setting;
        if (c.opens.isEmpty()) {
            EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Brantock Software")) << c.setting;
            // The click handler is called just for the rows where nothing may open, and its false
            // answer says that it opened nothing.
            EXPECT_FALSE(dlg.Label2Click()) << "nothing to open for " << c.setting;
        } else {
            EXPECT_EQ(dlg.Label1->text(), c.opens);
        }
    }
    AppOptions = saved;
}

TEST(HelpDialogs, HelpMenuOpensTheAboutBoxWithTheProgramsVersion)
{
    THelpForm form;
    QAction *about = form.findChild<QAction *>(QStringLiteral("AboutItem"));
    ASSERT_NE(about, nullptr);
    QString name;
    QSize size;
    whenShown<TAboutDlg>([&](TAboutDlg *dlg) {
        name = dlg->AppNameLabel->text();
        size = dlg->size();
        EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize()) << "the box has a fixed size";
        dlg->OKBtn->click();
    });
    // The trigger returns after the callback has closed the box, so name and size are filled in by
    // the time they are compared.
    about->trigger();
    EXPECT_EQ(name, QStringLiteral("Tobrinel ") + QCoreApplication::applicationVersion());
    EXPECT_EQ(size, QSize(315, 254));
}

namespace helpdialogstest_font {
// Types into an edit as a user does: the selection is replaced key by key.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With everything selected the first key replaces the old text and later keys append, so "16"
    // typed over "12" passes through "1". An empty text sends no key and leaves the edit as it
    // was.
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}
} // namespace helpdialogstest_font

TEST(HelpDialogs, DefaultFontsOpensOnTheDocumentsFontAndTakesWhatIsTyped)
{
    // The document's font is drawn here through its stand-in; the dialog still opens on it.
    std::int16_t size = 12;
    QString name = QStringLiteral("Times New Roman");
    whenShown<TFontDlg>([](TFontDlg *dlg) {
        ASSERT_NE(dlg->FontListBox->currentItem(), nullptr);
        EXPECT_EQ(dlg->FontListBox->currentItem()->text(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(dlg->FontEdit->text(), QStringLiteral("Times New Roman"));
        ASSERT_NE(dlg->SizeListBox->currentItem(), nullptr);
        EXPECT_EQ(dlg->SizeListBox->currentItem()->text(), QStringLiteral("12"));
        dlg->accept();
    });
    // Size and name go in as the font to open on and come back as the choice, so accepting without
    // a change must return the same two values.
    EXPECT_TRUE(ChooseDefaultFont(size, name));
    EXPECT_EQ(name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(size, 12);

    // A listed name and a size typed into the edits are the answer, as a click on the lists is;
    // a size the list lacks is taken too, and a name the list lacks changes nothing.
    const struct {
        const char *typedName;
        const char *typedSize;
        const char *name;
        int size;
    } cases[] = {
        {"liberation serif", "16", "Liberation Serif", 16},
        {"Liberation Mono", "13", "Liberation Mono", 13},
        {"No Such Family", "x", "Times New Roman", 12},
    };
    // The first row shows that case does not matter in a typed name and that the answer takes the
    // list's spelling. In the last row neither the unknown family nor the "x", which is no number,
    // replaces the starting values.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typedName);
        // ChooseDefaultFont writes into these variables, so each row sets them anew; otherwise the
        // last row would start from Liberation Mono 13, left by the row before it.
        size = 12;
        name = QStringLiteral("Times New Roman");
        whenShown<TFontDlg>([&c](TFontDlg *dlg) {
            helpdialogstest_font::typeInto(dlg->FontEdit, QString::fromLatin1(c.typedName));
            helpdialogstest_font::typeInto(dlg->SizeEdit, QString::fromLatin1(c.typedSize));
            dlg->accept();
        });
        EXPECT_TRUE(ChooseDefaultFont(size, name));
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(size, c.size);
    }
}

TEST(HelpDialogs, DefaultFontsHandsBackTheChoiceOnlyOnOk)
{
    std::int16_t size = 10;
    QString name = QStringLiteral("Liberation Serif");
    whenShown<TFontDlg>([](TFontDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Default Fonts"));
        const auto mono = dlg->FontListBox->findItems(QStringLiteral("Liberation Mono"), Qt::MatchFixedString);
        ASSERT_FALSE(mono.isEmpty());
        // Emitting the signal by hand runs the dialog's click handling without needing a mouse
        // position or a laid-out list.
        emit dlg->FontListBox->itemClicked(mono.first());
        const auto fourteen = dlg->SizeListBox->findItems(QStringLiteral("14"), Qt::MatchExactly);
        ASSERT_FALSE(fourteen.isEmpty());
        emit dlg->SizeListBox->itemClicked(fourteen.first());
        dlg->accept();
    });
    EXPECT_TRUE(ChooseDefaultFont(size, name));
    EXPECT_EQ(name, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(size, 14);

    // The second round starts from the Liberation Mono 14 chosen above. It picks another row and
    // then rejects, so the pick must not reach the caller's variables.
    whenShown<TFontDlg>([](TFontDlg *dlg) {
        emit dlg->FontListBox->itemClicked(dlg->FontListBox->item(0));
        dlg->reject();
    });
    EXPECT_FALSE(ChooseDefaultFont(size, name));
    EXPECT_EQ(name, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(size, 14);
}

TEST(HelpDialogs, OpenChooserAnswersOrKeepsTheInitialText)
{
    FileDialogRequest asked;
    QStringList answer = {QStringLiteral("/data/\u0142\u00f3d\u017a.txt")};
    // The handler answers in place of a real file window. It holds answer by reference, so
    // clearing the list further down changes the next reply without a new handler.
    FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest &request) {
        asked = request;
        return answer;
    });
    EXPECT_EQ(ChooseOpenFile(QStringLiteral("/data"), QStringLiteral("Text|*.txt")), answer.first());
    EXPECT_EQ(asked.folder, QStringLiteral("/data"));
    EXPECT_EQ(asked.filter, QStringLiteral("Text|*.txt"));
    answer.clear();
    // An empty list means that the reader cancelled. The first argument serves as both the folder
    // to open in and the initial text, so "/data" comes back.
    EXPECT_EQ(ChooseOpenFile(QStringLiteral("/data"), QStringLiteral("Text|*.txt")), QStringLiteral("/data"))
        << "cancelled: the initial text";
    // The handler refers to locals of this test and must not outlive them.
    SetFileDialogHandler(previous);
}

TEST(HelpDialogs, FixedDialogKeepsItsDesignedSize)
{
    TMsgBoxDlg *dlg = nullptr;
    // CreateFixedDialog sets dlg through its parameter and also returns the dialog, which the
    // unique_ptr then owns and deletes.
    std::unique_ptr<TMsgBoxDlg> owner(CreateFixedDialog(dlg));
    EXPECT_EQ(dlg->minimumSize(), QSize(474, 230));
    EXPECT_EQ(dlg->maximumSize(), QSize(474, 230));
}

} // namespace helpdialogstest
