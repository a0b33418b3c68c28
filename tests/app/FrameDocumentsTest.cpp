/*
 * Drives the frame window through opening, saving, reopening and closing documents, and checks the
 * menus, titles and lists that follow from it. Files are written to a temporary folder, opened
 * through the frame or the service hooks, edited in the window's Memo and saved by command; the
 * bytes on disk are then compared. Message boxes and file dialogs are answered by handlers, so no
 * user is needed. Much state is global, such as the options, the window history and the document
 * slots, so the fixture renews it around its tests. Plain tests beside the fixture check the
 * history, reopen and placement rules without a frame.
 */
#include "AppTestSupport.h"
#include "support/TestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/core/WindowHistory.h"
#include "app/options/AppOptions.h"
#include "app/core/FrameDocuments.h"
#include "app/documents/ReopenLists.h"
#include "app/core/TEditForm.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/core/VisibleFeatures.h"
#include "app/services/DocumentServices.h"
#include "app/services/ProjectServices.h"
#include "app/services/NotAvailable.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/TCodeDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/ExternalToolServices.h"
#include "runtime/services/ServiceTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <set>
#include <unistd.h>

using namespace apptest;

namespace {

// Gives a test a frame with fresh options, an empty window history, free document slots and a
// temporary folder. Tests that take FrameDocuments may change the global options freely, since
// SetUp makes new ones.
class FrameDocuments : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
        WindowHistory = {};
        // The old options are dropped first, so that values set by an earlier test cannot reach
        // this one.
        AppOptions.reset();
        CreateAppOptions();
        InstallDocumentCommands();
    }
    void TearDown() override
    {
        // The windows go while options and slots still exist, because their documents may look at
        // both on the way out. The list is a copy, so deleting a window does not disturb the loop.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        // The handlers set by the tests hold references to the tests' local variables, which no
        // longer exist here, so they must be taken out before anything could call them.
        SetFileDialogHandler(nullptr);
        ExternalToolHooks.OpenInsideEditor.Unregister();
        ResetDocumentSlots();
        AppOptions.reset();
        FrameFixture::TearDown();
    }
    // Creates or overwrites a file in the temporary folder and returns its path as Windows-1252
    // bytes, the form the tests pass to FilePath::fromRecorded. The file is closed on return, so
    // it can be opened again at once.
    std::string write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return platform::toCp1252(path);
    }
    std::vector<TEditForm *> editWindows() const
    {
        // The area lists its windows in the order they were created, so front() is the oldest edit
        // window and back() the newest. Windows of other kinds are passed over.
        std::vector<TEditForm *> windows;
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            if (auto *edit = qobject_cast<TEditForm *>(sub->widget()))
                windows.push_back(edit);
        }
        return windows;
    }
    // Deleted with its contents when the fixture object goes, which is after TearDown has closed
    // the windows on its files.
    QTemporaryDir dir;
};

WindowHistoryRec rec(const std::string &file)
{
    return MakeWindowHistoryRec(platform::FilePath::fromFileSystem("/p/" + file), "TEXT", {});
}

// Lists the file names shown for places 1 and up. Place 0 holds the window in use now, which
// belongs to no list of earlier windows.
std::vector<std::string> captions(const WindowHistoryArray &history)
{
    std::vector<std::string> names;
    for (int i = 1; i <= kWindowHistorySize; ++i) {
        // The name is what follows the last blank of the entry, so the test files have no blanks
        // in their names. Without a blank, rfind gives npos, and npos + 1 is 0: the whole text is
        // taken.
        if (!history[std::size_t(i)].MenuName.empty())
            names.push_back(history[std::size_t(i)].MenuName.substr(history[std::size_t(i)].MenuName.rfind(' ') + 1));
    }
    return names;
}

} // namespace

TEST(WindowHistoryRules, RepeatsAreDroppedAndTheWindowBeforeIsMarked)
{
    WindowHistoryArray history{};
    EXPECT_TRUE(RecordHistoryEntry(history, rec("a.txt"), false));
    EXPECT_FALSE(RecordHistoryEntry(history, rec("a.txt"), false)) << "the same window twice changes nothing";
    // From here the current window goes b, a, c. Recording "a.txt" again takes its older entry
    // out, so the list ends as a, b with c at place 0 instead of a, b, a.
    RecordHistoryEntry(history, rec("b.txt"), false);
    RecordHistoryEntry(history, rec("a.txt"), false);
    RecordHistoryEntry(history, rec("c.txt"), false);
    EXPECT_EQ(captions(history), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Place 1 is the window that was active just before the current one, and it alone bears the
    // mark.
    EXPECT_TRUE(history[1].LastUsed);
    EXPECT_FALSE(history[2].LastUsed);
    EXPECT_EQ(history[0].MenuName.substr(history[0].MenuName.find(" : ")), " : c.txt");

    // A path with backslashes must still be cut down to its file name, and a target inside the
    // document is added after it.
    const WindowHistoryRec targeted = MakeWindowHistoryRec(platform::FilePath::fromFileSystem("C:\\m\\flow.DFD"),
                                                           "MDFD", "Context");
    EXPECT_EQ(targeted.MenuName.substr(targeted.MenuName.find(" : ")), " : flow.DFD : Context");
}

TEST(WindowHistoryRules, SortedHistoryKeepsTheLastUsedMarkWithItsEntry)
{
    WindowHistoryArray history{};
    // The last name, "a.txt", stays at place 0 and takes no part in the sorting. The other three
    // are put in order as b, c, d, so the mark for "c.txt" has to move to place 2 with it.
    for (const char *name : {"d.txt", "b.txt", "c.txt", "a.txt"})
        RecordHistoryEntry(history, rec(name), true);
    EXPECT_EQ(captions(history), (std::vector<std::string>{"b.txt", "c.txt", "d.txt"}));
    EXPECT_TRUE(history[2].LastUsed) << "c.txt was active before a.txt";
    EXPECT_FALSE(history[1].LastUsed);
}

TEST(WindowHistoryRules, AFullHistoryLosesItsOldestEntryAndNeverDuplicatesIt)
{
    WindowHistoryArray history{};
    // Six more files than the list has places are recorded. The last one is current, so the list
    // is full and "f0.txt" to "f4.txt" have dropped out, while "f50.txt" is still in it.
    for (int i = 0; i <= kWindowHistorySize + 5; ++i)
        RecordHistoryEntry(history, rec("f" + std::to_string(i) + ".txt"), false);
    // A window still listed deep in the full history is recorded, then another one: its older
    // entry goes from the middle and the last place does not come back as a copy.
    RecordHistoryEntry(history, rec("f50.txt"), false);
    // Moves "f50.txt" from the current place to the top of the list, which is where the check
    // below looks for it.
    RecordHistoryEntry(history, rec("new.txt"), false);
    const std::vector<std::string> names = captions(history);
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), "f50.txt");
}

