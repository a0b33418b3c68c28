/*
 * Drives the guides dialog, the welcome window and the about box over a temporary program folder,
 * and checks what they store in AppOptions and what they hand to the desktop. The fixture points
 * the program path into that folder and replaces the shell opener with one that records its
 * target, so a test reads opened instead of watching a real viewer start. Message boxes are
 * captured by a BoxRecorder where a test expects them. The options, the program path, the opener
 * and the file dialog handler live outside the fixture, so what a test changes must not reach the
 * next one.
 */
#include "AppTestSupport.h"

#include "app/options/AppOptions.h"
#include "app/dialogs/ShellDialogs.h"
#include "app/core/ProjectWindowPlaces.h"
#include "runtime/ModalHelper.h"
#include "app/dialogs/TAboutDlg.h"
#include "app/core/TPDFGuidesDlg.h"
#include "app/dialogs/TWelcomeForm.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"

#include <QUrl>
#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cstdlib>

namespace {

class GuidesTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Dropped and created anew before the factory defaults go in, so that no guide list from
        // an earlier test is carried over.
        AppOptions.reset();
        CreateAppOptions();
        SetFactoryDefaults();
        // The program file itself is not created. Only its folder counts, since stored paths write
        // the app folder as %%ApplicationFolder.
        SetProgramFilePath(dir.filePath("app/Quorvane"));
        QDir().mkpath(dir.filePath("app/Documents And Guides"));
        // Cleared so that the dialog has to work out the folder itself; the list test checks the
        // value it fills in.
        AppOptions->DocumentsAndGuidesFolder.clear();
        // Returning true reports a successful open, so no warning is due. The lambda writes to
        // this fixture, which is why TearDown has to take it out again.
        platform::setShellOpener([this](const QString &target) {
            opened << target;
            return true;
        });
    }
    void TearDown() override
    {
        platform::setShellOpener(nullptr);
        SetProgramFilePath(QString());
        FrameFixture::TearDown();
    }
    // Creates an empty file below the temporary folder. The parent folder must exist, because
    // QFile::open makes no directories. A failed ASSERT_TRUE leaves only this helper; the calling
    // test runs on with the failure recorded.
    void touch(const QString &relative)
    {
        QFile f(dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QStringList opened;
};

} // namespace

TEST_F(GuidesTest, AddThroughThePickerAddsOnlyAChosenFile)
{
    touch("chosen.txt");
    const platform::FilePath savedProject = ProjectFolderPath;
    ProjectFolderPath = platform::FilePath::fromQString(dir.filePath("project"));
    QDir().mkpath(dir.filePath("project"));
    const ShiftQuery savedShift = SetShiftQuery([] { return true; }); // the picker starts in the project
    QStringList answer;
    // The handler reads answer by reference: while the list is empty it acts as a cancelled
    // picker, and once a path is put in it acts as a choice. It must be removed before answer goes
    // out of scope.
    SetFileDialogHandler([&answer](const FileDialogRequest &) { return answer; });
    {
        TPDFGuidesDlg dlg;
        // Taken as the starting point, so the checks below hold whatever the dialog lists at
        // first.
        const int listed = dlg.GuideListBox->count();
        const std::string guides = AppOptions->GuideDocuments;

        EXPECT_FALSE(dlg.AddBtnClick()); // cancelled
        EXPECT_EQ(dlg.GuideListBox->count(), listed);
        EXPECT_EQ(AppOptions->GuideDocuments, guides);

        answer = {dir.filePath("chosen.txt")};
        EXPECT_TRUE(dlg.AddBtnClick());
        EXPECT_EQ(dlg.GuideListBox->count(), listed + 1);
    }
    SetFileDialogHandler(nullptr);
    SetShiftQuery(savedShift);
    ProjectFolderPath = savedProject;
}

