// The Project Scrapbook window driven as a user drives it, with its dialogs answered in code.
#include "platform/FilePath.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolWindowServices.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "scripting/scrapbook/ProjectScrapbook.h"
#include "scripting/scrapbook/TPictureParmsDlg.h"
#include "scripting/scrapbook/TPictureWindow.h"
#include "scripting/scrapbook/TScrapbookAppDlg.h"
#include "support/LaunchTargets.h"
#include "support/ProgramStarts.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scrapbookwindowtest {

// Drives the scrapbook window through its button handlers and checks the scrapbook file it leaves
// on disk, the questions it raises and the programs it would start. SetUp replaces the window's
// dialog, confirmation and start hooks with lambdas that use the fixture's fields, so a test
// steers the window by changing answer, parameters or confirm before a click. The message box
// handler and the project folder are global and are restored in TearDown. The usual course is to
// write a scrapbook, show the window, select an item by its stored title, click, and read the file
// again through contents.
class ScrapbookWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        savedProject = ProjectFolderPath;
        ProjectFolderPath = platform::FilePath::fromQString(project.path());
        ResetMessageGlobals();
        // The handler is global, so boxes raised by windows that a test creates itself are
        // recorded here as well. It reads answer when a box comes up, which lets a test change the
        // reply between clicks.
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return answer;
        });
        // The call goes through the parameters member and not a copy of it, so a test may assign a
        // new function after SetUp has run.
        window.RunParameters = [this](TPictureParmsDlg &dialog) { return parameters(dialog); };
        window.ConfirmProgram = [this](const QString &program, const QString &) {
            asked << program;
            return confirm;
        };
        // No process is started. Program and file are joined by a space into one string, and true
        // is returned as for a start that worked.
        window.StartProgram = [this](const QString &program, const QString &file) {
            started << program + QLatin1Char(' ') + file;
            return true;
        };
    }
    void TearDown() override
    {
        // The window is put away while the recording handler and the temporary project are still
        // in force; the globals are given back after that.
        window.hide();
        SetMessageBoxHandler(previousBoxes);
        ResetMessageGlobals();
        ProjectFolderPath = savedProject;
    }

    // Reads the file afresh on each call, so a test sees what was saved and not what the window
    // holds in memory.
    ScrapbookContents contents()
    {
        ScrapbookContents read;
        std::string error;
        EXPECT_TRUE(ReadScrapbookFile(ScrapbookFileName(ProjectFolderPath), read, error)) << error;
        return read;
    }
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        for (const ScrapbookItem &item : contents().Items)
            out.push_back(item.Title);
        return out;
    }
    void write(const ScrapbookContents &c) { ASSERT_TRUE(WriteScrapbookFile(ScrapbookFileName(ProjectFolderPath), c)); }

    QTemporaryDir project;
    platform::FilePath savedProject;
    MessageBoxHandler previousBoxes;
    std::vector<BoxRequest> boxes;
    BoxAnswer answer = BoxAnswer::Yes;
    // Returning false stands for a cancelled dialog, so adding or editing changes nothing until a
    // test assigns another function.
    std::function<bool(TPictureParmsDlg &)> parameters = [](TPictureParmsDlg &) { return false; };
    bool confirm = true;
    QStringList asked, started;
    // Declared last and therefore destroyed first, while the members its hooks refer to still
    // exist.
    TPictureWindow window;
};

TEST_F(ScrapbookWindow, ShowingItForANewProjectMakesAnEmptyScrapbook)
{
    window.show();
    // Nothing was written beforehand, so a readable file proves that show created it, with the
    // default application list of a fresh ScrapbookContents.
    const ScrapbookContents made = contents();
    EXPECT_TRUE(made.Items.empty());
    EXPECT_EQ(made.Applications, ScrapbookContents{}.Applications);
    EXPECT_TRUE(QFile::exists(window.PictureFile().toQString()));
    EXPECT_FALSE(window.EditBtn->isEnabled());
    // Closing only puts the window away: the menu command shows it again.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ScrapbookWindow, AddingIsWrittenOnlyAfterOkAndKeepsTheSelectionsIndentation)
{
    ScrapbookContents start;
    start.Items.push_back({"A", "Note", "", "", "", "", ""});
    start.Items.push_back({"    B", "Note", "", "", "", "", ""});
    start.Items.push_back({"C", "Note", "", "", "", "", ""});
    write(start);
    window.show();
    window.SelectTitle("    B");

    window.AddBtnClick(); // cancelled
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "    B", "C"}));

    // The first accept raises the one message box counted below and leaves the dialog open; the
    // second, with a usable title, closes it. The result is handed back so that the window sees OK
    // only if the dialog really accepted.
    parameters = [](TPictureParmsDlg &dialog) {
        dialog.TitleEdit->setText(QStringLiteral("Untitled"));
        dialog.accept(); // refused: the dialog stays open
        dialog.TitleEdit->setText(QStringLiteral("Notes"));
        dialog.CommentsMemo->setPlainText(QStringLiteral("one\ntwo"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    window.AddBtnClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("unique name"), std::string::npos);
    // The new item goes directly below the selection and takes over its four leading spaces, so
    // "Notes" is stored as "    Notes" at index 2. The line feed in the memo is saved as a
    // carriage return and line feed.
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "    B", "    Notes", "C"}));
    EXPECT_EQ(contents().Items[2].Comments, "one\r\ntwo");
    EXPECT_EQ(window.SelectedTitle(), "    Notes");
}