TEST(ReopenListRules, FilesAndProjectsGoToTheTopOnce)
{
    AppOptions.reset();
    AppOptionsRecType &options = CreateAppOptions();
    AddReopenFile(platform::FilePath::fromFileSystem("/p/a.txt"), false);
    AddReopenFile(platform::FilePath::fromFileSystem("/p/b.txt"), true);
    AddReopenFile(platform::FilePath::fromFileSystem("/p/a.txt"), false); // listed already: keeps its place
    AddReopenFile(platform::FilePath::fromFileSystem("/p/x.PJ"), false);  // projects never join the file list
    // Four calls leave two entries: the repeated "a.txt" adds nothing and the project is turned
    // away. The newest file is on top, hence b before a.
    EXPECT_EQ(options.NumReopenFiles, 2);
    EXPECT_EQ(options.ReopenFiles[0], "/p/b.txt[READONLY]");
    EXPECT_EQ(options.ReopenFiles[1], "/p/a.txt");
    bool readOnly = false;
    // The read-only state is stored as a suffix in the list's text. ReopenFilePath takes the
    // suffix off the path and reports it through its second argument.
    EXPECT_EQ(ReopenFilePath(options.ReopenFiles[0], readOnly), platform::FilePath::fromFileSystem("/p/b.txt"));
    EXPECT_TRUE(readOnly);

    // A repeated project moves to the top, unlike a repeated file, which stays put: one, two,
    // three, one gives one, three, two.
    for (const char *p : {"/p/one.PJ", "/p/two.PJ", "/p/three.PJ", "/p/one.PJ"})
        AddReopenProject(platform::FilePath::fromFileSystem(p));
    EXPECT_EQ(options.NumReopenProjects, 3);
    EXPECT_EQ((std::vector<std::string>{options.ReopenProjects[0], options.ReopenProjects[1],
                                        options.ReopenProjects[2]}),
              (std::vector<std::string>{"/p/one.PJ", "/p/three.PJ", "/p/two.PJ"}));
    // 120 further files meet a list that holds 100, so the count has to stop there.
    for (int i = 0; i < 120; ++i)
        AddReopenFile(platform::FilePath::fromFileSystem("/p/n" + std::to_string(i)), false);
    EXPECT_EQ(options.NumReopenFiles, 100);
    AppOptions.reset();
}

// The submenu was filled only when it opened itself, and Qt never opens an empty submenu: with
// an empty list at start-up, Reopen stayed empty however many files were opened afterwards.
TEST_F(FrameDocuments, ReopenListsFilesOpenedSinceAnEmptyStart)
{
    auto *reopen = frame->findChild<QMenu *>(QStringLiteral("ReopenMenu"));
    ASSERT_NE(reopen, nullptr);
    // The parent is the File menu. Its signal fills the submenu, since the submenu itself would
    // send none while it is empty.
    auto *file = qobject_cast<QMenu *>(reopen->parentWidget());
    ASSERT_NE(file, nullptr);
    // The counts decide what is listed, so setting them to 0 is enough to empty both lists.
    AppOptions->NumReopenFiles = 0;
    AppOptions->NumReopenProjects = 0;
    emit file->aboutToShow();
    EXPECT_TRUE(reopen->actions().isEmpty());

    AddReopenFile(platform::FilePath::fromFileSystem("/p/opened.CLS"), false);
    // The signal is sent by hand in place of a user opening the File menu, and the submenu must
    // then reflect the file added since the last time.
    emit file->aboutToShow();
    ASSERT_FALSE(reopen->actions().isEmpty());
    EXPECT_EQ(reopen->actions().first()->text(), QStringLiteral("/p/opened.CLS"));
    EXPECT_TRUE(reopen->menuAction()->isEnabled());
}

TEST_F(FrameDocuments, ReopenMenuListsProjectsThenFilesAndClearingKeepsTheTexts)
{
    BoxRecorder boxes;
    AppOptionsRecType &options = *AppOptions;
    QMenu menu;
    frame->BuildReopenMenu(&menu);
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    EXPECT_TRUE(menu.actions().isEmpty());

    AddReopenProject(platform::FilePath::fromFileSystem("/gone/p.PJ"));
    AddReopenFile(platform::FilePath::fromFileSystem("/gone/a.txt"), false);
    // The same menu is built again, so the builder has to replace the old items rather than add to
    // them.
    frame->BuildReopenMenu(&menu);
    QStringList texts;
    QList<int> tags;
    for (QAction *item : menu.actions()) {
        texts << item->text();
        tags << item->data().toInt();
    }
    EXPECT_EQ(texts, (QStringList{"/gone/p.PJ", "", "/gone/a.txt", "", "&Clear Reopen List"}));
    // Projects are numbered first and files count on after them: with one project, the first file
    // has number 2. The item that clears the list carries 1035 instead of a place.
    EXPECT_EQ(tags[0], 1);
    EXPECT_EQ(tags[2], 2);
    EXPECT_EQ(tags[4], 1035);

    // These are the numbers from the items' data: 2 is the file, 1 is the project. Neither exists
    // on disk, so two different messages are due, in that order.
    frame->DoReopenCmd(2);
    frame->DoReopenCmd(1);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[0].text.find("FILE NOT FOUND"), std::string::npos);
    EXPECT_NE(boxes.seen[1].text.find("PROJECT NOT FOUND"), std::string::npos);

    boxes.answers.push_back(BoxAnswer::Yes);
    frame->DoReopenCmd(1035);
    EXPECT_EQ(options.NumReopenFiles, 0);
    EXPECT_EQ(options.NumReopenProjects, 0);
    // Clearing sets the counts to 0 and leaves the stored texts as they are, so a text in the
    // array does not mean that it is listed.
    EXPECT_EQ(options.ReopenFiles[0], "/gone/a.txt");

    // A path is shown as it is: an "&" in it is no keyboard mnemonic.
    AddReopenFile(platform::FilePath::fromFileSystem("/R&D/plan.txt"), false);
    frame->BuildReopenMenu(&menu);
    // With the projects cleared, the file comes first. Qt draws "&&" as a single "&" and would
    // turn a lone one into an underlined shortcut letter.
    EXPECT_EQ(menu.actions().first()->text(), "/R&&D/plan.txt");
}