TEST_F(GuidesTest, ListKeepsExistingDocumentsAndAddsTheFolder)
{
    apptest::BoxRecorder boxes;
    touch("app/Documents And Guides/User Guide.pdf");
    touch("elsewhere.txt");
    touch("gone.txt");
    AppOptions->GuideDocuments = platform::toCp1252(dir.filePath("gone.txt"));
    // The entry stays in the options while its file is gone, so the dialog has to drop it when it
    // builds the list. The one row counted below is User Guide.pdf from the folder.
    QFile::remove(dir.filePath("gone.txt"));
    {
        TPDFGuidesDlg dlg;
        EXPECT_EQ(dlg.GuideListBox->count(), 1);
        // A document below the program folder is stored with the marker in place of the real path,
        // so the list does not depend on where the program folder lies.
        EXPECT_EQ(AppOptions->GuideDocuments, "%%ApplicationFolder\\Documents And Guides\\User Guide.pdf");
        EXPECT_EQ(AppOptions->DocumentsAndGuidesFolder, "%%ApplicationFolder\\Documents And Guides");

        EXPECT_TRUE(dlg.AddBtnClick(platform::FilePath::fromQString(dir.filePath("elsewhere.txt"))));
        // The same path in capitals counts as listed already, so it is refused and adds no row.
        EXPECT_FALSE(dlg.AddBtnClick(platform::FilePath::fromQString(dir.filePath("ELSEWHERE.TXT"))));
        // Notes.txt does not exist, yet it is accepted: a file is checked for existence when a
        // list is built, not when it is added by path. The second dialog at the end relies on
        // this.
        EXPECT_TRUE(dlg.AddBtnClick(platform::FilePath::fromQString(dir.filePath("app/Notes.txt"))));
        EXPECT_EQ(dlg.GuideListBox->count(), 3);
        // The mark $|~ stands between two entries of the stored string.
        EXPECT_NE(AppOptions->GuideDocuments.find("$|~%%ApplicationFolder/Notes.txt"), std::string::npos);

        // Removing a document of the folder explains that it comes back.
        dlg.GuideListBox->setCurrentRow(0);
        // Row 0 is User Guide.pdf. It leaves the list now, but its file is still in the folder,
        // from which the next dialog adds it again.
        dlg.RemoveBtnClick();
        EXPECT_EQ(dlg.GuideListBox->count(), 2);
        ASSERT_EQ(boxes.seen.size(), 2u); // the question, then the explanation
        EXPECT_NE(boxes.seen[1].text.find("automatically added"), std::string::npos);

        // The rows left are elsewhere.txt and Notes.txt, so row 0 has become elsewhere.txt.
        dlg.GuideListBox->setCurrentRow(0);
        dlg.GuideListBoxDblClick();
        EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(dir.filePath("elsewhere.txt")).toString()});
    }
    // Built after the first dialog is destroyed, so it starts from the options that dialog left
    // behind.
    TPDFGuidesDlg next;
    EXPECT_EQ(next.GuideListBox->count(), 2); // the folder's guide is back; the missing Notes.txt dropped
}

TEST_F(GuidesTest, WelcomeAndAboutOpenTheirTargets)
{
    AppOptions->ShowWelcomeScreen = true;
    TWelcomeForm welcome;
    EXPECT_TRUE(welcome.ShowWelcomeCheckBox->isChecked());
    // The click changes the option at once, while the window is still open.
    welcome.ShowWelcomeCheckBox->click();
    EXPECT_FALSE(AppOptions->ShowWelcomeScreen);
    // The guide is there: a missing one would be said, and never handed to the desktop.
    QDir().mkpath(dir.filePath("app/Documents and Guides"));
    // The folder here is spelt with a small "and", unlike the one SetUp makes. Where the file
    // system tells case apart these are two folders, and link 3 looks in this one.
    touch("app/Documents and Guides/Modeling Guide.pdf");
    welcome.OpenLink(3);
    // A file goes to the desktop as the file's address.
    EXPECT_EQ(opened,
              QStringList{QUrl::fromLocalFile(dir.filePath("app/Documents and Guides/Modeling Guide.pdf")).toString()});

    AppOptions->Name = "Ann";
    // The ampersand tests the encoding of the address: written bare, it would end the company
    // value after "A".
    AppOptions->Organization = "A&B";
    TAboutDlg about;
    EXPECT_EQ(about.ProductLabel->text(), "Quorvane 8.2");
    const QUrlQuery query(TAboutDlg::FeedbackAddress());
    EXPECT_EQ(query.queryItemValue("version"), "8.2");
    EXPECT_FALSE(query.queryItemValue("product", QUrl::FullyDecoded).contains("  "))
        << "no empty edition word: " << query.queryItemValue("product", QUrl::FullyDecoded).toStdString();
    EXPECT_TRUE(query.queryItemValue("product", QUrl::FullyDecoded).startsWith("Quorvane "));
    EXPECT_EQ(query.queryItemValue("user"), "Ann");
    // FullyDecoded is needed because the default form keeps an ampersand inside a value as %26.
    EXPECT_EQ(query.queryItemValue("company", QUrl::FullyDecoded), "A&B");
}