// A note titled and written in Cyrillic, CJK and emoji keeps every letter: in the list at once,
// in the file, and when the scrapbook is read again and the note edited once more.
TEST_F(ScrapbookWindow, LettersBeyondTheCodePageAreKeptInTitlesAndComments)
{
    const QString title = QString::fromUtf8("\u041a\u0438\u0457\u0432");
    const QString comments = QString::fromUtf8(
        "\u041f\u0440\u0438\u0432\u0435\u0442 \u4f60\u597d\n\U0001F600 Gr\u00f6\u00dfe");
    window.show();
    parameters = [&](TPictureParmsDlg &dialog) {
        dialog.TitleEdit->setText(title);
        dialog.CommentsMemo->setPlainText(comments);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    window.AddBtnClick();
    ASSERT_EQ(window.ListBox->count(), 1);
    EXPECT_EQ(window.ListBox->item(0)->text(), title);
    const ScrapbookContents saved = contents();
    ASSERT_EQ(saved.Items.size(), 1u);
    // Letters outside the code page are stored as decimal character references: U+041A is 1050 in
    // decimal, which gives the first one.
    EXPECT_EQ(saved.Items[0].Title, "&#1050;&#1080;&#1111;&#1074;");
    // The text typed in has no question mark, so one found here would be a substitute for a lost
    // letter.
    EXPECT_EQ(saved.Items[0].Comments.find('?'), std::string::npos) << saved.Items[0].Comments;

    // Edited again: the dialog shows the letters, and OK without a change keeps them.
    QString shownTitle, shownComments;
    parameters = [&](TPictureParmsDlg &dialog) {
        shownTitle = dialog.TitleEdit->text();
        shownComments = dialog.CommentsMemo->toPlainText();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    // Selecting goes by the stored title with its references, although the list and the dialog
    // show the letters themselves.
    window.SelectTitle(saved.Items[0].Title);
    window.EditBtnClick();
    EXPECT_EQ(shownTitle, title);
    EXPECT_EQ(shownComments, comments);
    EXPECT_EQ(contents().Items[0].Comments, saved.Items[0].Comments);
    EXPECT_EQ(contents().Items[0].Title, saved.Items[0].Title);
}

TEST_F(ScrapbookWindow, TheCommentsMenuOffersWhatApplies)
{
    ScrapbookContents start;
    start.Items.push_back({"A", "Note", "words", "", "", "", ""});
    TPictureParmsDlg dialog(start, 0, start.Items[0]);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The caller owns the menu. Its enabled states belong to the moment it was made, so a new one
    // is built after the selection changes.
    std::unique_ptr<QMenu> menu(dialog.MakeCommentsMenu());
    std::vector<std::pair<std::string, bool>> actions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            actions.emplace_back(action->text().toStdString(), action->isEnabled());
    // Nothing has been edited or selected yet, so Undo, Cut and Copy are off. Paste is on because
    // the clipboard was given text, and Select All because the comment holds words.
    const std::vector<std::pair<std::string, bool>> expected{{"Undo", false},      {"Cut", false},
                                                             {"Copy", false},      {"Paste", true},
                                                             {"Select All", true}, {"Paste Template", true}};
    EXPECT_EQ(actions, expected);
    dialog.CommentsMemo->selectAll();
    menu.reset(dialog.MakeCommentsMenu());
    EXPECT_TRUE(menu->actions()[1]->isEnabled()) << "Cut with text selected";
    EXPECT_TRUE(menu->actions()[2]->isEnabled()) << "Copy with text selected";
}

TEST_F(ScrapbookWindow, ArrowsIndentAndReorderAndAVanishedItemIsReported)
{
    ScrapbookContents start;
    start.Items.push_back({"A", "Note", "", "", "", "", ""});
    start.Items.push_back({"B", "Note", "", "", "", "", ""});
    write(start);
    window.show();
    window.SelectTitle("B");
    // Indenting puts four spaces in front of the title itself, so from here on the item is known
    // as "    B" and keeps its spaces when it is moved.
    window.IndentBtnClick(true);
    EXPECT_EQ(window.SelectedTitle(), "    B");
    EXPECT_TRUE(window.LeftBtn->isEnabled());
    window.MoveBtnClick(-1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"    B", "A"}));
    EXPECT_FALSE(window.UpBtn->isEnabled());

    // Another user removes the item meanwhile.
    ScrapbookContents other = contents();
    // After the move the first entry is "    B", the one selected in the window. The window still
    // lists it and finds out when Edit is clicked, then reports the loss and drops the selection.
    other.Items.erase(other.Items.begin());
    write(other);
    window.EditBtnClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("removed by another user"), std::string::npos);
    EXPECT_EQ(window.SelectedTitle(), "");
}