TEST_F(FrameDocuments, ReopeningAFileThatIsOpenIsRefusedLikeOpen)
{
    // A second window on the same file would let one save overwrite the other's edits.
    BoxRecorder boxes;
    const std::string path = write("plan.txt", "plan\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    ASSERT_EQ(editWindows().size(), 1u);
    ASSERT_EQ(AppOptions->ReopenFiles[0], path);
    // No project is listed, so number 1 is the first file.
    frame->DoReopenCmd(1);
    EXPECT_EQ(editWindows().size(), 1u);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("DOCUMENT ALREADY OPEN"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(path), std::string::npos) << boxes.seen[0].text;

    editWindows()[0]->parentWidget()->close();
    // Closing is finished by events that wait in the queue, so they are run before the windows are
    // counted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(editWindows().empty());
    frame->DoReopenCmd(1);
    EXPECT_EQ(editWindows().size(), 1u) << "once closed it reopens";
    // Still the one box from the refused attempt: the reopening after the close must pass without
    // a message.
    EXPECT_EQ(boxes.seen.size(), 1u);
}

TEST_F(FrameDocuments, OpenRoutesByExtensionAndByReferencedType)
{
    BoxRecorder boxes;
    std::vector<std::string> made;
    const auto models = ReplaceFor(RegisterDocumentWindowKind, DocumentWindowKind::DataModel,
                                   [&made](QWidget *) -> TDocumentWindow * {
                                       made.push_back("model");
                                       return nullptr;
                                   });
    std::vector<std::pair<InsideEditorKind, std::string>> inside;
    ExternalToolHooks.OpenInsideEditor.Replace([&inside](InsideEditorKind kind, const platform::FilePath &file, bool) {
        inside.push_back({kind, file.bytes()});
    });

    frame->OpenOld(platform::FilePath::fromRecorded("/p/orders.erd"), false);
    frame->OpenOld(platform::FilePath::fromRecorded("/p/plain.CLS"), false);
    EXPECT_EQ(made.size(), 2u) << "lower-case extensions and unreferenced class models open as models";

    // The current dictionary lists the class model file as a text document.
    TDocument dictionary("MDIC");
    // A reference in the dictionary outranks the extension: a .CLS file listed as TEXT opens in an
    // edit window. The spelling differs on purpose, "NOTES.cls" against "notes.CLS", because the
    // match must ignore case.
    TypedBlock references;
    AppendDocumentReference(references, "NOTES.cls", "TEXT");
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    const std::string notes = write("notes.CLS", "class notes\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(notes), false);
    // The count has not moved, so the referenced file did not also go to the model factory.
    EXPECT_EQ(made.size(), 2u);
    ASSERT_EQ(editWindows().size(), 1u);
    EXPECT_EQ(editWindows()[0]->Document()->itsFileType, "TEXT");

    // These three extensions lead to the inside editor hook, which also receives the kind. No edit
    // window is made for them here.
    frame->OpenOld(platform::FilePath::fromRecorded("/p/a.spc"), true);
    frame->OpenOld(platform::FilePath::fromRecorded("/p/b.TST"), false);
    frame->OpenOld(platform::FilePath::fromRecorded("/p/c.cpp"), false);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(inside[0].first, InsideEditorKind::Specification);
    EXPECT_EQ(inside[1].first, InsideEditorKind::Test);
    EXPECT_EQ(inside[2].first, InsideEditorKind::Code);
    EXPECT_TRUE(boxes.seen.empty());
    // The dictionary is a local variable whose address sits in a slot, so the slot must be given
    // up before the variable goes.
    ReleaseDocumentSlot(&dictionary);
}

TEST_F(FrameDocuments, ProjectsAndDuplicatesAndMissingKindsAreRefusedWithTheirMessages)
{
    BoxRecorder boxes;
    std::vector<std::string> projects;
    Hooks.OpenProject.Replace([&projects](const std::string &p) { projects.push_back(p); });
    const std::string text = write("a.txt", "x");
    // The dialog handler gives the same file for both OpenChild calls, which turns the second into
    // an attempt to open a file that is already open.
    SetFileDialogHandler([&text](const FileDialogRequest &) { return QStringList{platform::fromCp1252(text)}; });
    frame->OpenChild(false);
    frame->OpenChild(false);
    EXPECT_EQ(editWindows().size(), 1u);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("DOCUMENT ALREADY OPEN"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("a.txt"), std::string::npos) << boxes.seen[0].text;

    frame->OpenOld(platform::FilePath::fromRecorded("/p/x.PJ"), false); // only text documents are open
    EXPECT_EQ(projects, (std::vector<std::string>{"/p/x.PJ"}));
    // Text documents do not stand in the way of opening a project, but a document of type CODE
    // does. Initialising one is enough, without a window, to have the next project refused.
    TDocument code("CODE");
    code.IDocument();
    frame->OpenOld(platform::FilePath::fromRecorded("/p/y.PJ"), false);
    // The count stays at 1: the refusal comes before the hook is called, not merely along with it.
    EXPECT_EQ(projects.size(), 1u);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[1].text.find("PROJECT ALREADY OPEN"), std::string::npos);

    frame->NewChild("NewStateModelCmd");
    ASSERT_EQ(boxes.seen.size(), 3u);
    // The kind's windows are several: the verb agrees with them.
    EXPECT_NE(boxes.seen[2].text.find("State model windows are not available"), std::string::npos)
        << boxes.seen[2].text;
}

TEST(NotAvailableMessages, TheVerbAgreesWithTheSubject)
{
    // The number is passed in by the caller because the wording cannot tell it: "Opening
    // documents" ends in an s and still takes "is".
    const std::string separator = MessageSeparator;
    const struct {
        const char *feature;
        FeatureCount count;
        const char *expected;
    } cases[] = {
        {"The Glossary", FeatureCount::One, "The Glossary is not available in this version of Quorvane."},
        {"Opening documents", FeatureCount::One, "Opening documents is not available in this version of Quorvane."},
        {"Process model windows", FeatureCount::Several,
         "Process model windows are not available in this version of Quorvane."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotAvailableText(c.feature, c.count), "NOT AVAILABLE" + separator + c.expected) << c.feature;
}

TEST_F(FrameDocuments, AnEleventhDictionaryIsRefusedWith195)
{
    BoxRecorder boxes;
    int made = 0;
    const auto dictionaries = ReplaceFor(RegisterDocumentWindowKind, DocumentWindowKind::Dictionary,
                                         [&made](QWidget *) -> TDocumentWindow * {
                                             ++made;
                                             return nullptr;
                                         });
    // The returned value is kept in a variable so that the filled slots stay taken while both
    // commands run.
    const auto open = FillDictionarySlots();
    frame->NewChild("NewDDCmd");
    // With the slots full, the message comes before the factory is asked, so nothing half made has
    // to be taken back.
    EXPECT_EQ(made, 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("Additional concurrent Dictionary"), std::string::npos);
    frame->NewChild("NewRqtCmd");
    // The requirements command uses the same window kind but is not held back by the full
    // dictionary slots. What sets it apart for the window is the number left in NewDictionaryKind.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(NewDictionaryKind, 17);
}

TEST_F(FrameDocuments, TextWindowUndoesTypingAndFindsAndReplaces)
{
    BoxRecorder boxes;
    frame->OpenOld(platform::FilePath::fromRecorded(write("words.TXT", "alpha beta alpha\r\n")), false);
    ASSERT_EQ(editWindows().size(), 1u);
    TEditForm *window = editWindows()[0];
    // Text put in by code produces no key events, which is why the release is sent separately
    // below.
    window->Memo->moveCursor(QTextCursor::End);
    window->Memo->insertPlainText("x");
    // The key's release renews the title and the tab stops, as typing does.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(window->Memo, &release);
    // MenuClick brings the enabled state of the menu items up to date. Without it, the check of
    // Undo would see the state from before the typing.
    frame->MenuClick();
    ASSERT_TRUE(frame->MenuItemForCommand(cmdUndo)->isEnabled());
    frame->DispatchCommand(cmdUndo);
    EXPECT_EQ(window->Memo->toPlainText(), "alpha beta alpha\n") << "Undo takes back the typing";

    frame->MenuClick();
    for (CommandNumber n : {CommandNumber(406), CommandNumber(402)})
        EXPECT_TRUE(frame->MenuItemForCommand(n)->isEnabled()) << n;
    // The search text is in capitals and the document is not, so this also shows that the search
    // ignores case.
    AppOptions->FindEdit = "ALPHA";
    AppOptions->ReplaceEdit = "gamma";
    window->Memo->moveCursor(QTextCursor::Start);
    frame->DispatchCommand(401);
    EXPECT_EQ(window->Memo->textCursor().selectedText(), "alpha");
    // Replaces the selected match and goes on to the next. In "gamma beta alpha" that one starts
    // at 6 + 5 = 11, counted in the changed text.
    frame->DispatchCommand(403);
    EXPECT_EQ(window->Memo->toPlainText(), "gamma beta alpha\n");
    EXPECT_EQ(window->Memo->textCursor().selectionStart(), 11) << "the next one is found";
    AppOptions->FindEdit = "delta";
    // The word does not occur in the text, so the command has to say so in a box that quotes it.
    frame->DispatchCommand(401);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("Search string 'delta' not found."), std::string::npos);
}

// A picture or other binary file opened as a document is refused, named, and left as it is.
TEST_F(FrameDocuments, ABinaryFileIsNotOpenedAsText)
{
    // Two letters are followed by 54 zero bytes and 4096 bytes of 0x7F. The name has no text
    // extension either, yet the refusal must speak of the contents.
    std::string picture = "BM";
    picture += std::string(54, '\0') + std::string(4096, '\x7F');
    const std::string path = write("Shop.BMP", QByteArray::fromStdString(picture));
    BoxRecorder boxes;
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    EXPECT_TRUE(editWindows().empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NOT A TEXT FILE"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(path), std::string::npos);
    // The whole file is compared, since a refusal that had opened it for writing could have cut it
    // short.
    EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path)), picture);

    // Text, even with bytes above 127, still opens.
    frame->OpenOld(platform::FilePath::fromRecorded(write("notes.TXT", "caf\xE9 au lait\r\n")), false);
    EXPECT_EQ(editWindows().size(), 1u);
}