TEST_F(GuidesTest, WhatTheDesktopCannotOpenIsReported)
{
    // Still records the target but reports failure, so each press below must hand over one target
    // and raise one warning.
    platform::setShellOpener([this](const QString &target) {
        opened << target;
        return false;
    });
    apptest::BoxRecorder boxes;
    touch("guide.txt");
    AppOptions->GuideDocuments = platform::toCp1252(dir.filePath("guide.txt"));
    TWelcomeForm welcome;
    TAboutDlg about;
    TPDFGuidesDlg guides;
    // Shown so that the last check can tell whether a failed open closed the dialog.
    guides.show();
    // Pairs a label for failure messages with an action. The lambdas hold references to the
    // windows above, which therefore have to outlive the loop.
    const std::pair<const char *, std::function<void()>> presses[] = {
        {"welcome link", [&] { welcome.OpenLink(0); }},
        {"about home page", [&] { about.Label2Click(); }},
        {"about feedback", [&] { about.FeedbackBtnClick(); }},
        {"guide",
         [&] {
             guides.GuideListBox->setCurrentRow(0);
             guides.GuideListBoxDblClick();
         }},
        {"folder", [&] { ExploreFolder(platform::FilePath::fromQString(dir.path())); }},
    };
    for (const auto &[what, press] : presses) {
        boxes.seen.clear();
        opened.clear();
        press();
        ASSERT_EQ(opened.size(), 1) << what;
        ASSERT_EQ(boxes.seen.size(), 1u) << what;
        EXPECT_EQ(boxes.seen[0].kind, BoxKind::Warning) << what;
        // The message names the file (not its address) or the web address.
        const QUrl handed(opened[0]);
        const QString named = handed.isLocalFile() ? handed.toLocalFile() : opened[0];
        EXPECT_NE(boxes.seen[0].text.find(platform::toCp1252(named)), std::string::npos) << what;
    }
    // The guides stay listed for another try.
    EXPECT_TRUE(guides.isVisible());
}

TEST_F(GuidesTest, TheWelcomeWindowOpensInsideTheFrameAndGuidesHaveAMenuItem)
{
    frame->resize(1000, 800);
    frame->show();
    RegisterShellDialogs(*App);
    Hooks.ShowWelcomeWindow();
    auto *welcome = frame->findChild<TWelcomeForm *>();
    ASSERT_NE(welcome, nullptr);
    // The cast gives null for a top-level window, so it proves that the welcome form sits in an
    // MDI child.
    auto *sub = qobject_cast<QMdiSubWindow *>(FrameWindowOf(welcome));
    ASSERT_NE(sub, nullptr) << "a window inside the frame";
    const QRect area = frame->MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry()));
    // Two pixels of slack allow for rounding, as an odd and an even width have no common centre
    // pixel.
    EXPECT_LE(std::abs(sub->geometry().center().x() - area.center().x()), 2);
    Hooks.CloseWelcomeWindow();
    EXPECT_FALSE(welcome->isVisible());

    QAction *guides = frame->ItemByName("DocumentsAndGuidesCmd");
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guides->text(), "Documents and Guides...");
    bool shown = false;
    // Must be set before the trigger: a modal dialog keeps trigger() from returning until it is
    // closed, and this handler closes it.
    OnNextModal([&](QWidget *modal) {
        shown = qobject_cast<TPDFGuidesDlg *>(modal) != nullptr;
        modal->close();
    });
    frame->MenuClick();
    ASSERT_TRUE(guides->isEnabled());
    guides->trigger();
    EXPECT_TRUE(shown);
}

// An empty list says why it is empty and how to fill it; a listed document takes the note away.
TEST_F(GuidesTest, AnEmptyListSaysWhyAndHowToFillIt)
{
    apptest::BoxRecorder boxes;
    TPDFGuidesDlg dlg;
    // A child of a hidden window counts as invisible whatever its own state, so the note can be
    // judged only once the dialog is shown.
    dlg.show();
    EXPECT_EQ(dlg.GuideListBox->count(), 0);
    ASSERT_NE(dlg.EmptyListNote, nullptr);
    EXPECT_TRUE(dlg.EmptyListNote->isVisible());
    const QString note = dlg.EmptyListNote->text();
    // The note writes the folder with the platform's own separators, so the expected path is
    // converted too.
    EXPECT_TRUE(note.contains(QDir::toNativeSeparators(dir.filePath("app/Documents And Guides"))))
        << note.toStdString();
    EXPECT_TRUE(note.contains("Add")) << note.toStdString();
    touch("guide.pdf");
    EXPECT_TRUE(dlg.AddBtnClick(platform::FilePath::fromQString(dir.filePath("guide.pdf"))));
    EXPECT_FALSE(dlg.EmptyListNote->isVisible());
}