TEST_F(ScrapbookWindow, DoubleClicksStartTheItemsApplicationAfterAskingOnce)
{
    QFile photo(QDir(project.path()).filePath("photo.bmp"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    // The file stays empty: the start needs its path, not a readable picture.
    photo.close();
    ScrapbookContents start;
    start.Items.push_back({"Photo", "Bitmap", "", "", "photo.bmp", "", ""});
    start.Items.push_back({"Text", "Viewer", "", "", "photo.bmp", "", ""});
    start.Items.push_back({"Words", "Note", "", "", "", "", ""});
    // An application is found by matching its name to the item's type, so "Photo" of type "Bitmap"
    // reaches this entry, while the types of the other two items lead to no start.
    start.Applications[4] = {"Bitmap", "*.bmp", "", "", "/usr/bin/painter"};
    write(start);
    window.show();
    for (const char *title : {"Words", "Text"}) {
        window.SelectTitle(title);
        window.ImageDblClick();
    }
    EXPECT_TRUE(started.isEmpty()) << "no application of that name: nothing starts";
    window.SelectTitle("Photo");
    window.ImageDblClick();
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral("/usr/bin/painter "))) << started[0].toStdString();
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("/photo.bmp")));
    EXPECT_EQ(asked.size(), 1);
    // Turning the reply to no must stop the next start, so the earlier yes may not carry over.
    confirm = false;
    window.ImageDblClick();
    EXPECT_EQ(started.size(), 1) << "a refused program does not start";
}

// The viewer the scrapbook names is approved, but what an item hands it is judged too: a launcher
// or program (the viewer may be the desktop's opener) is asked about, named, with No the default.
TEST_F(ScrapbookWindow, AnItemThatIsALauncherOrProgramIsAskedAboutBeforeItsViewerGetsIt)
{
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(project.path());
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(targets.empty());
    ScrapbookContents start;
    for (const launchtargets::LaunchTarget &target : targets)
        start.Items.push_back({target.name.toStdString(), "Viewer", "", "",
                               QDir(project.path()).filePath(target.name).toStdString(), "", ""});
    start.Applications[0] = {"Viewer", "*.*", "", "", "/bin/sh"};
    write(start);
    TPictureWindow real; // its own starter: the start goes to the recording gate
    // Approving the viewer here leaves the question about the item itself as the one box to be
    // counted.
    real.ConfirmProgram = [](const QString &, const QString &) { return true; };
    real.show();
    for (const launchtargets::LaunchTarget &target : targets) {
        SCOPED_TRACE(target.name.toStdString());
        for (const BoxAnswer given : {BoxAnswer::No, BoxAnswer::Yes}) {
            // Made anew for each answer, so a start recorded under one reply is not counted under
            // the next.
            qvtest::RecordedProgramStarts starts;
            boxes.clear();
            answer = given;
            real.SelectTitle(target.name.toStdString());
            real.ImageDblClick();
            if (target.document) {
                EXPECT_TRUE(boxes.empty());
            } else {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_TRUE(boxes[0].noByDefault);
                EXPECT_NE(boxes[0].utf8Text.find(target.name.trimmed().toStdString()), std::string::npos);
                EXPECT_NE(boxes[0].utf8Text.find("/bin/sh"), std::string::npos) << boxes[0].utf8Text;
            }
            // A document goes to the viewer under either answer and raises no box. A launcher or
            // program raises one box, then gives 0 starts on No and 1 on Yes.
            const bool goes = target.document || given == BoxAnswer::Yes;
            ASSERT_EQ(starts.starts().size(), goes ? 1u : 0u);
            if (goes) {
                EXPECT_TRUE(starts.starts()[0].arguments.value(0).endsWith(target.name));
            }
        }
    }
    real.hide();
}

