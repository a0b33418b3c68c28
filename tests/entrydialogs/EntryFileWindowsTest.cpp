/*
 * Tests the windows and choosers for an entry's files: specification and test windows in the main
 * frame, the dialogs that pick a code, specification, test or HTML file, and the notes dialog. The
 * windows are opened by command name through the frame, and several choosers are reached through
 * DictionaryCommandHooks, which the fixture fills by registering the parts. Modal dialogs are
 * driven by a step queued with later() before the blocking call. The choosers list the documents
 * open in the frame, so the order in which a test opens windows and creates dialogs decides what
 * it sees.
 */
#include "AppTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/CommandNumbers.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/core/TCodeDoc.h"
#include "app/options/AppOptions.h"
#include "app/services/CodeDocumentApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "entrydialogs/files/EntryFileChoosers.h"
#include "entrydialogs/files/EntryFilesParts.h"
#include "entrydialogs/files/TNotesDlg.h"
#include "entrydialogs/files/TextFileForms.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace entry_file_windows_test {

// Adds the entry file parts to the frame fixture. The options, the slots, the hooks and
// CreateCodeChoice are shared by the whole program, so they are reset or put back around each
// test.
class EntryFileWindows : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        // The frame fixture is set up first and taken down last, because the work in between uses
        // the frame.
        FrameFixture::SetUp();
        ResetDocumentSlots();
        AppOptions.reset();
        CreateAppOptions();
        InstallDocumentCommands();
        ResetDictionaryCommandHooks();
        RegisterEntryFilesParts();
        savedChoice = CreateCodeChoice;
    }
    void TearDown() override
    {
        // The windows are deleted, not closed: closing a changed document asks whether to save it.
        // They go before their window kinds are unregistered.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        for (auto kind : {DocumentWindowKind::Specification, DocumentWindowKind::Test})
            UnregisterDocumentWindowKind(kind);
        ResetDictionaryCommandHooks();
        ResetDocumentSlots();
        CreateCodeChoice = savedChoice;
        AppOptions.reset();
        FrameFixture::TearDown();
    }
    template <typename D>
    static void later(std::function<void(D &)> act)
    {
        // A zero timer fires once an event loop runs, which here is the loop of the dialog opened
        // next. The act is copied into the timer's function because later() has returned by then.
        // A modal dialog of another type, or none, fails the test.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
    }
    bool savedChoice = true;
};

TEST_F(EntryFileWindows, NewSpecificationAndTestFilesOpenInTheirOwnWindows)
{
    frame->NewChild("NewSpecCmd");
    auto *spec = qobject_cast<TSpecForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->Document()->itsFileType, "SPEC");
    EXPECT_TRUE(spec->findChild<QAction *>(QStringLiteral("PasteKeyCmd")));
    frame->NewChild("NewTestCmd");
    auto *test = qobject_cast<TTestForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(test);
    EXPECT_EQ(test->Document()->itsFileType, "TEST");
    EXPECT_TRUE(test->windowTitle().startsWith(QStringLiteral("TEST : ")));
}

TEST_F(EntryFileWindows, F3InASpecificationWindowSaysWhenTheTextIsNotThere)
{
    apptest::BoxRecorder boxes;
    frame->NewChild("NewSpecCmd");
    auto *spec = qobject_cast<TSpecForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(spec);
    spec->Memo->setPlainText(QStringLiteral("requirements"));
    EXPECT_GT(spec->Document()->fChangeCount, 0) << "typing marks the document changed";
    AppOptions->FindEdit = "absent";
    // The release alone starts the search; no press is sent. The text searched for comes from
    // AppOptions, so it is set just before.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(spec->Memo, &release);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().text, "Search string 'absent' not found.");

    // Closing asks to save; Cancel keeps the window and its text.
    boxes.answers.push_back(BoxAnswer::Cancel);
    // close() answers false because Cancel refuses it, so the pointer to the window can still be
    // used below.
    EXPECT_FALSE(spec->close());
    EXPECT_EQ(spec->Memo->toPlainText(), "requirements");
}