TEST_F(FrameDocuments, TitlesShowTheFullFileNameWhenTheOptionSaysSo)
{
    const std::string path = write("words.TXT", "a");
    AppOptions->FullFileNameInWindowTitles = true;
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    ASSERT_EQ(editWindows().size(), 1u);
    // A file the user opened is a text window of its own, never the report window.
    EXPECT_EQ(editWindows()[0]->windowTitle().toStdString(), "TEXT : " + path + " [Line 1 of 1]");
    AppOptions->FullFileNameInWindowTitles = false;
    // StuffTitle builds the title afresh from the option's present value, so the open window goes
    // from the full path to the bare name.
    editWindows()[0]->Document()->StuffTitle();
    EXPECT_EQ(editWindows()[0]->windowTitle(), "TEXT : words.TXT [Line 1 of 1]");
}

// Title: kind word, file name, the caret's line of the line count, and the read-only mark.
TEST_F(FrameDocuments, TextTitlesNameTheKindTheCaretLineAndReadOnly)
{
    frame->OpenOld(platform::FilePath::fromRecorded(write("first.TXT", "a\r\nb\r\nc")), false);
    frame->OpenOld(platform::FilePath::fromRecorded(write("second.TXT", "one\r\ntwo")), true);
    ASSERT_EQ(editWindows().size(), 2u);
    TEditForm *second = editWindows()[1];
    EXPECT_EQ(second->windowTitle(), "TEXT : second.TXT [Line 1 of 2] [READONLY]");
    QTextCursor cursor = second->Memo->textCursor();
    cursor.setPosition(5);
    second->Memo->setTextCursor(cursor);
    EXPECT_EQ(second->windowTitle(), "TEXT : second.TXT [Line 2 of 2] [READONLY]") << "the title follows the caret";

    // Code, browse, specification and test documents name their kinds.
    const struct {
        const char *item;
        const char *word;
    } kinds[] = {{"NewSpecCmd", "SPECIFICATION : "}, {"NewTestCmd", "TEST : "}, {"NewCodeCmd", "CODE : "}};
    for (const auto &kind : kinds) {
        frame->NewChild(kind.item);
        // The window just made is the last in creation order, so back() picks it out from those
        // opened earlier.
        TEditForm *made = editWindows().back();
        EXPECT_TRUE(made->windowTitle().startsWith(QString::fromLatin1(kind.word)))
            << made->windowTitle().toStdString();
    }
}