TEST_F(ScrapbookWindow, TheStartQuestionNamesTheProgramAndTheFileAndAnswersYesOrNo)
{
    // The window's own question, as the program asks it.
    TPictureWindow asking;
    // This window keeps the ConfirmProgram it was constructed with, so the calls below run the
    // real question, and the fixture's handler supplies the No.
    answer = BoxAnswer::No;
    const QString program = QStringLiteral("/usr/bin/painter");
    const QString file = QDir(project.path()).filePath(QStringLiteral("photo.bmp"));
    EXPECT_FALSE(asking.ConfirmProgram(program, file));
    ASSERT_EQ(boxes.size(), 1u);
    const BoxRequest &question = boxes[0];
    EXPECT_EQ(question.kind, BoxKind::YesNo);
    EXPECT_TRUE(question.noByDefault);
    const QString shown = QString::fromStdString(question.utf8Text);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("START PROGRAM\n\n"))) << question.utf8Text;
    EXPECT_TRUE(shown.contains(program)) << question.utf8Text;
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file))) << question.utf8Text;
    // No keeps nothing: the next start asks again.
    EXPECT_FALSE(asking.ConfirmProgram(program, file));
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ScrapbookWindow, RenamingAnApplicationRetypesItsItems)
{
    ScrapbookContents start;
    start.Items.push_back({"Doc", "Viewer", "", "", "a.txt", "", ""});
    start.Applications[0] = {"Viewer", "*.txt", "", "C:\\view.exe", ""};
    write(start);
    window.show();
    // Returning true stands for OK in the applications dialog. Items refer to an application by
    // name, so renaming "Viewer" to "Reader" has to rewrite the type of "Doc" too, or the item
    // would no longer find its program.
    window.RunApplications = [](TScrapbookAppDlg &dialog) {
        dialog.NameEdits[0]->setText(QStringLiteral("Reader"));
        return true;
    };
    window.AppsBtnClick();
    const ScrapbookContents now = contents();
    EXPECT_EQ(now.Items[0].ItemType, "Reader");
    EXPECT_EQ(now.Applications[0].Name, "Reader");
    EXPECT_EQ(now.Applications[0].WindowsPath, "C:\\view.exe") << "another platform's path is kept";
    window.RunApplications = [](TScrapbookAppDlg &dialog) {
        // An application without a name cannot be referred to, so the items that used it fall back
        // to "Note".
        dialog.NameEdits[0]->clear();
        return true;
    };
    window.AppsBtnClick();
    EXPECT_EQ(contents().Items[0].ItemType, "Note");
}

TEST_F(ScrapbookWindow, SmallPicturesStandCentred)
{
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QDir(project.path()).filePath("small.bmp"), "BMP"));
    ScrapbookContents start;
    start.Items.push_back({"Small", "Bitmap", "", "", "small.bmp", "", ""});
    write(start);
    window.resize(900, 600);
    window.show();
    window.SelectTitle("Small");
    const QImage &shown = window.ShownPicture();
    // A width above 20 shows that the picture was laid on a larger canvas. Red in the middle and
    // white in the corner then show where it stands.
    ASSERT_GT(shown.width(), 20);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));
}

// Copy puts the shown picture on the clipboard and the clipboard window shows it at once.
TEST_F(ScrapbookWindow, CopyShowsThePictureInTheClipboardWindow)
{
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(QDir(project.path()).filePath("blue.bmp"), "BMP"));
    ScrapbookContents start;
    start.Items.push_back({"Blue", "Bitmap", "", "", "blue.bmp", "", ""});
    write(start);
    auto *clipboardWindow = new TClipboardForm;
    ClipboardWindow = clipboardWindow;
    // Text goes on the clipboard first, so a picture found later can only have come from the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    clipboardWindow->TakeSystemClipboard();
    window.show();
    window.SelectTitle("Blue");
    window.ClipboardBtnClick();
    EXPECT_TRUE(boxes.empty());
    const QPixmap shown = clipboardWindow->Image->pixmap();
    ASSERT_FALSE(shown.isNull());
    // The copy is the whole canvas as shown, not the 30 by 20 source, which is why the blue is
    // looked up at the centre.
    EXPECT_EQ(shown.size(), window.ShownPicture().size());
    EXPECT_EQ(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    // The global is cleared before the delete so that nothing can reach the destroyed window
    // through it.
    ClipboardWindow = nullptr;
    delete clipboardWindow;
}

} // namespace scrapbookwindowtest