TEST_F(EntryFileWindows, CreateTestFileListsOpenTestDocumentsAndAnswersTheChoice)
{
    {
        // Built while no test document is open, to show the empty list; the block destroys it
        // before the window is created.
        TCreateTest empty;
        EXPECT_EQ(empty.DocumentListBox->count(), 0) << "no test document is open";
        empty.DocumentListBoxDblClick();
        EXPECT_EQ(empty.result(), 0) << "a double click on no line leaves the dialog open";
    }
    frame->NewChild("NewTestCmd");
    auto *testWindow = qobject_cast<TTestForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(testWindow);
    // The list shows just the last part of the path, and that part is also what the chooser
    // returns as FileName.
    testWindow->Document()->fFilename = platform::FilePath::fromFileSystem("/p/Check.Test");
    later<TCreateTest>([](TCreateTest &dialog) {
        ASSERT_EQ(dialog.DocumentListBox->count(), 1);
        EXPECT_EQ(dialog.DocumentListBox->item(0)->text(), "Check.Test");
        EXPECT_EQ(dialog.NameLabel->text(), "Entry: Order");
        dialog.DocumentListBox->setCurrentRow(0);
        // A double click on a chosen line answers OpenDocument without OK, while "New" and Cancel
        // below answer by their buttons.
        dialog.DocumentListBoxDblClick();
    });
    TDataDoc dictionary;
    const CreateFileAnswer chosen = DictionaryCommandHooks.CreateEntryFile(dictionary, DictionaryFileKind::Test,
                                                                           "Entry: Order");
    EXPECT_EQ(chosen.Action, CreateFileAnswer::Choice::OpenDocument);
    EXPECT_EQ(chosen.FileName, "Check.Test");

    later<TCreateTest>([](TCreateTest &dialog) { dialog.NewDocumentBtn->click(); });
    EXPECT_EQ(DictionaryCommandHooks.CreateEntryFile(dictionary, DictionaryFileKind::Test, "x").Action,
              CreateFileAnswer::Choice::NewDocument);
    later<TCreateTest>([](TCreateTest &dialog) { dialog.CancelBtn->click(); });
    EXPECT_EQ(DictionaryCommandHooks.CreateEntryFile(dictionary, DictionaryFileKind::Test, "x").Action,
              CreateFileAnswer::Choice::Cancel);
}

TEST_F(EntryFileWindows, CreateCodeFileRemembersTheKindWhileTheProgramRuns)
{
    // True stands for the code document and false for the browse document; TearDown restores the
    // value found before the test.
    CreateCodeChoice = true;
    // An open specification must not show up among the browse documents, but TCreateSpecification,
    // further down, has to list it.
    frame->NewChild("NewSpecCmd");
    {
        TCreateCode dialog;
        EXPECT_TRUE(dialog.CodeRadioButton->isChecked());
        dialog.BrowseRadioButton->click();
        EXPECT_EQ(dialog.DocumentListBox->count(), 0) << "only open browse documents";
    }
    // The click alone changed the shared choice: the dialog was destroyed without OK.
    EXPECT_FALSE(CreateCodeChoice);
    TCreateCode next;
    EXPECT_TRUE(next.BrowseRadioButton->isChecked()) << "the next dialog starts on Browse Document";
    TCreateSpecification spec;
    EXPECT_EQ(spec.DocumentListBox->count(), 1);
}

TEST_F(EntryFileWindows, SelectHTMLFileAnswersTheChosenLine)
{
    later<TAddHTMLForm>([](TAddHTMLForm &dialog) {
        dialog.DocumentListBox->setCurrentRow(1);
        dialog.SelectButton->click();
    });
    // The answer is the index counted from 0, so the second line gives 1; Cancel gives -1, which
    // cannot be mistaken for the first line.
    EXPECT_EQ(DictionaryCommandHooks.SelectHTMLFile("Entry: A", {"a.html", "b.htm"}), 1);
    later<TAddHTMLForm>([](TAddHTMLForm &dialog) { dialog.CancelButton->click(); });
    EXPECT_EQ(DictionaryCommandHooks.SelectHTMLFile("Entry: A", {"a.html"}), -1);
}

TEST_F(EntryFileWindows, NotesKeepTheirPlaceAndTextOnlyOnOK)
{
    NotesDialogRequest request;
    request.Caption = "Notes: Order";
    // The notes separate their lines by a carriage return, the memo by a line feed. The dialog
    // converts on the way in and, after OK, on the way back.
    request.Text = "first\rsecond";
    request.Top = 40;
    request.Left = 60;
    request.Height = 300;
    request.Width = 500;
    later<TNotesDlg>([](TNotesDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Notes: Order");
        EXPECT_EQ(dialog.Memo->toPlainText(), "first\nsecond");
        // QRect takes left, top, width and height, while the request names them in another order.
        EXPECT_EQ(dialog.geometry(), QRect(60, 40, 500, 300));
        dialog.Memo->setPlainText(QStringLiteral("changed\nlines"));
        dialog.OKBtn->click();
    });
    TDataDoc dictionary;
    EXPECT_TRUE(DictionaryCommandHooks.ShowNotesDialog(dictionary, request));
    EXPECT_EQ(request.Text, "changed\rlines");
    EXPECT_EQ(request.Left, 60);
    EXPECT_EQ(request.Height, 300);

    // The same request is passed again, so it starts with the text stored by the first run, and
    // Cancel must leave exactly that.
    later<TNotesDlg>([](TNotesDlg &dialog) {
        dialog.Memo->clear();
        dialog.setGeometry(10, 20, 450, 250);
        dialog.CancelBtn->click();
    });
    EXPECT_FALSE(DictionaryCommandHooks.ShowNotesDialog(dictionary, request));
    EXPECT_EQ(request.Text, "changed\rlines") << "Cancel keeps the notes";
    EXPECT_EQ(request.Left, 10) << "but still records the place";
    EXPECT_EQ(request.Top, 20);
}

} // namespace entry_file_windows_test