// Generated code is opened as a browse file: until browse windows are built it opens in a code
// window instead of being refused.
TEST_F(FrameDocuments, ABrowseFileOpensInACodeWindowWhileBrowseWindowsAreMissing)
{
    BoxRecorder boxes;
    TDocument dictionary("MDIC");
    TypedBlock references;
    // The reference gives the file the type BROW. By its extension alone, a .cpp file would go to
    // the inside editor.
    AppendDocumentReference(references, "gen.cpp", "BROW");
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    const std::string path = write("gen.cpp", "int main() {}\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    ASSERT_EQ(editWindows().size(), 1u);
    EXPECT_EQ(editWindows()[0]->Document()->itsFileType, "CODE");
    EXPECT_EQ(editWindows()[0]->Memo->toPlainText(), "int main() {}\n");
    frame->NewChild("NewBrowseCmd");
    EXPECT_EQ(editWindows().size(), 2u);
    // A new document asked for by type is handed back, whichever window shows it.
    for (const char *type : {"CODE", "SPEC", "TEST", "BROW"}) {
        TDocument *made = NewDocumentOfType(type);
        ASSERT_TRUE(made) << type;
        // BROW is the one type that comes back as another; the remaining three keep the type that
        // was asked for.
        EXPECT_EQ(made->itsFileType, std::string(type) == "BROW" ? "CODE" : type);
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text;
    ReleaseDocumentSlot(&dictionary);
}

TEST_F(FrameDocuments, ANewWindowOpensAtMostOfTheFrame)
{
    // The frame gets its size and is shown first, since the new window is measured against the
    // area as it then is.
    frame->resize(1200, 900);
    frame->show();
    frame->NewChild("NewTextCmd");
    ASSERT_EQ(editWindows().size(), 1u);
    const QRect area = frame->MdiArea()->viewport()->rect();
    const QRect g = FrameWindowOf(editWindows()[0])->geometry();
    // At least three quarters of the area in both directions. The 1 taken off allows for the
    // rounding of the integer division.
    EXPECT_GE(g.width(), area.width() * 3 / 4 - 1);
    EXPECT_GE(g.height(), area.height() * 3 / 4 - 1);
    EXPECT_TRUE(area.contains(g));
}

// The area takes up its watch of the program's keys with its first window: Ctrl+Tab then goes to
// the window before, as the area's own key does, even where the focused control takes every key.
TEST_F(FrameDocuments, CtrlTabSwitchesTheFramesWindowsWhateverControlHasTheKeys)
{
    // By accepting the events, this control keeps them from going on to its parents, so a switch
    // can come only from something that sees the keys before the control does.
    class TakesEveryKey : public QWidget {
    protected:
        void keyPressEvent(QKeyEvent *event) override { event->accept(); }
        void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }
    };
    frame->show();
    QMdiArea *area = frame->MdiArea();
    QMdiSubWindow *first = area->addSubWindow(new TakesEveryKey);
    first->show();
    auto *control = new TakesEveryKey;
    QMdiSubWindow *second = area->addSubWindow(control);
    second->show();
    area->setActiveSubWindow(second);
    ASSERT_EQ(area->activeSubWindow(), second);
    // Sends the event to the control through the application, so filters on the application or the
    // control get it first, as with a real key.
    const auto key = [control](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QCoreApplication::sendEvent(control, &event);
    };
    // The keys go down and up as a hand would press them. Control is let go last, and the active
    // window is checked after that, when the switch is complete.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(area->activeSubWindow(), first);
}

TEST(WindowPlaces, APlaceIsKeptInsideTheVisibleArea)
{
    const QRect area(0, 0, 1000, 700);
    // A place that sticks out is moved, not shrunk: 400 by 300 at the far corner goes to 1000 -
    // 400 = 600 and 700 - 300 = 400. Size is cut only where the area itself is smaller.
    const std::vector<std::pair<QRect, QRect>> cases = {
        {QRect(10, 10, 300, 200), QRect(10, 10, 300, 200)},
        {QRect(-50, -20, 300, 200), QRect(0, 0, 300, 200)},
        {QRect(3000, 2500, 400, 300), QRect(600, 400, 400, 300)},
        {QRect(100, 100, 2000, 1500), QRect(0, 0, 1000, 700)},
    };
    for (const auto &[place, kept] : cases)
        EXPECT_EQ(KeepInside(place, area), kept);
    // An empty area gives nothing to fit into, so the place comes back unchanged.
    EXPECT_EQ(KeepInside(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

TEST_F(FrameDocuments, TextWindowOpensEditsSavesAndReopens)
{
    BoxRecorder boxes;
    AppOptions->WindowHistory = true;
    const std::string path = write("report.TXT", "first line\r\nsecond line\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    ASSERT_EQ(editWindows().size(), 1u);
    TEditForm *window = editWindows()[0];
    // The editor holds single line feeds. The carriage returns come back on saving, as the
    // comparison of the bytes below shows.
    EXPECT_EQ(window->Memo->toPlainText(), "first line\nsecond line\n");
    EXPECT_FALSE(window->Document()->HasChanges());
    EXPECT_EQ(App->fDocumentList.front(), window->Document());
    EXPECT_EQ(AppOptions->ReopenFiles[0], path);

    window->Memo->moveCursor(QTextCursor::Start);
    window->Memo->insertPlainText("added ");
    EXPECT_TRUE(window->Document()->HasChanges());
    frame->DispatchCommand(cmdSave);
    EXPECT_FALSE(window->Document()->HasChanges());
    QFile saved(QString::fromStdString(path));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("added first line\r\nsecond line\r\n"));

    // The history lists the window after another one was worked in.
    frame->OpenOld(platform::FilePath::fromRecorded(write("other.txt", "o")), false);
    ASSERT_EQ(editWindows().size(), 2u);
    QMenu *edit = frame->TopMenu("EditMenu");
    // Guards the use of last() below and makes sure that the menu has grown beyond the index where
    // the history items begin.
    ASSERT_GT(edit->actions().size(), frame->fHistoryInsertIndex + 1);
    EXPECT_TRUE(edit->actions().last()->text().endsWith("report.TXT"));

    window->parentWidget()->close();
    ASSERT_EQ(editWindows().size(), 1u);
    EXPECT_EQ(App->FindOpenDocument(path), nullptr);
    // Place 1 of the history is the closed report. A listed window that no longer exists is opened
    // again from its file.
    frame->DoHistoryWindowCmd(1);
    ASSERT_EQ(editWindows().size(), 2u);
    TEditForm *reopened = static_cast<TEditForm *>(App->FindOpenDocument(path)->fMainForm);
    EXPECT_EQ(reopened->Memo->toPlainText(), "added first line\nsecond line\n");
    EXPECT_TRUE(boxes.seen.empty());

    // A window name is shown as it is: an "&" in it is no keyboard mnemonic.
    frame->OpenOld(platform::FilePath::fromRecorded(write("R&D.txt", "r")), false);
    // The current window is not among the listed ones, so a third file is opened to push "R&D.txt"
    // into the list.
    frame->OpenOld(platform::FilePath::fromRecorded(write("third.txt", "t")), false);
    const QList<QAction *> history = edit->actions().mid(frame->fHistoryInsertIndex);
    EXPECT_TRUE(std::any_of(history.begin(), history.end(),
                            [](const QAction *item) { return item->text().endsWith(" : R&&D.txt"); }));
}

TEST_F(FrameDocuments, ClosingAChangedTextWindowAsksAndCancelKeepsIt)
{
    BoxRecorder boxes;
    frame->NewChild("NewTextCmd");
    ASSERT_EQ(editWindows().size(), 1u);
    TEditForm *window = editWindows()[0];
    // The global points at the new text document, so it has to be cleared when that document goes;
    // the check after the second close sees to this.
    EXPECT_EQ(SharedTextDocument, window->Document());
    window->Memo->insertPlainText("report");
    // The answers are queued before the close that asks for them. Cancel leaves the window
    // standing, No closes it and gives up the typed text.
    boxes.answers.push_back(BoxAnswer::Cancel);
    window->parentWidget()->close();
    EXPECT_EQ(editWindows().size(), 1u);
    boxes.answers.push_back(BoxAnswer::No);
    window->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editWindows().empty());
    EXPECT_EQ(SharedTextDocument, nullptr);
    EXPECT_TRUE(App->fDocumentList.empty());
}

TEST_F(FrameDocuments, MissingHelpViewerIsReportedWithItsPath)
{
    BoxRecorder boxes;
    Interactive = false; // the plain box shows all the same
    LaunchHelpFile("Quorvane.tbnl");
    // Interactive is a global as well, and is set back so that later tests find it switched on.
    Interactive = true;
    ASSERT_EQ(boxes.seen.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with the heading.
    EXPECT_EQ(boxes.seen[0].text.rfind("Tobrinel Not Found\r\n\r\n", 0), 0u);
    EXPECT_NE(boxes.seen[0].text.find("/TobrinelRT"), std::string::npos);
}

// A setting that hides a row or two, as a returning user's start has: their items are found one by
// one, in the main menu, on the tool bar and in the New Document pop-up; the rest stay shown.
TEST_F(FrameDocuments, AFewHiddenFeaturesHideTheirItemsWherever)
{
    AppOptionsRecType &o = *AppOptions;
    // The two flags missing from this list are set to false right after it. Everything else is
    // switched on, so whatever is hidden must come from those two.
    for (bool *flag : {&o.ShowTeamDocuments, &o.ShowCodeGeneration, &o.ShowProcessModels, &o.ShowStructureModels,
                       &o.ShowClassModels, &o.ShowDataModels, &o.ShowObjectModels, &o.ShowTaskModels,
                       &o.ShowScreenModels, &o.ShowStateModels, &o.ShowRequirements, &o.ShowSpecification, &o.ShowHTML})
        *flag = true;
    o.ShowRequirementMatrix = false;
    o.ShowTest = false;
    App->SetVisibleFeatures();
    EXPECT_FALSE(frame->ItemByName("RequirementMatrixCmd")->isVisible());
    EXPECT_FALSE(frame->ItemByName("NewTestCmd")->isVisible());
    EXPECT_FALSE(frame->ToolButton("ShowTestBtn")->isVisible());
    EXPECT_TRUE(frame->ItemByName("NewTeamDDCmd")->isVisible());
    EXPECT_TRUE(frame->ToolButton("ShowHTMLButton")->isVisible());
    // One loop covers both directions: the test item must be hidden and the others must be shown.
    for (QAction *item : frame->NewDeveloperPopupMenu()->actions())
        EXPECT_EQ(item->isVisible(), item->objectName() != "NewTestBtn") << item->objectName().toStdString();

    o.ShowTest = true;
    App->SetVisibleFeatures();
    EXPECT_TRUE(frame->ItemByName("NewTestCmd")->isVisible());
    EXPECT_TRUE(frame->ToolButton("ShowTestBtn")->isVisible());
    // Switching one feature on again must not bring back another that is still off.
    EXPECT_FALSE(frame->ItemByName("RequirementMatrixCmd")->isVisible());
}

TEST_F(FrameDocuments, VisibleFeaturesHideAreasAndCloseToolBarGaps)
{
    AppOptionsRecType &o = *AppOptions;
    for (bool *flag :
         {&o.ShowRequirementMatrix, &o.ShowTeamDocuments, &o.ShowCodeGeneration, &o.ShowProcessModels,
          &o.ShowStructureModels, &o.ShowClassModels, &o.ShowDataModels, &o.ShowObjectModels, &o.ShowTaskModels,
          &o.ShowScreenModels, &o.ShowStateModels, &o.ShowRequirements, &o.ShowSpecification, &o.ShowTest, &o.ShowHTML})
        *flag = true;
    App->SetVisibleFeatures();
    // Reads the button's place from its "Left" property, the value that the layout of the tool bar
    // works with.
    auto left = [this](const char *name) { return frame->ToolButton(name)->property("Left").toInt(); };
    // Places start at 52 and a button takes 24: 52 + 20 * 24 = 532 for Help and 52 + 22 * 24 = 580
    // for the colour grid.
    EXPECT_EQ(left("OpenCodeBtn"), 52);
    EXPECT_EQ(left("Help"), 52 + 20 * 24);
    EXPECT_EQ(frame->ColorGrid()->property("Left").toInt(), 52 + 22 * 24);

    o.ShowCodeGeneration = false;
    o.ShowRequirements = false;
    o.ShowTeamDocuments = true;
    App->SetVisibleFeatures();
    // The second call must start from the full layout. If it started from the places already
    // moved, the gaps would be taken off twice.
    App->SetVisibleFeatures(); // twice gives the same layout
    EXPECT_FALSE(frame->ToolButton("OpenCodeBtn")->isVisible());
    EXPECT_FALSE(frame->ToolButton("CodeWindowBtn")->isVisible());
    EXPECT_EQ(left("SaveFile"), 52);
    // Three hidden buttons close up 3 * 24 = 72, so the button moves from 484 to 412.
    EXPECT_EQ(left("GlossaryBtn"), 52 + 18 * 24 - 3 * 24); // code, show code, requirements hidden
    // The matrix flag and the team flag are still true. Requirements being off is enough to hide
    // what depends on it, while the team dictionary remains.
    EXPECT_FALSE(frame->ItemByName("RequirementMatrixCmd")->isVisible());
    EXPECT_FALSE(frame->ItemByName("NewTeamRqtCmd")->isVisible());
    EXPECT_TRUE(frame->ItemByName("NewTeamDDCmd")->isVisible());
    EXPECT_TRUE(frame->ItemByName("TeamCmd")->isVisible());
    EXPECT_FALSE(frame->TopMenu("RequirementMenu")->menuAction()->isVisible());
    // The pointer is used again after the features are switched back on, so the pop-up has to keep
    // its items and change just their visibility.
    QAction *popupTeamRqt = nullptr;
    for (QAction *item : frame->NewDeveloperPopupMenu()->actions())
        if (item->objectName() == "NewTeamRqtBtn")
            popupTeamRqt = item;
    ASSERT_NE(popupTeamRqt, nullptr);
    EXPECT_FALSE(popupTeamRqt->isVisible());

    // Every feature shown again: what was hidden shows, the tool bar's gaps open again.
    o.ShowCodeGeneration = true;
    o.ShowRequirements = true;
    App->SetVisibleFeatures();
    EXPECT_TRUE(frame->ToolButton("OpenCodeBtn")->isVisible());
    EXPECT_TRUE(frame->ItemByName("RequirementMatrixCmd")->isVisible());
    EXPECT_TRUE(frame->TopMenu("RequirementMenu")->menuAction()->isVisible());
    EXPECT_TRUE(popupTeamRqt->isVisible());
    // With everything back, the places are those from the start, so hiding and showing leave no
    // offset behind.
    EXPECT_EQ(left("Help"), 52 + 20 * 24);
    EXPECT_EQ(frame->ColorGrid()->property("Left").toInt(), 52 + 22 * 24);
}

TEST_F(FrameDocuments, AFailedTextSaveKeepsTheOldFileAndTheChanges)
{
    BoxRecorder boxes;
    const std::string path = write("keep.TXT", "old text\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    ASSERT_EQ(editWindows().size(), 1u);
    TEditForm *window = editWindows()[0];
    window->Memo->setPlainText(QString(400, QLatin1Char('x')));
    {
        // 400 characters meet a limit of 100 bytes, so the save breaks off part way. The limit
        // ends with this block and does not touch the checks that follow.
        qvtest::ScopedFileSizeLimit full(100);
        frame->DispatchCommand(cmdSave);
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("WRITE FAILED"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("keep.TXT"), std::string::npos);
    // The document still counts as changed, so the user can save again or is asked before the text
    // is lost.
    EXPECT_TRUE(window->Document()->HasChanges());
    QFile kept(QString::fromStdString(path));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old text\r\n"));
}

TEST_F(FrameDocuments, TextFilesKeepTheirEncodingAndNoCharacterIsReplacedSilently)
{
    // A UTF-8 file opens, shows and saves as UTF-8; its mark stays.
    const QString city = QStringLiteral("\u0141\u00f3d\u017a \u6771\u4eac");
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "with a byte-order mark" : "without a mark");
        BoxRecorder boxes;
        // Three bytes form the UTF-8 mark. They belong to the file and not to the text: the editor
        // must not show them, and the saved file must begin with them if it did before.
        const QByteArray prefix = mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const std::string path = write(mark ? "marked.TXT" : "utf8.TXT", prefix + city.toUtf8() + "\r\n");
        frame->OpenOld(platform::FilePath::fromRecorded(path), false);
        TEditForm *window = editWindows().back();
        EXPECT_EQ(window->Memo->toPlainText(), city + "\n");
        window->Memo->moveCursor(QTextCursor::End);
        window->Memo->insertPlainText(QStringLiteral("\u20ac"));
        frame->DispatchCommand(cmdSave);
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path)),
                  (prefix + city.toUtf8() + "\r\n" + QStringLiteral("\u20ac").toUtf8()).toStdString());
        window->close();
        // Processes the deletions that closing has put off, so that the window of the first round
        // is gone before the next file is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A Windows-1252 file stays Windows-1252 byte for byte; a character it cannot hold is asked
    // about, never written as "?".
    const std::string path = write("cp.TXT", "caf\xe9 \x80\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    TEditForm *window = editWindows().back();
    EXPECT_EQ(window->Memo->toPlainText(), QStringLiteral("caf\u00e9 \u20ac\n"));
    window->Memo->moveCursor(QTextCursor::End);
    window->Memo->insertPlainText(city);
    {
        BoxRecorder boxes;
        // No refuses the change to UTF-8. The file must then keep its old bytes and the document
        // its unsaved changes.
        boxes.answers = {BoxAnswer::No};
        frame->DispatchCommand(cmdSave);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("UTF-8"), std::string::npos);
        EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path)), "caf\xe9 \x80\r\n");
        EXPECT_TRUE(window->Document()->HasChanges());
    }
    // The flag is shared by all writing, so it is cleared to let the second attempt start without
    // the outcome of the refused one.
    WriteFailedFlag() = false;
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    frame->DispatchCommand(cmdSave);
    // With Yes, the whole file changes to UTF-8, not the added text alone: the accented letter and
    // the euro sign are written anew too.
    EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path)),
              (QStringLiteral("caf\u00e9 \u20ac\r\n") + city).toUtf8().toStdString());
    EXPECT_FALSE(window->Document()->HasChanges());
}

// A desktop names its own folders in the user's language: documents there open, save under their
// own name, reopen from the Reopen list and keep their contents' encoding.
TEST_F(FrameDocuments, TextDocumentsLiveInFoldersOfAnyScript)
{
    const QString folders[][2] = {
        {QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b"),
         QStringLiteral("\u043f\u043b\u0430\u043d.TXT")},
        {QStringLiteral("\u6587\u6863"), QStringLiteral("\u8ba1\u5212.TXT")},
        {QStringLiteral("\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1"),
         QStringLiteral("\u03c3\u03c7\u03ad\u03b4\u03b9\u03bf.TXT")},
    };
    for (const auto &[folder, name] : folders) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        // The path is built as a QString because write() returns Windows-1252 bytes, which have no
        // room for these letters.
        const QString plan = dir.filePath(folder + QLatin1Char('/') + name);
        // The document starts in a file with a plain name and reaches the folder through Save As,
        // as a user's first save there would.
        const std::string first = write(QStringLiteral("first.TXT"), "caf\xe9\r\n");
        frame->OpenOld(platform::FilePath::fromRecorded(first), false);
        TEditForm *window = editWindows().back();
        window->Memo->moveCursor(QTextCursor::End);
        window->Memo->insertPlainText(QStringLiteral("plan"));
        SetFileDialogHandler([&plan](const FileDialogRequest &) { return QStringList{plan}; });
        {
            BoxRecorder boxes;
            window->Document()->SaveAs1Click(false);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(window->Document()->fFilename, platform::FilePath::fromQString(plan));
        EXPECT_FALSE(window->Document()->HasChanges());
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral(" : ") + name + QStringLiteral(" [")))
            << window->windowTitle().toStdString();
        // The contents stay Windows-1252 as they were read, whatever the name.
        EXPECT_EQ(qvtest::readFileBytes(plan), "caf\xe9\r\nplan");
        // The list holds paths as text of its own form. Turning it back with fromRecorded must
        // give the same path, even for letters outside Windows-1252.
        ASSERT_EQ(platform::FilePath::fromRecorded(AppOptions->ReopenFiles[0]), platform::FilePath::fromQString(plan));
        window->parentWidget()->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(editWindows().empty());

        {
            BoxRecorder boxes;
            // File numbers follow the projects, so this is the file on top of the list, the one
            // just saved.
            frame->DoReopenCmd(AppOptions->NumReopenProjects + 1);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        ASSERT_EQ(editWindows().size(), 1u);
        window = editWindows().back();
        EXPECT_EQ(window->Memo->toPlainText(), QStringLiteral("caf\u00e9\nplan"));
        window->Memo->moveCursor(QTextCursor::End);
        window->Memo->insertPlainText(QStringLiteral("!"));
        {
            BoxRecorder boxes;
            frame->DispatchCommand(cmdSave);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(qvtest::readFileBytes(plan), "caf\xe9\r\nplan!");
        // Beside it only the lock that tells other programs it is being edited.
        EXPECT_EQ(QDir(dir.filePath(folder)).entryList(QDir::Files), (QStringList{name, name + QStringLiteral(".LK")}));
        window->parentWidget()->close();
        QCoreApplication::processEvents();
        // The starting file is written anew in the next round, and goes once its window has been
        // closed.
        QFile::remove(QString::fromStdString(first));
    }
}

TEST_F(FrameDocuments, SaveAsStartsBesideTheDocumentAndAnUntitledOneWhereTheDialogsStart)
{
    const std::string first = write("first.TXT", "first\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(first), false);
    TEditForm *window = editWindows().back();
    QTemporaryDir elsewhere;
    // Points the dialogs somewhere other than the document's folder, so that the two possible
    // starting places can be told apart.
    LastDialogFolder = platform::FilePath::fromQString(elsewhere.path());
    std::vector<QString> folders;
    SetFileDialogHandler([&folders](const FileDialogRequest &r) {
        folders.push_back(r.folder);
        // An empty answer is a cancelled dialog: nothing is saved, and the test learns just which
        // folder was asked for.
        return QStringList{};
    });
    window->Document()->SaveAs1Click(false);
    TDocument untitled("TEXT");
    untitled.IDocument();
    untitled.SaveAs1Click(false);
    ASSERT_EQ(folders.size(), 2u);
    // Canonical paths are compared because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(QDir(folders[0]).canonicalPath(), QDir(dir.path()).canonicalPath()) << folders[0].toStdString();
    EXPECT_EQ(QDir(folders[1]).canonicalPath(), QDir(elsewhere.path()).canonicalPath()) << folders[1].toStdString();
    // The folder named here is deleted with the test, so the global must not go on pointing at it.
    LastDialogFolder = {};
}

// A file already open, reached again through another spelling of its path (a linked folder,
// "..", a hard link), gets no second window, and no other document is saved over it: one save
// would overwrite the other window's edits.
TEST_F(FrameDocuments, AnOpenFileUnderAnotherPathIsNotOpenedOrSavedOverTwice)
{
    const std::string first = write("first.TXT", "first\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(first), false);
    ASSERT_EQ(editWindows().size(), 1u);
    QDir().mkpath(dir.filePath("sub"));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("linked")));
    // A hard link is a second name for the same file, with no path in common to follow. Comparing
    // cleaned-up paths would miss it; the files themselves have to be compared.
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("first.TXT")).constData(),
                     QFile::encodeName(dir.filePath("hard.TXT")).constData()),
              0);
    const QStringList spellings = {dir.filePath("linked/first.TXT"), dir.filePath("sub/../first.TXT"),
                                   dir.filePath("hard.TXT")};
    for (const QString &spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        SetFileDialogHandler([&spelling](const FileDialogRequest &) { return QStringList{spelling}; });
        BoxRecorder boxes;
        frame->OpenChild(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(editWindows().size(), 1u);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("DOCUMENT ALREADY OPEN"), std::string::npos) << boxes.seen[0].text;
    }

    frame->OpenOld(platform::FilePath::fromRecorded(write("second.TXT", "second\r\n")), false);
    ASSERT_EQ(editWindows().size(), 2u);
    TEditForm *second = editWindows().back();
    second->Memo->insertPlainText("changed ");
    for (const QString &spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        SetFileDialogHandler([&spelling](const FileDialogRequest &) { return QStringList{spelling}; });
        BoxRecorder boxes;
        // Yes is ready for a question about replacing the file, but the one box that appears must
        // be the refusal.
        boxes.answers = {BoxAnswer::Yes};
        second->Document()->SaveAs1Click(false);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("DOCUMENT ALREADY OPEN"), std::string::npos) << boxes.seen[0].text;
        EXPECT_NE(boxes.seen[0].text.find("TXT"), std::string::npos) << boxes.seen[0].text; // names the file
        EXPECT_EQ(qvtest::readFileBytes(dir.filePath("first.TXT")), "first\r\n");
        // The document also keeps its own name, so the next ordinary save goes to its own file.
        EXPECT_EQ(second->Document()->fFilename, platform::FilePath::fromQString(dir.filePath("second.TXT")));
    }
}

// Followed links, the command line and projects open files through the same routes: a file open
// already is brought to the front instead.
TEST_F(FrameDocuments, OpeningAnOpenFileAgainShowsItsWindow)
{
    const std::string first = write("first.TXT", "first\r\n");
    frame->OpenOld(platform::FilePath::fromRecorded(first), false);
    frame->OpenOld(platform::FilePath::fromRecorded(write("second.TXT", "second\r\n")), false);
    ASSERT_EQ(editWindows().size(), 2u);
    TEditForm *firstWindow = editWindows().front();
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("linked")));
    BoxRecorder boxes;
    // Unlike the frame's Open, this route shows no message for a file that is already open. It
    // activates the existing window, even through the linked folder.
    Hooks.OpenDocument(platform::FilePath::fromQString(dir.filePath("linked/first.TXT")), false);
    EXPECT_EQ(editWindows().size(), 2u);
    EXPECT_EQ(frame->ActiveDocumentWindow(), firstWindow);

    frame->OpenOld(platform::FilePath::fromRecorded(write("third.TXT", "third\r\n")), false);
    // Read-only is asked for while the file is open for writing. The existing window is shown all
    // the same, and no second one is made.
    ProjectHooks.OpenOldByType(platform::FilePath::fromRecorded(first), "TEXT", true);
    EXPECT_EQ(editWindows().size(), 3u);
    EXPECT_EQ(frame->ActiveDocumentWindow(), firstWindow);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(FrameDocuments, MissingAndReadOnlyTextFilesOpenAsTheBaseClassSays)
{
    BoxRecorder boxes;
    const std::string missing = platform::toCp1252(dir.filePath("gone.txt"));
    frame->OpenOld(platform::FilePath::fromRecorded(missing), false);
    // The window of a failed opening closes through the event queue, so it is counted after the
    // events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editWindows().empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("FILE WILL NOT OPEN"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(missing), std::string::npos);
    EXPECT_TRUE(App->fDocumentList.empty());

    // The project reader opens by type; a read-only text cannot be typed into or saved.
    const std::string path = write("fixed.rp", "fixed\r\n");
    ProjectHooks.OpenOldByType(platform::FilePath::fromRecorded(path), "TEXT", true);
    ASSERT_EQ(editWindows().size(), 1u);
    TEditForm *window = editWindows()[0];
    EXPECT_TRUE(window->Memo->isReadOnly());
    // Holding no file open means that the save command below has nothing to write to, and the
    // bytes on disk stay as they were.
    EXPECT_EQ(window->Document()->fFile, nullptr) << "a read-only document does not keep its file";
    EXPECT_EQ(AppOptions->ReopenFiles[0], path + "[READONLY]");
    frame->DispatchCommand(cmdSave);
    QFile kept(QString::fromStdString(path));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("fixed\r\n"));
}

TEST_F(FrameDocuments, ProjectsMakeNewDocumentsByTypeCode)
{
    BoxRecorder boxes;
    TDocument *text = ProjectHooks.NewDocument("TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->itsFileType, "TEXT");
    EXPECT_EQ(editWindows().size(), 1u);
    EXPECT_TRUE(boxes.seen.empty());
    // A type whose windows cannot be made and a type that is unknown both give a null pointer and
    // a message, so callers must check the result.
    EXPECT_EQ(ProjectHooks.NewDocument("MSTD"), nullptr);
    EXPECT_EQ(ProjectHooks.NewDocument("ZZZZ"), nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[0].text.find("State model"), std::string::npos);
}

TEST_F(FrameDocuments, AFailedOpeningWhoseBoxRunsEventsClosesItsWindowOnlyAfterwards)
{
    // A real box runs an event loop of its own: a close posted before it would free the document
    // (deferred deletions included) while the opening still reads it.
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.TXT"));
    const std::string path = platform::toCp1252(dir.filePath("folder.TXT"));
    std::vector<std::string> seen;
    const MessageBoxHandler previous = SetMessageBoxHandler([&seen](const BoxRequest &request) {
        seen.push_back(request.text);
        QCoreApplication::processEvents();
        // Deferred deletions are not sure to run with the ordinary events, so they are sent here
        // by name. A window closed too early would be freed at this point, inside the opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return BoxAnswer::Ok;
    });
    frame->OpenOld(platform::FilePath::fromRecorded(path), false);
    // The old handler returns before the list it would otherwise write to goes out of scope.
    SetMessageBoxHandler(previous);
    EXPECT_FALSE(seen.empty()) << "the failed opening says why";
    // The closing must still happen, just later: once the opening has returned, these events take
    // the window away.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editWindows().empty());
}
