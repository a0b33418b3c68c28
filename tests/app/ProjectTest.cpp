/*
 * Runs the commands that save, open, close and create projects on real files in a temporary
 * folder, with document windows that log what happens to them. The state is global:
 * ProjectFolderPath and ProjectFileName name the project file, AppOptions holds the user's name
 * and the recent projects, and hook tables replace the makers of documents; the fixtures set these
 * and put them back. A typical test opens windows, calls DoSaveProject, decodes the bytes on disk,
 * closes the windows and calls OpenProject, whose hook fills `opened`. BoxRecorder collects
 * message boxes and supplies their answers, and the new-project tests drive TNewProjectDlg through
 * OKBtnClick.
 */
#include "AppTestSupport.h"
#include "../runtime/ModalHelper.h"
#include "support/NamedPipe.h"

#include "app/core/TDocument.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/project/ProjectCommands.h"
#include "app/project/ProjectDocs.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/project/TNewProjectDlg.h"
#include "app/project/TOpenProjectDlg.h"
#include "app/project/TProjectFile.h"
#include "app/services/ProjectServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/archives/ZipFolders.h"
#include "runtime/dialogs/FilePickers.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "support/TestSupport.h"

using namespace apptest;
using platform::FilePath;

namespace {

// A path as the file system (or a literal in the test) names it.
FilePath pj(const std::string &bytes)
{
    return FilePath::fromFileSystem(bytes);
}
// Needed beside the other two: a string literal converts equally well to std::string and to
// QString, so without this overload such a call would be ambiguous.
FilePath pj(const char *bytes)
{
    return FilePath::fromFileSystem(bytes);
}
FilePath pj(const QString &path)
{
    return FilePath::fromQString(path);
}

// Gives the bytes by which the file system knows the path. The tests compare them with log entries
// and put them into options and a shell command.
std::string local(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Undoes what local() does: the bytes are decoded into a QString before the file is read, so paths
// built as std::string work too.
std::string qvtestRead(const std::string &path)
{
    return qvtest::readFileBytes(QFile::decodeName(QByteArray::fromStdString(path)));
}
std::string qvtestRead(const QString &path)
{
    return qvtest::readFileBytes(path);
}
std::string qvtestRead(const FilePath &path)
{
    return qvtest::readFileBytes(path.toQString());
}

// Project fixture: a frame, a project folder, and document kinds that open as recording windows.
class ProjectTest : public FrameFixture {
protected:
    // The base fixture runs first because it provides the frame used here. Fresh options keep the
    // recent projects of one test out of the next, and the user name "Ann" is what turns the
    // proposed project file into "Ann.PJ".
    void SetUp() override
    {
        FrameFixture::SetUp();
        frame->resize(1000, 800);
        frame->show();
        CreateAppOptions() = AppOptionsRecType{};
        AppOptions->Name = "Ann";
        folder = tmp.filePath("Shop");
        QDir().mkpath(folder);
        ProjectFolderPath = pj(folder);
        // The folder is set but no project is named yet. Tests that want to save without a file
        // dialog set ProjectFileName themselves; with an empty name, saving asks for one.
        ProjectFileName = {};
        // Replaces the opening of a stored document by its type: a recording window appears with
        // the path and read-only flag that OpenProject passed. The order of `opened` is therefore
        // the order in which the project's slots were opened.
        ProjectHooks.OpenOldByType.Replace([this](const FilePath &file, const std::string &type, bool readOnly) {
            if (refuseOpen.count(file))
                return;
            RecordingView *view = OpenWindow(*frame, type, &log);
            view->fDocument->fFilename = file;
            view->fDocument->fReadOnly = readOnly;
            opened.push_back(file);
        });
        // Counts the requests to write the options, so a test can tell a change held in memory
        // from one that was passed on for writing.
        Hooks.WriteOptions.Replace([this] { ++optionWrites; });
    }
    void TearDown() override
    {
        // The hooks hold lambdas that capture this fixture or locals of a test. They are dropped
        // here, since calling one after the test would reach objects that no longer exist.
        ProjectHooks = ProjectServices{};
        Hooks.WriteOptions.Unregister();
        SetUpgradeProjectQuestion(nullptr);
        FrameFixture::TearDown();
        ProjectFolderPath = {};
        ProjectFileName = {};
        AppOptions.reset();
    }

    // Opens a recording window at a given place. An empty path gives an untitled document. The
    // window owns the document, so the returned pointer is good until that window is closed and
    // deleted.
    TDocument *openDocument(const FilePath &path, const std::string &type, QRect place)
    {
        RecordingView *view = OpenWindow(*frame, type, &log);
        view->fDocument->fFilename = path;
        QWidget *window = DocumentFrameWindow(view->fDocument);
        // The window is taken out of any maximised state before its place is set; otherwise the
        // rectangle would not be the one that a later save reads from the window.
        window->showNormal();
        window->setGeometry(place);
        return view->fDocument;
    }
    FilePath inProject(const std::string &name) const { return ProjectFolderPath / pj(name); }
    // A file in the project folder (name with its leading separator) holding `contents`.
    void putFile(const QString &name, const QByteArray &contents) const
    {
        // Creates the parent folders first, so names such as "/Models/Sub/Deep.CLS" work in an
        // empty project. When the open fails, ASSERT_TRUE leaves this helper but not the calling
        // test.
        QDir().mkpath(QFileInfo(folder + name).path());
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    FilePath projectPath() const { return ProjectFolderPath / pj("Ann.PJ"); }
    void closeAll()
    {
        // Closed windows are deleted by a posted event, and no event loop runs in a test. The
        // event is therefore delivered by hand, after which the document list must be empty.
        frame->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(App->fDocumentList.empty());
    }

    QTemporaryDir tmp;
    QString folder;
    // Paths in the order OpenProject asked for them. The list grows over several openings, so a
    // test that opens twice clears it in between.
    std::vector<FilePath> opened;
    std::set<FilePath> refuseOpen;
    int optionWrites = 0;
};

TEST_F(ProjectTest, SaveAndReopenPutsEveryWindowBack)
{
    BoxRecorder boxes;
    // Naming the project file beforehand lets DoSaveProject write to it without a file dialog.
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    TDocument *dfd = openDocument(inProject("Shop.DFD"), "MDFD", {10, 20, 300, 200});
    TDocument *other = openDocument(pj("/elsewhere/Common.DD"), "MDIC", {50, 60, 320, 220});
    TDocument *erd = openDocument(inProject("Data.ERD"), "MERD", {5, 5, 200, 150});
    frame->BringToFront(dfd->fMainForm); // the active document is stored last
    DoSaveProject();

    const std::string bytes = qvtestRead(projectPath());
    ASSERT_EQ(bytes.size(), 48402u);
    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(bytes));
    ASSERT_EQ(docs.NumDocs, 3);
    // The slots are looked up by file name because only the place of the active document, the last
    // slot, is of interest here.
    std::map<std::string, ProjectDocRec> byName;
    for (int i = 0; i < 3; ++i)
        byName[docs.Doc[std::size_t(i)].DocName] = docs.Doc[std::size_t(i)];
    EXPECT_EQ(docs.Doc[2].DocName, "Shop.DFD");
    EXPECT_EQ(byName["Shop.DFD"].DocFolder, "");
    EXPECT_EQ(byName["Shop.DFD"].DocType, "MDFD");
    // Stored rectangles hold edges, not sizes: a window at (10, 20) of 300 x 200 gives right 10 +
    // 300 = 310 and bottom 20 + 200 = 220. A document of the project folder has an empty folder,
    // any other its full one.
    EXPECT_EQ(byName["Shop.DFD"].WindowRect, (SRect{10, 20, 310, 220}));
    EXPECT_EQ(byName["Common.DD"].DocFolder, "/elsewhere");
    EXPECT_EQ(byName["Data.ERD"].WindowRect, (SRect{5, 5, 205, 155}));
    (void)other;
    (void)erd;

    closeAll();
    // Cleared so that the check of ProjectFileName below proves that OpenProject set it again.
    ProjectFileName = {};
    OpenProject(projectPath());
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened.back(), inProject("Shop.DFD"));
    EXPECT_EQ(opened[1], pj("/elsewhere/Common.DD")); // its own folder, not the project's
    for (TDocument *d : App->fDocumentList) {
        const QRect g = DocumentFrameWindow(d)->geometry();
        const ProjectDocRec &slot = byName[QFileInfo(d->fFilename.toQString()).fileName().toStdString()];
        // Width and height come from subtracting the stored edges. QRect::right() would not do for
        // this, as it lies one less than left plus width.
        EXPECT_EQ(g, QRect(slot.WindowRect.Left, slot.WindowRect.Top, slot.WindowRect.Right - slot.WindowRect.Left,
                           slot.WindowRect.Bottom - slot.WindowRect.Top))
            << d->fFilename.inMessage();
    }
    EXPECT_EQ(ActiveProjectDocument()->fFilename, inProject("Shop.DFD"));
    EXPECT_EQ(ProjectFileName, pj("Ann.PJ"));
    EXPECT_EQ(FilePath::fromRecorded(AppOptions->LastProjectName), projectPath());
    EXPECT_EQ(FilePath::fromRecorded(AppOptions->ReopenProjects[0]), projectPath());

    // Documents already open are not opened twice.
    opened.clear();
    OpenProject(projectPath());
    EXPECT_TRUE(opened.empty());
}

// A project folder moved or copied elsewhere reopens the documents of its sub-folders from the
// new place: the project file holds their old full folders.
TEST_F(ProjectTest, AMovedOrCopiedProjectOpensItsSubFolderDocumentsFromTheNewPlace)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    putFile("/Top.CLS", "top");
    putFile("/Models/Sub/Deep.CLS", "deep");
    const QString shared = tmp.filePath("Shared");
    QDir().mkpath(shared);
    // Creates an empty file, so the shared document exists on disk outside the project folder and
    // is a document whose place must not change.
    QFile(shared + "/Common.DD").open(QIODevice::WriteOnly);
    openDocument(inProject("Top.CLS"), "CLAS", {10, 10, 200, 150});
    openDocument(inProject("Models/Sub/Deep.CLS"), "CLAS", {20, 20, 200, 150});
    openDocument(pj(shared + "/Common.DD"), "MDIC", {30, 30, 200, 150});
    DoSaveProject();
    closeAll();

    const std::vector<std::string> expectedNames = {"Top.CLS", "Models/Sub/Deep.CLS"};
    // Opens the project file in the given folder and compares the opened paths as sets, since
    // order does not matter here. Documents of the project must come from that folder: opened from
    // "Copies/Shop", the third-level file is "Copies/Shop/Models/Sub/Deep.CLS". The shared
    // document is expected at its one place each time.
    auto openAt = [&](const QString &projectFolder) {
        opened.clear();
        ProjectFileName = {};
        OpenProject(pj(projectFolder + "/Ann.PJ"));
        std::set<FilePath> got(opened.begin(), opened.end());
        std::set<FilePath> want = {pj(shared + "/Common.DD")};
        for (const std::string &name : expectedNames)
            want.insert(pj(projectFolder) / pj(name));
        EXPECT_EQ(got, want);
        closeAll();
    };

    // Copied: the old folder still holds the project, and its copy must not be edited instead.
    const QString copy = tmp.filePath("Copies/Shop");
    QDir().mkpath(tmp.filePath("Copies"));
    // The copy is made outside the program, as a user would make it, so nothing in the project
    // file is rewritten. The quotes keep a path with blanks together for the shell.
    ASSERT_EQ(std::system(("cp -r '" + local(folder) + "' '" + local(copy) + "'").c_str()), 0);
    openAt(copy);

    // Moved: the old folder is gone.
    const QString moved = tmp.filePath("Elsewhere/Shop");
    QDir().mkpath(tmp.filePath("Elsewhere"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    openAt(moved);
    EXPECT_TRUE(boxes.seen.empty());

    // Where the project is now decides even for a copy whose original is still there.
    openAt(copy);
}

// A document beside the project (not in one of its sub-folders) stays where it is, and one whose
// new place is missing keeps its stored path, which the failed opening then names.
TEST(ProjectSlotPaths, OnlySubFoldersOfTheProjectFollowIt)
{
    QTemporaryDir tmp;
    const std::string root = local(tmp.path());
    // What exists on disk decides each answer below. "Old/Shop" holds the project file and
    // "Old/Lib" does not, while "New/Shop/Lib/L.CLS" is a namesake that a rule looking at folder
    // names alone would wrongly choose.
    for (const char *file :
         {"/Old/Shop/Ann.PJ", "/Old/Shop/Sub/A.CLS", "/Old/Lib/L.CLS", "/New/Shop/Sub/A.CLS", "/New/Shop/Lib/L.CLS"}) {
        QDir().mkpath(QFileInfo(tmp.path() + file).path());
        QFile(tmp.path() + file).open(QIODevice::WriteOnly);
    }
    // The slot's path, as the file system names it.
    auto slotPath = [](const ProjectDocRec &slot, const std::string &projectFolder, const char *projectFile) {
        return ProjectSlotPath(slot, pj(projectFolder), pj(projectFile)).bytes();
    };
    auto slotOf = [](const std::string &folder, const std::string &name) {
        ProjectDocRec slot;
        slot.DocFolder = folder;
        slot.DocName = name;
        return slot;
    };
    const std::string now = root + "/New/Shop";
    // An empty stored folder means the project's own, and the read-only mark is cut off before the
    // path is built.
    EXPECT_EQ(slotPath(slotOf("", "A.CLS[READONLY]"), now, "Ann.PJ"), now + "/A.CLS");
    // "Old/Shop" above the stored folder holds Ann.PJ, so "Sub" is taken as a sub-folder of the
    // project and looked up below the new place. The next case shows that a trailing separator
    // changes nothing.
    EXPECT_EQ(slotPath(slotOf(root + "/Old/Shop/Sub", "A.CLS"), now, "Ann.PJ"), now + "/Sub/A.CLS");
    EXPECT_EQ(slotPath(slotOf(root + "/Old/Shop/Sub/", "A.CLS"), now, "Ann.PJ"), now + "/Sub/A.CLS");
    // The library's folder never held the project: it is another folder of the user's.
    EXPECT_EQ(slotPath(slotOf(root + "/Old/Lib", "L.CLS"), now, "Ann.PJ"), root + "/Old/Lib/L.CLS");
    // The old folder no longer exists, so the file at the new place has to decide. X.CLS is not
    // under "New/Shop/Sub" and keeps its stored path; A.CLS in the next case is there and is taken
    // from it.
    EXPECT_EQ(slotPath(slotOf(root + "/Gone/Shop/Sub", "X.CLS"), now, "Ann.PJ"), root + "/Gone/Shop/Sub/X.CLS");
    EXPECT_EQ(slotPath(slotOf(root + "/Gone/Shop/Sub", "A.CLS"), now, "Ann.PJ"), now + "/Sub/A.CLS");
    // Unmoved: the stored place is the project's own.
    EXPECT_EQ(slotPath(slotOf(root + "/Old/Shop/Sub", "A.CLS"), root + "/Old/Shop", "Ann.PJ"),
              root + "/Old/Shop/Sub/A.CLS");
}

// A project remembers a shown tool window by name. Reopened in a later run that has not shown it
// yet, the window is made then, shown inside the frame where it was, and made only once.
TEST_F(ProjectTest, AToolWindowNotYetMadeIsMadeWhenAProjectReopensIt)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    int made = 0;
    // Counts how often the window is made. The total of 2 below is one call from this test and one
    // from OpenProject. The lambda refers to the local counter, so the hook is emptied at the end
    // of the test.
    ToolWindowHooks.MakeTeamWindow.Replace([&made](QWidget *owner) {
        ++made;
        return new QWidget(owner);
    });
    QWidget *team = MakeToolWindow(ToolWindowKind::Team);
    ASSERT_NE(team, nullptr);
    ShowToolWindow(team);
    FrameWindowOf(team)->setGeometry(20, 30, 300, 200);
    openDocument(inProject("A.DFD"), "MDFD", {10, 10, 300, 200});
    DoSaveProject();
    // The next run starts without it.
    HideToolWindow(team);
    // Deleting the widget also empties TeamWindow, as the assertion below confirms. That puts the
    // program in the state of a fresh run in which the team window has not been shown.
    delete team;
    closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(TeamWindow, nullptr);

    OpenProject(projectPath());
    ASSERT_NE(TeamWindow, nullptr) << "the project asked for it by name";
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(ToolWindowVisible(TeamWindow));
    auto *sub = qobject_cast<QMdiSubWindow *>(FrameWindowOf(TeamWindow));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame->MdiArea());
    EXPECT_EQ(sub->geometry(), QRect(20, 30, 300, 200));
    // The tool window has its own slot in the project file, yet it must not go through the hook
    // that opens documents.
    EXPECT_EQ(opened, std::vector<FilePath>{inProject("A.DFD")});
    HideToolWindow(TeamWindow);
    delete TeamWindow.data();
    ToolWindowHooks.MakeTeamWindow = {};
}

TEST_F(ProjectTest, ToolWindowsAndFarPlacesComeBackInsideTheFrame)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    // Created as a window of its own, so finding it in an MDI sub-window later proves that
    // ShowToolWindow or the reopening put it inside the frame.
    auto *clipboard = new QWidget(frame.get(), Qt::Window);
    ClipboardWindow = clipboard;
    ShowToolWindow(clipboard);
    FrameWindowOf(clipboard)->setGeometry(0, 0, 300, 200);
    TDocument *far = openDocument(inProject("Far.DFD"), "MDFD", {10, 10, 300, 200});
    DoSaveProject();
    ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(docs.NumDocs, 2);
    // The far document was saved on a larger screen.
    for (ProjectDocRec &slot : docs.Doc) {
        // The place is 400 wide and 800 high, starting at (3000, 2500). It lies outside the 1000 x
        // 800 frame and is as tall as the whole frame, so the reopening has to see to its size as
        // well as its position.
        if (slot.DocName == "Far.DFD")
            slot.WindowRect = SRect{3000, 2500, 3400, 3300};
    }
    (void)far;
    HideToolWindow(clipboard);
    closeAll();
    // The changed list goes back through TProjectFile. WriteProjectFile takes no path: the global
    // folder and file name decide where it writes, so both must still be those of this project.
    TProjectFile rewritten;
    rewritten.Init();
    rewritten.fProjectDocs = docs;
    rewritten.WriteProjectFile();
    OpenProject(projectPath());

    const QRect area = frame->MdiArea()->viewport()->rect();
    auto *sub = qobject_cast<QMdiSubWindow *>(FrameWindowOf(clipboard));
    ASSERT_NE(sub, nullptr) << "the clipboard window comes back inside the frame";
    EXPECT_EQ(sub->mdiArea(), frame->MdiArea());
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 300, 200));
    ASSERT_EQ(App->fDocumentList.size(), 1u);
    const QRect g = DocumentFrameWindow(App->fDocumentList.front())->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    // The pointer turns null if hiding destroys the widget, and deleting null does nothing. The
    // global is cleared before the deletion so that it does not keep an address of a widget that
    // is gone.
    QPointer<QWidget> kept = clipboard;
    HideToolWindow(clipboard);
    ClipboardWindow = nullptr;
    delete kept.data();
}

TEST_F(ProjectTest, AProjectNamedFromTheCurrentFolderIsHeldByItsFullPath)
{
    // Closing packs and removes the project folder by this path: "." would be the current folder.
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();
    closeAll();
    // The working folder belongs to the whole process. It is put back directly after the command
    // and before the checks, so a failed check cannot leave the following tests in a folder that
    // will be deleted.
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    // With no folder known, the full path can come only from the relative name and the current
    // folder.
    ProjectFolderPath = {};
    OpenProject(pj("Ann.PJ"));
    QDir::setCurrent(kept);
    EXPECT_EQ(ProjectFolderPath, pj(QFileInfo(folder).absoluteFilePath()));
    EXPECT_EQ(opened, std::vector<FilePath>{pj(QFileInfo(folder).absoluteFilePath() + "/Shop.DFD")});
}

TEST_F(ProjectTest, MaximisedAndReadOnlyDocumentsAreMarked)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("A.SC"), "DESD", {0, 0, 100, 100});
    TDocument *ro = openDocument(inProject("B.SC"), "DESD", {0, 0, 100, 100});
    // Set on the document after it was opened; the save reads the flag and records it as a mark
    // behind the file name.
    ro->fReadOnly = true;
    TDocument *big = openDocument(inProject("C.SC"), "DESD", {0, 0, 100, 100});
    // Maximised last and therefore the active document, which is why it is looked for in the last
    // slot.
    DocumentFrameWindow(big)->showMaximized();
    DoSaveProject();
    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(docs.NumDocs, 3);
    // The active (maximised) document is the third slot: its place is computed from the slot.
    EXPECT_EQ(docs.Doc[2].DocName, "C.SC");
    EXPECT_EQ(docs.Doc[2].WindowState, kWindowMaximised);
    bool sawReadOnly = false;
    // Any slot may hold the read-only document as far as this test is concerned, so the whole list
    // is searched for the marked name.
    for (int i = 0; i < 3; ++i)
        sawReadOnly |= docs.Doc[std::size_t(i)].DocName == "B.SC[READONLY]";
    EXPECT_TRUE(sawReadOnly);

    closeAll();
    OpenProject(projectPath());
    ASSERT_EQ(App->fDocumentList.size(), 3u);
    for (TDocument *d : App->fDocumentList) {
        // Compares the flag with whether this is B.SC, so one line checks both directions: B.SC
        // must come back read-only and the other two writable. The path must match without the
        // mark.
        EXPECT_EQ(d->fReadOnly, d->fFilename == inProject("B.SC")) << d->fFilename.inMessage();
        if (d->fFilename == inProject("C.SC")) {
            EXPECT_TRUE(DocumentFrameWindow(d)->isMaximized());
        }
    }
}

// The project file records each document in Windows-1252, a letter beyond it as its character
// reference: a document named in another script is recorded and reopens under the file's own name,
// as one the code page holds does, and the active one keeps its place. (Such documents were once
// left out.)
TEST_F(ProjectTest, DocumentsNamedInAnyScriptAreRecordedAndReopen)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    // Windows-1252 holds this accented letter as the single byte E9, so the name is recorded with
    // that byte. The Cyrillic name in the next line has no such bytes and takes the other way.
    const FilePath cafe = ProjectFolderPath / pj(QStringLiteral("Caf\u00e9.DFD"));
    const FilePath plan = ProjectFolderPath / pj(QStringLiteral("\u043f\u043b\u0430\u043d.SC"));
    TDocument *first = openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 100, 100});
    openDocument(cafe, "MDFD", {0, 0, 100, 100});
    openDocument(plan, "DESD", {0, 0, 100, 100});
    frame->BringToFront(first->fMainForm);
    DoSaveProject();
    // The text after << is evaluated only when the check fails, that is, when there is a first box
    // to show; with an empty list seen[0] is not touched.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;

    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(docs.NumDocs, 3);
    // The four letters are U+043F, U+043B, U+0430 and U+043D, in decimal 1087, 1083, 1072 and
    // 1085, each written as a reference of its own. The extension is plain ASCII and stays as it
    // is.
    EXPECT_EQ(docs.Doc[0].DocName, "&#1087;&#1083;&#1072;&#1085;.SC");
    EXPECT_EQ(docs.Doc[1].DocName, "Caf\xe9.DFD");
    EXPECT_EQ(docs.Doc[2].DocName, "Shop.DFD"); // the active document is still reopened last

    closeAll();
    OpenProject(projectPath());
    EXPECT_EQ(opened, (std::vector<FilePath>{plan, cafe, inProject("Shop.DFD")}));

    // A project folder in another script is never recorded: its documents are listed by name.
    closeAll();
    opened.clear();
    boxes.seen.clear();
    // The new project folder itself has a Cyrillic name. Its document is stored with an empty
    // folder, so nothing of that name has to go into the project file, while the options do record
    // it.
    const QString documents = tmp.filePath(QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b"));
    ASSERT_TRUE(QDir().mkpath(documents));
    ProjectFolderPath = pj(documents);
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 100, 100});
    DoSaveProject();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    const ProjectDocsType there = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(documents + "/Ann.PJ")));
    ASSERT_EQ(there.NumDocs, 1);
    EXPECT_EQ(there.Doc[0].DocName, "Shop.DFD");
    EXPECT_EQ(there.Doc[0].DocFolder, "");
    closeAll();
    OpenProject(projectPath());
    EXPECT_EQ(opened, std::vector<FilePath>{inProject("Shop.DFD")});
    EXPECT_EQ(FilePath::fromRecorded(AppOptions->ReopenProjects[0]), projectPath());
    // The options record the folder in Windows-1252, a letter beyond it as its reference ("Д").
    EXPECT_NE(AppOptions->ReopenProjects[0].find("&#1044;"), std::string::npos) << AppOptions->ReopenProjects[0];
    EXPECT_NE(AppOptions->LastProjectName.find("&#1044;"), std::string::npos) << AppOptions->LastProjectName;
    EXPECT_EQ(FilePath::fromRecorded(AppOptions->LastProjectName), projectPath());
}

// A name or folder whose record does not fit the list's 225-byte field is refused whole, said so
// with the path, and the other documents are listed; nothing is cut to a name that finds no file.
// (Such names were once listed cut: 32 Cyrillic letters are 64 bytes on disk but 228 recorded.)
TEST_F(ProjectTest, ADocumentWhoseRecordDoesNotFitItsFieldIsLeftOutAndNamed)
{
    BoxRecorder boxes;
    ProjectFileName = pj("Ann.PJ");
    // Each letter is recorded as "&#1087;", seven bytes.
    const FilePath fits = ProjectFolderPath / pj(QString(31, QChar(0x043f)) + QStringLiteral(".DFD"));    // 221 bytes
    const FilePath tooLong = ProjectFolderPath / pj(QString(32, QChar(0x043f)) + QStringLiteral(".DFD")); // 228
    const QString deepFolder = tmp.filePath(QString(40, QChar(0x0434)));
    QDir().mkpath(deepFolder);
    const FilePath elsewhere = pj(deepFolder + QStringLiteral("/Far.DFD")); // a folder of 280 bytes recorded
    TDocument *readOnly = openDocument(fits, "MDFD", {0, 0, 100, 100});
    // The mark adds 10 bytes: 221 + 10 = 231 is more than 225. The name is refused in this state
    // even though it would fit without the mark.
    readOnly->fReadOnly = true; // "[READONLY]" must fit too
    openDocument(tooLong, "MDFD", {0, 0, 100, 100});
    openDocument(elsewhere, "MDFD", {0, 0, 100, 100});
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 100, 100});
    DoSaveProject();

    // One box for each refused document. They may come in any order, so each path is searched for
    // in all of the boxes, together with the heading.
    ASSERT_EQ(boxes.seen.size(), 3u);
    for (const FilePath &refused : {fits, tooLong, elsewhere}) {
        const bool named = std::any_of(boxes.seen.begin(), boxes.seen.end(), [&refused](const BoxRequest &box) {
            return box.text.find("PATH NOT RECORDED") != std::string::npos
                   && box.text.find(refused.inMessage()) != std::string::npos;
        });
        EXPECT_TRUE(named) << refused.inMessage();
    }
    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(docs.NumDocs, 1);
    EXPECT_EQ(docs.Doc[0].DocName, "Shop.DFD");

    // Open writable, the name that fitted with the mark fits alone.
    closeAll();
    boxes.seen.clear();
    // The same file opened without the read-only flag needs 221 bytes and is recorded. Decoding
    // the stored name must give back the file's real name, not the references.
    openDocument(fits, "MDFD", {0, 0, 100, 100});
    DoSaveProject();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    const ProjectDocsType again = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(again.NumDocs, 1);
    EXPECT_EQ(FilePath::fromRecorded(again.Doc[0].DocName), fits.fileName());
    closeAll();
    OpenProject(projectPath());
    EXPECT_EQ(opened, std::vector<FilePath>{fits});
}

TEST_F(ProjectTest, CancellingASaveAsEndsTheCommand)
{
    // The user cancelled the untitled document's Save As: nothing more is asked or written.
    BoxRecorder boxes;
    std::vector<std::string> asked;
    // An empty list is how the dialog reports that the user cancelled. The titles are kept to tell
    // the Save As of the document from the question for the project file.
    SetFileDialogHandler([&asked](const FileDialogRequest &request) {
        asked.push_back(request.title.toStdString());
        return QStringList{};
    });
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    // The empty path makes this document untitled, so saving has to ask for a name.
    // ProjectFileName is empty too: going on after the cancel would bring up the second dialog,
    // which must not appear.
    openDocument(FilePath(), "MERD", {0, 0, 200, 200});
    EXPECT_FALSE(DoSaveProject());
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Save Project"), 0);
    EXPECT_TRUE(ProjectFileName.empty());
    EXPECT_FALSE(QFileInfo::exists(projectPath().toQString()));
}

// With no user name set, the project is named after its first document, else "Untitled"; a name
// that is only the extension is refused and asked again.
TEST_F(ProjectTest, SaveProjectProposesARealNameAndRefusesABareExtension)
{
    BoxRecorder boxes;
    AppOptions->Name.clear();
    EXPECT_EQ(ProposedProjectFileName(), pj("Untitled.PJ"));
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    EXPECT_EQ(ProposedProjectFileName(), pj("Shop.PJ"));
    // The user's name comes before the first document's name: with both at hand the proposal
    // changes from "Shop.PJ" to "Ann.PJ". It is cleared again so that the save below starts from
    // the document's name.
    AppOptions->Name = "Ann";
    EXPECT_EQ(ProposedProjectFileName(), pj("Ann.PJ"));
    AppOptions->Name.clear();

    std::vector<QString> proposed;
    // One answer is taken per request, so the list must hold as many as there are dialogs. The
    // first is refused for having nothing before the extension, the second is accepted, and both
    // dialogs must propose "Shop.PJ".
    std::deque<QString> answers{inProject(".PJ").toQString(), inProject("Shop.PJ").toQString()};
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        proposed.push_back(request.fileName);
        const QString answer = answers.front();
        answers.pop_front();
        return QStringList{answer};
    });
    EXPECT_TRUE(DoSaveProject());
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(proposed, (std::vector<QString>{"Shop.PJ", "Shop.PJ"}));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("is only an extension"), std::string::npos) << boxes.seen[0].text;
    EXPECT_FALSE(QFileInfo::exists(inProject(".PJ").toQString()));
    EXPECT_TRUE(QFileInfo::exists(inProject("Shop.PJ").toQString()));
    EXPECT_EQ(ProjectFileName, pj("Shop.PJ"));
}

TEST_F(ProjectTest, SlotRectangleOfAMaximisedWindowFollowsItsSlotNumber)
{
    TProjectFile project;
    project.Init();
    // With two slots counted as used, AddDoc fills index 2. For a maximised window the stored
    // place follows from that index and not from the 100 x 100 window: here 390 x 290 at (70, 70).
    project.fProjectDocs.NumDocs = 2;
    TDocument *d = openDocument(inProject("X.SC"), "DESD", {0, 0, 100, 100});
    DocumentFrameWindow(d)->showMaximized();
    project.AddDoc(d);
    EXPECT_EQ(project.fProjectDocs.Doc[2].WindowRect, (SRect{70, 70, 460, 360}));
}

TEST_F(ProjectTest, SavingWithoutDocumentsWritesNothing)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    DoSaveProject();
    // The one box says that there is nothing to save, and the check after it makes sure that no
    // empty project file is left behind.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NO PROJECT DOCUMENTS"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(projectPath().toQString()));
}

TEST_F(ProjectTest, OpeningKeepsABackupOfTheProjectFileThatRestoreReopens)
{
    BoxRecorder boxes;
    AppOptions->SaveBackups = true;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();
    const std::string good = qvtestRead(projectPath());
    closeAll();

    // The backup is made on opening, not on saving. It goes to "Backups" with "BK" put before the
    // extension and must equal the saved file byte for byte.
    OpenProject(projectPath());
    const QDir backups(folder + "/Backups");
    EXPECT_EQ(backups.entryList(QDir::Files), QStringList{"AnnBK.PJ"});
    EXPECT_EQ(qvtestRead(backups.filePath("AnnBK.PJ")), good);
    closeAll();

    // A damaged project file leaves the backup of the last good opening, which Restore puts back.
    QFile damaged(projectPath().toQString());
    // Cuts the project file down to one byte. Opening it has to fail before a backup is taken, or
    // the damaged bytes would replace the last good copy.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("x");
    damaged.close();
    OpenProject(projectPath());
    EXPECT_EQ(qvtestRead(backups.filePath("AnnBK.PJ")), good);
    EXPECT_EQ(backups.entryList(QDir::Files), QStringList{"AnnBK.PJ"});

    opened.clear();
    SetFileDialogHandler([this](const FileDialogRequest &) { return QStringList{projectPath().toQString()}; });
    boxes.answers = {BoxAnswer::Yes};
    // The hook receives the project's path in its recorded form. It is turned back into a path and
    // given to the real OpenProject, so the test follows the restored file until its document is
    // open again.
    Hooks.OpenProject.Replace([](const std::string &p) { OpenProject(FilePath::fromRecorded(p)); });
    DoRestoreFromBackup();
    Hooks.OpenProject.Unregister();
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(qvtestRead(projectPath()), good);
    EXPECT_EQ(opened, std::vector<FilePath>{inProject("Shop.DFD")});
}

TEST_F(ProjectTest, RestoreRefusesAFileThatIsOpenInAWindow)
{
    // The open document would write its own contents over the restored file at its next save.
    putFile("/Shop.DFD", "damaged");
    putFile("/Backups/ShopBK.DFD", "good");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    BoxRecorder boxes;
    // Yes is kept ready so that a restore that went ahead would find its consent and overwrite the
    // file. The checks below would then see "good" in place of "damaged".
    boxes.answers = {BoxAnswer::Yes};
    std::vector<std::string> reopened;
    Hooks.OpenDocument.Replace([&reopened](const FilePath &p, bool) { reopened.push_back(p.inMessage()); });
    SetFileDialogHandler([this](const FileDialogRequest &) { return QStringList{inProject("Shop.DFD").toQString()}; });
    DoRestoreFromBackup();
    SetFileDialogHandler(nullptr);
    Hooks.OpenDocument.Unregister();
    EXPECT_EQ(qvtestRead(folder + "/Shop.DFD"), "damaged");
    EXPECT_TRUE(reopened.empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("DOCUMENT ALREADY OPEN"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("Shop.DFD"), std::string::npos) << boxes.seen[0].text;
}

TEST_F(ProjectTest, AProjectFileThatIsAPipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString local = projectPath().toQString();
    // Both are traps for a plain read: opening a pipe for reading waits until there is a writer,
    // and /dev/zero has no end. The command must report a damaged project file in either case.
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "named pipe" : "link to /dev/zero");
        // Clears the name for the pipe or link of this round. In the second round this removes
        // what the first one left at the path.
        QFile::remove(local);
        std::unique_ptr<qvtest::NamedPipe> fifo;
        if (pipe) {
            fifo = std::make_unique<qvtest::NamedPipe>(local);
            ASSERT_TRUE(fifo->made());
        } else {
            ASSERT_TRUE(QFile::link("/dev/zero", local));
        }
        BoxRecorder boxes;
        OpenProject(projectPath());
        ASSERT_FALSE(boxes.seen.empty());
        EXPECT_NE(boxes.seen[0].text.find("PROJECT FILE DAMAGED"), std::string::npos) << boxes.seen[0].text;
        EXPECT_TRUE(opened.empty());
        if (fifo) {
            // Gives a reader that was still waiting on the pipe some time to be noticed before the
            // helper is asked.
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
            EXPECT_FALSE(fifo->readerWaited());
        }
    }
    QFile::remove(local);
}

TEST_F(ProjectTest, ClosingAProjectWhoseFileBecameAPipeDoesNotWait)
{
    // The list is read once more on closing, to tell the project's own files from others.
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    const QString local = projectPath().toQString();
    // The path must be free before the pipe can be made there. No document is open, so closing has
    // nothing to save and reaches the reading of the list directly.
    QFile::remove(local);
    qvtest::NamedPipe fifo(local);
    ASSERT_TRUE(fifo.made());
    BoxRecorder boxes;
    EXPECT_TRUE(DoCloseProject());
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(fifo.readerWaited());
}

TEST_F(ProjectTest, ProjectFilesOfOtherSizesAreRefusedAndOldOnesUpgraded)
{
    // One byte less and one byte more than the current form, and a size far from both forms. The
    // message must contain the size that was found.
    for (int size : {48401, 48403, 100}) {
        BoxRecorder boxes;
        QFile f(projectPath().toQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, '\0'));
        f.close();
        OpenProject(projectPath());
        ASSERT_FALSE(boxes.seen.empty()) << size;
        EXPECT_NE(boxes.seen[0].text.find("PROJECT FILE DAMAGED"), std::string::npos) << size;
        EXPECT_NE(boxes.seen[0].text.find(std::to_string(size)), std::string::npos) << size;
        EXPECT_TRUE(opened.empty());
    }

    // A current file cut short to the older size is damaged, not old: it is left untouched.
    {
        ProjectDocsType docs;
        docs.NumDocs = 2;
        docs.Doc[0].DocName = "Shop.DFD";
        docs.Doc[0].DocType = "MDFD";
        docs.Doc[1].DocName = "Data.ERD";
        docs.Doc[1].DocType = "MERD";
        QByteArray current;
        ASSERT_TRUE(EncodeProjectDocs(docs, current));
        // The cut file has exactly the size of the older form, so its size alone would call for an
        // upgrade. In the older layout the type of slot 1 lies at byte 126, which here is a zero
        // inside the longer name field.
        const QByteArray cut = current.left(28002);
        QFile f(projectPath().toQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cut);
        f.close();
        bool asked = false;
        // The handler would agree to an upgrade and notes that it was asked. It must not be
        // reached, since converting these bytes would overwrite a damaged file with a wrong
        // reading of it.
        SetUpgradeProjectQuestion([&asked] {
            asked = true;
            return true;
        });
        BoxRecorder boxes;
        OpenProject(projectPath());
        EXPECT_FALSE(asked);
        ASSERT_FALSE(boxes.seen.empty());
        EXPECT_NE(boxes.seen[0].text.find("PROJECT FILE DAMAGED"), std::string::npos);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(qvtestRead(projectPath()), cut.toStdString());
    }

    QByteArray old(28002, '\0');
    // Builds one slot in the older form by hand: the low byte of the count is 1, the name's length
    // of 6 stands at byte 2 with its text from 3, and the type is at 2 + 124 = 126.
    old[0] = 1;
    old[2] = 6;
    old.replace(3, 6, "Old.SC");
    old.replace(2 + 124, 4, "DESD");
    QFile f(projectPath().toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();

    BoxRecorder boxes;
    // Saying no must leave the file at its old size and open nothing. The second opening says yes,
    // after which the file on disk has the current size and its document is opened.
    SetUpgradeProjectQuestion([] { return false; });
    OpenProject(projectPath());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(QFileInfo(projectPath().toQString()).size(), 28002);

    SetUpgradeProjectQuestion([] { return true; });
    OpenProject(projectPath());
    EXPECT_EQ(opened, std::vector<FilePath>{inProject("Old.SC")});
    EXPECT_EQ(QFileInfo(projectPath().toQString()).size(), 48402);
}

TEST_F(ProjectTest, DamagedProjectFileEndsTheCommandWithItsMessage)
{
    QByteArray bad(48402, '\0');
    // The size is right, so the file passes as the current form and the count of 200 is what makes
    // decoding fail.
    bad[0] = char(200); // more slots than the record holds
    QFile f(projectPath().toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bad);
    f.close();
    BoxRecorder boxes;
    OpenProject(projectPath());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("PROJECT OPEN ABORTED"), std::string::npos);
    // The busy flag has to be cleared on the way out of a failed command as well; left set, it
    // would still mark a project command as running.
    EXPECT_FALSE(ProjectCommandBusy);
}

TEST_F(ProjectTest, ClosingPacksTheFolderOnlyWhenAskedAndNotCancelled)
{
    putFile("/Shop.DFD", "model");
    AppOptions->CompressProjectFolders = true;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    TDocument *d = openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();

    // Marks the document as changed, so closing has to ask about saving. The two blocks below give
    // different answers to that question.
    d->BumpChangeCount();
    {
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::Cancel};
        EXPECT_FALSE(DoCloseProject());
        EXPECT_EQ(App->fDocumentList.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(folder + ".zip"));
    }
    {
        BoxRecorder boxes;
        // No drops the change but still closes the project: the folder is packed into "Shop.zip"
        // beside it and then removed, and the project's file name is cleared.
        boxes.answers = {BoxAnswer::No};
        EXPECT_TRUE(DoCloseProject());
    }
    EXPECT_TRUE(App->fDocumentList.empty());
    EXPECT_TRUE(ProjectFileName.empty());
    EXPECT_TRUE(QFileInfo(folder + ".zip").isFile());
    EXPECT_FALSE(QFileInfo::exists(folder)); // only the archive is left

    // Opening the project path again unpacks its folder first.
    OpenProject(projectPath());
    EXPECT_EQ(qvtestRead(folder + "/Shop.DFD"), "model");
    EXPECT_EQ(opened, std::vector<FilePath>{inProject("Shop.DFD")});
}

TEST_F(ProjectTest, RetainedFolderStaysAndAFailedPackKeepsIt)
{
    AppOptions->CompressProjectFolders = true;
    AppOptions->RetainUncompressProjects = true;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();
    EXPECT_TRUE(DoCloseProject());
    EXPECT_TRUE(QFileInfo(folder + ".zip").isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // An archive path that cannot be written: the folder must survive.
    AppOptions->RetainUncompressProjects = false;
    QFile::remove(folder + ".zip");
    // A folder with something in it now stands where the archive should go, so no file can be
    // written there. The archive of the first closing had to be removed to make room for it.
    QDir().mkpath(folder + ".zip/blocker");
    BoxRecorder boxes;
    // The first closing cleared the name; without a named project nothing would be packed and the
    // failure would not occur.
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    // Closing counts as done although the packing failed: the one box tells of it, and the folder
    // is kept because no archive holds its contents.
    EXPECT_TRUE(DoCloseProject());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("could not be packed"), std::string::npos);
}

TEST_F(ProjectTest, ClosingRemovesOnlyAProjectFolderAndAsksAboutForeignFiles)
{
    AppOptions->CompressProjectFolders = true;
    putFile("/Shop.DFD", "model");
    // A file the project did not make, with a name that is not UTF-8, and a hidden folder.
    putFile("/.ssh/id_rsa", "private key");
    // The byte FC is a letter in Latin-1 but not valid UTF-8, so the path is kept as bytes and
    // opened with fopen, as a QString could not carry it. The escape ends at "l", which is not a
    // hexadecimal digit.
    const QByteArray latin1 = QFile::encodeName(folder) + "/Rechnung_M\xfcller.TXT";
    {
        FILE *raw = std::fopen(latin1.constData(), "wb");
        ASSERT_NE(raw, nullptr);
        std::fputs("invoice", raw);
        std::fclose(raw);
    }
    // Saves and closes the same project with the given answers and returns the boxes. The recorder
    // is created after the save, so the list holds those of the closing alone. The name is set
    // each time because closing clears it.
    auto closeProject = [&](std::deque<BoxAnswer> answers) {
        ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
        openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
        DoSaveProject();
        BoxRecorder boxes;
        boxes.answers = std::move(answers);
        EXPECT_TRUE(DoCloseProject());
        return boxes.seen;
    };

    // No: everything stays, and the archive is written.
    std::vector<BoxRequest> seen = closeProject({BoxAnswer::No});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("REMOVE PROJECT FOLDER"), std::string::npos);
    EXPECT_NE(seen[0].text.find(".ssh"), std::string::npos) << seen[0].text;
    EXPECT_TRUE(QFileInfo(folder + ".zip").isFile());
    EXPECT_EQ(qvtestRead(folder + "/.ssh/id_rsa"), "private key");

    // The option file's folder (or the home folder) inside: never removed, and no question.
    OptionFileName = local(folder + "/.ssh/Quorvane.ini");
    seen = closeProject({});
    OptionFileName.clear();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("PROJECT FOLDER KEPT"), std::string::npos) << seen[0].text;
    EXPECT_EQ(qvtestRead(folder + "/.ssh/id_rsa"), "private key");

    // Yes: the whole folder goes, the name that is not UTF-8 too, and the project opens again
    // with every file back.
    seen = closeProject({BoxAnswer::Yes});
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Listing the parent folder shows that the archive is all that remains, with no half-removed
    // folder or temporary file beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Shop.zip"});
    OpenProject(projectPath());
    EXPECT_EQ(qvtestRead(folder + "/.ssh/id_rsa"), "private key");
    // Looks for the file by the same raw bytes under which it was made, so a name changed on its
    // way through the archive would not be found.
    FILE *raw = std::fopen(latin1.constData(), "rb");
    EXPECT_NE(raw, nullptr) << "the Latin-1 name came back";
    if (raw)
        std::fclose(raw);
    // Qt's own removal of the temporary folder cannot reach names that are not UTF-8.
    DeleteFolderTree(pj(folder));
}

TEST_F(ProjectTest, AHomeFolderHoldingTheProjectFileIsNeverRemoved)
{
    AppOptions->CompressProjectFolders = true;
    const QByteArray home = qgetenv("HOME");
    // Makes the project folder the home folder for this one closing. The old value is put back
    // before the checks, so a failed assertion cannot leave the process with the changed one.
    qputenv("HOME", QFile::encodeName(folder));
    putFile("/Shop.DFD", "model");
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();
    BoxRecorder boxes;
    EXPECT_TRUE(DoCloseProject());
    qputenv("HOME", home);
    EXPECT_TRUE(QFileInfo(folder + "/Shop.DFD").isFile());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("PROJECT FOLDER KEPT"), std::string::npos) << boxes.seen[0].text;
}

TEST_F(ProjectTest, ClosingWithoutAnOpenProjectPacksAndDeletesNoFolder)
{
    // The folder of loose documents (or the program's, at start) is not a project to pack away.
    putFile("/Loose.DFD", "model");
    AppOptions->CompressProjectFolders = true;
    // An empty file name means that no project is open, whatever folder is current. Closing then
    // closes the windows and must leave the folder alone even with packing switched on.
    ProjectFileName = {};
    openDocument(inProject("Loose.DFD"), "MDFD", {0, 0, 200, 200});
    BoxRecorder boxes;
    EXPECT_TRUE(DoCloseProject());
    EXPECT_TRUE(App->fDocumentList.empty());
    EXPECT_FALSE(QFileInfo::exists(folder + ".zip"));
    EXPECT_EQ(qvtestRead(folder + "/Loose.DFD"), "model");
}

// A document window that keeps itself open, as one whose save was cancelled does.
class RefuseClose : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // QWidget::close() looks at whether the event is still accepted, so ignoring it keeps the
        // window open. Returning true stops the event from reaching the window, whose own handler
        // might accept it again.
        event->ignore();
        return true;
    }
};

// Closing one window takes another with it, as a model closes its companion windows.
class CloseAlso : public QObject {
public:
    // The other window is held by a QPointer, so once it has been deleted a further close event
    // finds null and does nothing.
    explicit CloseAlso(QWidget *other) : fOther(other) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && fOther) {
            fOther->close();
            // Delivers the deletion at once. The other window's document then leaves the list
            // while the first window is still closing, which is the situation the test is after.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return false;
    }
    QPointer<QWidget> fOther;
};

TEST_F(ProjectTest, ClosingFollowsTheListAsEachCloseLeavesIt)
{
    TDocument *second = openDocument(inProject("B.SC"), "DESD", {0, 0, 200, 200});
    TDocument *first = openDocument(inProject("A.SC"), "DESD", {0, 0, 200, 200});
    // Closing A.SC takes B.SC with it. DoCloseProject must look at the list again after each
    // close, as a copy made beforehand would still point to the deleted second document.
    CloseAlso also(DocumentFrameWindow(second));
    first->fMainForm->installEventFilter(&also);
    EXPECT_TRUE(DoCloseProject());
    EXPECT_TRUE(App->fDocumentList.empty());
}

// A document whose saving does what the test asks (run out of disk space, close a window).
class SavingDocument : public RecordingDocument {
public:
    using RecordingDocument::RecordingDocument;
    // Runs the test's own action in place of a real save. onSave has to be set before anything
    // saves the document: calling an empty std::function throws.
    void Save1Click() override { onSave(); }
    std::function<void()> onSave;
};

// Builds the window by hand, since the usual helper makes a plain recording document. The raw
// pointer is taken before ownership moves to the window, because the view and the caller both need
// it. The change count is raised so that the save commands find something to save.
SavingDocument *openSavingDocument(TFrameForm &frame, const FilePath &path, Log *log)
{
    auto *window = new TDocumentWindow;
    auto document = std::make_unique<SavingDocument>("MERD", log);
    SavingDocument *d = document.get();
    d->fFilename = path;
    window->SetDocument(std::move(document), std::make_unique<RecordingView>(d, window->Image(), log));
    frame.AddDocumentWindow(window);
    d->BumpChangeCount();
    return d;
}

TEST_F(ProjectTest, ADocumentClosedWhileSavingGetsNoSlot)
{
    BoxRecorder boxes;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    TDocument *gone = openDocument(inProject("Gone.SC"), "DESD", {0, 0, 200, 200});
    SavingDocument *d = openSavingDocument(*frame, inProject("Data.ERD"), &log);
    // While Data.ERD is being saved, the other document is closed and deleted. The list of slots
    // must be built from what is open afterwards; a pointer noted earlier would lead to a deleted
    // document.
    d->onSave = [gone] {
        DocumentFrameWindow(gone)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    DoSaveProject();
    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(projectPath())));
    ASSERT_EQ(docs.NumDocs, 1);
    EXPECT_EQ(docs.Doc[0].DocName, "Data.ERD");
}

TEST_F(ProjectTest, ClosingWithSaveKeepsEverythingOpenWhenAWriteFails)
{
    AppOptions->CompressProjectFolders = true;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    DoSaveProject();
    // Created after the first DoSaveProject on purpose: that save would call onSave while it is
    // still empty.
    SavingDocument *d = openSavingDocument(*frame, inProject("Data.ERD"), &log);
    // A failed write is reported through a global flag and not by an exception or a result.
    // DoCloseProject must see it and keep both windows, the change and the project's name.
    d->onSave = [] { WriteFailedFlag() = true; };

    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(DoCloseProject());
    EXPECT_EQ(App->fDocumentList.size(), 2u);
    EXPECT_TRUE(d->HasChanges());
    EXPECT_EQ(ProjectFileName, pj("Ann.PJ"));
    EXPECT_FALSE(QFileInfo::exists(folder + ".zip"));
    EXPECT_FALSE(ProjectCommandBusy);
    // The flag is shared by the whole process, so leaving it set would make saves in later tests
    // look failed.
    WriteFailedFlag() = false;
}

TEST_F(ProjectTest, AFailedSaveDoesNotAskForAProjectFileThatWillNotBeWritten)
{
    SavingDocument *d = openSavingDocument(*frame, inProject("Data.ERD"), &log);
    d->onSave = [] { WriteFailedFlag() = true; };
    int asked = 0;
    // The project has no file name, so a save that went on would open this dialog. The count must
    // stay 0, because the failed document means that the project file will not be written.
    SetFileDialogHandler([&asked](const FileDialogRequest &) {
        ++asked;
        return QStringList{};
    });
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(DoCloseProject());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(d->HasChanges());
    EXPECT_EQ(App->fDocumentList.size(), 1u);
    EXPECT_TRUE(ProjectFileName.empty());
    SetFileDialogHandler(nullptr);
    WriteFailedFlag() = false;
}

TEST_F(ProjectTest, ADocumentThatStaysOpenKeepsTheProjectOpenAndItsFolderUnpacked)
{
    putFile("/Shop.DFD", "model");
    AppOptions->CompressProjectFolders = true;
    ProjectFileName = platform::FilePath::fromFileSystem("Ann.PJ");
    openDocument(inProject("Other.SC"), "DESD", {0, 0, 200, 200});
    TDocument *d = openDocument(inProject("Shop.DFD"), "MDFD", {0, 0, 200, 200});
    RefuseClose refuse;
    // From here on this window ignores its close event, while the other document closes as usual.
    // The project then has to stay open under its name, with the folder neither packed nor
    // removed.
    d->fMainForm->installEventFilter(&refuse);

    BoxRecorder boxes;
    EXPECT_FALSE(DoCloseProject());
    ASSERT_EQ(App->fDocumentList.size(), 1u);
    EXPECT_EQ(App->fDocumentList.front(), d);
    EXPECT_EQ(ProjectFileName, pj("Ann.PJ"));
    EXPECT_FALSE(QFileInfo::exists(folder + ".zip"));
    EXPECT_EQ(qvtestRead(folder + "/Shop.DFD"), "model");
    d->fMainForm->removeEventFilter(&refuse);
}

TEST_F(ProjectTest, ClosingWithoutSavingKeepsTheSharedTextWindowsChanges)
{
    RecordingView *text = OpenWindow(*frame, "TEXT", &log);
    // Declares this document the shared text window, which closing a project leaves open. No
    // discards the change of Code.CPP, but the text window keeps its own.
    SharedTextDocument = text->fDocument;
    text->fDocument->BumpChangeCount();
    openDocument(inProject("Code.CPP"), "CODE", {0, 0, 200, 200})->BumpChangeCount();

    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::No};
    EXPECT_TRUE(DoCloseProject());
    ASSERT_EQ(App->fDocumentList.size(), 1u);
    EXPECT_EQ(App->fDocumentList.front(), text->fDocument);
    EXPECT_TRUE(text->fDocument->HasChanges());
    // The global refers to a document that goes away with the fixture's windows, so it is cleared
    // before that.
    SharedTextDocument = nullptr;
}

// The recent projects are records: a folder beyond Windows-1252 as its references, or the raw bytes an
// older build stored. Both are listed under the folder's real name, and Remove takes out the one chosen.
TEST_F(ProjectTest, OpenProjectListShowsRecordedProjectsInAnyScript)
{
    const QString kyiv = tmp.filePath(QStringLiteral("\u041a\u0438\u0457\u0432/Ann.PJ"));
    const QString tokyo = tmp.filePath(QStringLiteral("\u6771\u4eac/Ann.PJ"));
    for (const QString &file : {kyiv, tokyo}) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    AppOptionsRecType &o = *AppOptions;
    o.NumReopenProjects = 2;
    // recorded() may have no value, hence the fallback to an empty string; the check two lines on
    // makes sure the references are there. The first letter is U+041A, which gives "&#1050;".
    o.ReopenProjects[0] = pj(kyiv).recorded().value_or(std::string());
    o.ReopenProjects[1] = local(tokyo); // raw UTF-8
    ASSERT_NE(o.ReopenProjects[0].find("&#1050;"), std::string::npos);

    TOpenProjectDlg dialog;
    dialog.Init();
    ASSERT_EQ(dialog.ProjectsListBox->count(), 2);
    EXPECT_EQ(dialog.ProjectsListBox->item(0)->text(), kyiv);
    EXPECT_EQ(dialog.ProjectsListBox->item(1)->text(), tokyo);
    dialog.ProjectsListBox->setCurrentRow(0);
    EXPECT_EQ(dialog.SelectedProject(), pj(kyiv));
    // Taking out row 0 moves the other project to the front of the options and of the list, and
    // the selection goes to it. A removal by shown text could go wrong here, as text and record
    // differ.
    dialog.RemoveBtnClick();
    ASSERT_EQ(o.NumReopenProjects, 1);
    EXPECT_EQ(FilePath::fromRecorded(o.ReopenProjects[0]), pj(tokyo));
    EXPECT_EQ(dialog.SelectedProject(), pj(tokyo));
}

TEST_F(ProjectTest, OpenProjectListDropsVanishedProjectsAndWritesOptionsOnOpen)
{
    auto touch = [](const QString &p) {
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
    };
    touch(tmp.filePath("A/Ann.PJ"));
    // Nothing exists at "Packed/Ann.PJ", but "Packed.zip" could be unpacked to it, so that entry
    // has to stay. "Gone/Ann.PJ" has neither file nor archive and is dropped by Init.
    touch(tmp.filePath("Packed.zip")); // the folder "Packed" lives only as an archive
    AppOptionsRecType &o = *AppOptions;
    o.NumReopenProjects = 3;
    o.ReopenProjects[0] = local(tmp.filePath("Gone/Ann.PJ"));
    o.ReopenProjects[1] = local(tmp.filePath("A/Ann.PJ"));
    o.ReopenProjects[2] = local(tmp.filePath("Packed/Ann.PJ"));

    TOpenProjectDlg dialog;
    dialog.Init();
    ASSERT_EQ(dialog.ProjectsListBox->count(), 2);
    EXPECT_EQ(dialog.ProjectsListBox->item(0)->text(), tmp.filePath("A/Ann.PJ"));
    EXPECT_EQ(dialog.ProjectsListBox->item(1)->text(), tmp.filePath("Packed/Ann.PJ"));
    EXPECT_EQ(o.NumReopenProjects, 2);
    // Dropping an entry only sets this flag. The options are passed on for writing once, when Open
    // is clicked, however many entries went before.
    EXPECT_TRUE(dialog.fWriteAppOptions);
    EXPECT_EQ(optionWrites, 0);

    dialog.ProjectsListBox->setCurrentRow(1);
    dialog.RemoveBtnClick();
    EXPECT_EQ(o.NumReopenProjects, 1);
    EXPECT_EQ(dialog.ProjectsListBox->count(), 1);
    EXPECT_TRUE(dialog.OpenBtn->isEnabled());
    dialog.OpenBtnClick();
    EXPECT_EQ(optionWrites, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedProject(), pj(tmp.filePath("A/Ann.PJ")));
}

TEST_F(ProjectTest, SampleProjectsAreAddedWhenPresent)
{
    BoxRecorder boxes;
    TOpenProjectDlg dialog;
    dialog.Init();
    // A folder without samples is answered with false and one message. The same call further down
    // succeeds with a folder that holds two of them.
    EXPECT_FALSE(dialog.AddSampleProjects(pj(tmp.filePath("NoSamples"))));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("SAMPLE PROJECTS NOT FOUND"), std::string::npos);

    QFile zip(tmp.filePath("Samples/NewOrder [I.E.].zip"));
    QDir().mkpath(tmp.filePath("Samples"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.close();
    QDir().mkpath(tmp.filePath("Samples/Matrix"));
    QFile factory(tmp.filePath("Samples/Matrix/Factory.pj"));
    ASSERT_TRUE(factory.open(QIODevice::WriteOnly));
    factory.close();
    EXPECT_TRUE(dialog.AddSampleProjects(pj(tmp.filePath("Samples"))));
    // Twenty entries were added; only those whose file or archive exists stay listed.
    EXPECT_EQ(AppOptions->NumReopenProjects, 2);
    ASSERT_EQ(dialog.ProjectsListBox->count(), 2);
    EXPECT_EQ(dialog.ProjectsListBox->item(0)->text(), tmp.filePath("Samples/Matrix/Factory.pj"));
    // The archive "NewOrder [I.E.].zip" is listed as a project file inside the folder it would
    // unpack to, in the same way as a packed project of the user's own.
    EXPECT_EQ(dialog.ProjectsListBox->item(1)->text(), tmp.filePath("Samples/NewOrder [I.E.]/Factory.pj"));
}

TEST_F(ProjectTest, DefaultRelocationAddsTheSamplesFromTheSharedProgramFolder)
{
    // The shared program folder lies below the last system data folder: here, a temporary one.
    const QByteArray keptHome = qgetenv("XDG_DATA_HOME"), keptDirs = qgetenv("XDG_DATA_DIRS");
    QDir().mkpath(tmp.filePath("data"));
    // The user's data folder points to a place that does not exist, so the samples can be found
    // only through the system data folder set in the next line.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("home")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(tmp.filePath("data")));
    QDir().mkpath(tmp.filePath("data/Quorvane/Matrix"));
    for (const char *name : {"data/Quorvane/Matrix/Factory.pj", "data/Quorvane/NewOrder [I.E.].zip"}) {
        QFile f(tmp.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    TOpenProjectDlg dialog;
    dialog.Init();
    // Has to be registered before the click, because AddSampleProjectsBtnClick does not return
    // until its dialog is closed. An ASSERT that fails in here leaves the lambda, not the test.
    OnNextModal([](QWidget *modal) {
        auto *samples = qobject_cast<TAddSampleProjectsDlg *>(modal);
        ASSERT_NE(samples, nullptr);
        ASSERT_TRUE(samples->DefaultRelocationBtn->isEnabled());
        samples->DefaultRelocationBtn->click();
    });
    dialog.AddSampleProjectsBtnClick();
    qputenv("XDG_DATA_HOME", keptHome);
    qputenv("XDG_DATA_DIRS", keptDirs);

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("RELOCATION COMPLETE"), std::string::npos);
    ASSERT_EQ(dialog.ProjectsListBox->count(), 2);
    EXPECT_EQ(dialog.ProjectsListBox->item(0)->text(), tmp.filePath("data/Quorvane/Matrix/Factory.pj"));
}

// ------------------------------------------------------------------------------------------------

class NewProjectTest : public ProjectTest {
protected:
    // Sets up the dialog once the base fixture has filled the options and the project folder it
    // works from. TearDown goes the other way round, so the dialog is gone before those are taken
    // down.
    void SetUp() override
    {
        ProjectTest::SetUp();
        dialog = std::make_unique<TNewProjectDlg>();
    }
    void TearDown() override
    {
        dialog.reset();
        ProjectTest::TearDown();
    }
    // Calls the dialog's handler itself after setting the text, so the result does not depend on
    // which signal of the line edit the dialog listens to.
    void typeProjectName(const QString &name)
    {
        dialog->EditProjectName->setText(name);
        dialog->ProjectChange(dialog->EditProjectName);
    }
    std::unique_ptr<TNewProjectDlg> dialog;
};

TEST(NewProjectRules, FolderRuleOnThisSystem)
{
    // A valid folder is absolute, goes beyond the root and does not end in a separator of either
    // kind. A path with a drive letter has no leading slash and counts as relative.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/home/ann/Shop", true}, {"/x", true}, {"/home/ann/Shop/", false}, {"/", false}, {"home/ann/Shop", false},
        {"C:\\Shop", false},      {"", false},  {"/home/Shop\\", false},
    };
    for (const auto &[folder, valid] : cases)
        EXPECT_EQ(IsValidProjectFolder(pj(folder)), valid) << folder;
}

TEST(NewProjectRules, FurtherNamesTakeTheKindsExtension)
{
    // The name is cut at its first dot, hyphen, dollar sign or apostrophe and gets the kind's
    // extension: "Top-Level" becomes "Top.DFD". When nothing is left before the cut the result is
    // empty, not a bare extension.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"Level2.txt", "Level2.DFD"},
        {"Top-Level", "Top.DFD"},
        {"Pay$Roll", "Pay.DFD"},
        {"It's", "It.DFD"},
        {".txt", ""},
        {"", ""},
        {"Plain", "Plain.DFD"},
    };
    for (const auto &[row, name] : cases)
        EXPECT_EQ(FurtherDocumentName(row, "DFD"), name) << row;
}

TEST_F(NewProjectTest, NamesFollowTheProjectNameAndAccess)
{
    typeProjectName("Al!pha");
    EXPECT_EQ(dialog->EditProjectName->text(), "Alpha");
    // The index is the kind's number counted from 0. Entries 8 and 9, the dictionary and the
    // requirements, change their extension with the access chosen: DD and RQT for one user, TDD
    // and TRQ for a team.
    EXPECT_EQ(dialog->fEditDependentList[0].EditDependent->text(), "Alpha.DFD");
    EXPECT_EQ(dialog->fEditDependentList[8].EditDependent->text(), "Alpha.DD");
    EXPECT_TRUE(dialog->EditProjectPath->text().endsWith("/Alpha"));

    dialog->TeamRadio->setChecked(true);
    dialog->ProjectChange(dialog->TeamRadio);
    EXPECT_EQ(dialog->fEditDependentList[8].EditDependent->text(), "Alpha.TDD");
    EXPECT_EQ(dialog->fEditDependentList[9].EditDependent->text(), "Alpha.TRQ");
    dialog->SingleRadio->setChecked(true);
    dialog->ProjectChange(dialog->SingleRadio);
    EXPECT_EQ(dialog->fEditDependentList[8].EditDependent->text(), "Alpha.DD");
    EXPECT_EQ(dialog->fEditDependentList[9].EditDependent->text(), "Alpha.RQT");
}

TEST_F(NewProjectTest, ValidationRefusesBadFoldersAndNames)
{
    struct Case {
        const char *label;
        std::string folder;
        std::vector<std::string> further; // process-model names from "..."
        std::string dfdName;
        MessageNumber expected;
    };
    const std::string good = local(folder) + "/New";
    // An expected value of 0 means accepted. "ALPHA" is refused since it would become "ALPHA.DFD"
    // beside "Alpha.DFD". The last two rows stand on either side of the limit: 222 + 4 = 226 bytes
    // is too long, 221 + 4 = 225 still fits.
    const std::vector<Case> cases = {
        {"good", good, {}, "Alpha.DFD", 0},
        {"trailing separator", good + "/", {}, "Alpha.DFD", 2573},
        {"relative folder", "New", {}, "Alpha.DFD", 2573},
        {"lower-case extension", good, {}, "Alpha.dfd", 2172},
        {"empty name", good, {}, "", 2172},
        {"duplicate ignoring case", good, {"ALPHA"}, "Alpha.DFD", 2172},
        {"further names", good, {"Level2.txt", "Level3"}, "Alpha.DFD", 0},
        // The project's list holds 225 bytes a name: a longer one would be listed cut, naming no file.
        {"name beyond the list's field", good, {}, std::string(222, 'A') + ".DFD", 2172},
        {"name filling the list's field", good, {}, std::string(221, 'A') + ".DFD", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the dialog back to its starting state, so the further names of one case do not
        // count in the next. What the case needs is set afterwards.
        dialog->FormCreate();
        dialog->fEditDependentList[0].EditDependent->setText(QString::fromStdString(c.dfdName));
        // Kinds are numbered from 1 in this call but from 0 in HasKind and fEditDependentList, so
        // 1 here and index 0 below mean the same process models.
        dialog->SetMoreDocumentNames(1, c.further);
        dialog->DirectoryName = pj(c.folder);
        dialog->HasKind = {};
        dialog->HasKind[0] = true;
        dialog->HasDD = true;
        // The outcome is read from this global, so it is cleared before the call to show this case
        // alone, and again afterwards so that no error is carried on.
        LastError = 0;
        dialog->ValidateNames();
        EXPECT_EQ(LastError, c.expected);
        LastError = 0;
    }
    // A kind that is not chosen generates nothing.
    dialog->HasKind[0] = false;
    dialog->ValidateNames();
    EXPECT_EQ(dialog->NewDocuments[0].Count, 0);
}

TEST_F(NewProjectTest, FurtherNamesReplaceTheEarlierOnes)
{
    dialog->SetMoreDocumentNames(8, {"Login", "Main.x"});
    // The count includes the document named in the dialog itself, so two further names give 3 and
    // the second of them is at index 2. Ten empty names clear the earlier ones and bring it back
    // to 1.
    EXPECT_EQ(dialog->NewDocuments[7].Count, 3);
    EXPECT_EQ(dialog->NewDocuments[7].DocumentList[2], "Main.SRN");
    dialog->SetMoreDocumentNames(8, std::vector<std::string>(10));
    EXPECT_EQ(dialog->NewDocuments[7].Count, 1);
}

TEST_F(NewProjectTest, GenerationMakesSavesAndReferencesTheDocuments)
{
    std::vector<std::string> made, refs;
    std::int16_t dictionaryLanguage = 0;
    std::vector<std::pair<std::string, int>> methods;
    // The four hooks stand in for the editors. They note which documents were made, which
    // references were entered in which holder, the dictionary's language and the settings given to
    // diagrams, each in the order of the calls.
    ProjectHooks.NewDocument.Replace([&](const std::string &type) -> TDocument * {
        made.push_back(type);
        return OpenWindow(*frame, type, &log)->fDocument;
    });
    Entries.AddDocRef.Replace([&](TDocument &holder, const std::string &name, const std::string &type) {
        refs.push_back(holder.itsFileType + " <- " + name + " " + type);
    });
    Dictionary.ConfigureNewDictionary.Replace(
        [&](TDocument &, std::int16_t language, bool, bool) { dictionaryLanguage = language; });
    Diagram.ApplyDocumentSettings.Replace([&](TDocument &d, const GeneratedDocumentSettings &s) {
        methods.push_back({d.itsFileType, s.Method});
    });

    typeProjectName("Alpha");
    dialog->EditProjectPath->setText(folder + "/Alpha");
    for (int k : {0, 2, 5, 8, 9}) // process, data and class models, dictionary, requirements
        dialog->KindCheckBoxes[std::size_t(k)]->setChecked(true);
    dialog->SetMoreDocumentNames(1, {"Level2"});
    dialog->LanguageComboBox->setCurrentText("C#");
    BoxRecorder boxes;
    dialog->OKBtnClick();

    // The dictionary and the requirements are made before the models, whatever their place in the
    // dialog, because every model made later is entered in both. The process model comes twice
    // because of "Level2".
    EXPECT_EQ(made, (std::vector<std::string>{"MDIC", "MRQT", "MDFD", "MDFD", "MERD", "CLAS"}));
    EXPECT_EQ(dictionaryLanguage, 8); // data models make the dictionary SQL
    // Four models entered in two holders give eight references, and the requirements document
    // itself goes into the dictionary as the ninth.
    EXPECT_EQ(refs,
              (std::vector<std::string>{"MDIC <- Alpha.DFD MDFD", "MRQT <- Alpha.DFD MDFD", "MDIC <- Level2.DFD MDFD",
                                        "MRQT <- Level2.DFD MDFD", "MDIC <- Alpha.ERD MERD", "MRQT <- Alpha.ERD MERD",
                                        "MDIC <- Alpha.CLS CLAS", "MRQT <- Alpha.CLS CLAS", "MDIC <- Alpha.RQT MRQT"}));
    // Settings reach the four diagrams only; the dictionary and the requirements document do not
    // appear in this list.
    EXPECT_EQ(methods,
              (std::vector<std::pair<std::string, int>>{{"MDFD", 21}, {"MDFD", 21}, {"MERD", 7}, {"CLAS", 26}}));
    const std::string base = local(folder) + "/Alpha/";
    for (const char *name : {"Alpha.DFD", "Level2.DFD", "Alpha.ERD", "Alpha.CLS", "Alpha.RQT", "Alpha.DD"})
        EXPECT_NE(std::find(log.begin(), log.end(), "save " + base + name), log.end()) << name;
    EXPECT_TRUE(QFileInfo(folder + "/Alpha").isDir());
    // The generated project has its own project file, named after the user. It lists all six
    // documents with empty folders, as they lie beside it.
    const ProjectDocsType docs = DecodeProjectDocs(QByteArray::fromStdString(qvtestRead(base + "Ann.PJ")));
    EXPECT_EQ(docs.NumDocs, 6);
    EXPECT_EQ(docs.Doc[0].DocName, "Alpha.DD");
    EXPECT_EQ(docs.Doc[0].DocFolder, "");
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("PROJECT CREATED"), std::string::npos);
    EXPECT_FALSE(GeneratingDocuments);
}

// The box that says the project was made offers to open it (the New Project command then opens
// it), and the class models of a project with a dictionary enter their classes in it as they are
// drawn (Details and code need the entries).
TEST_F(NewProjectTest, TheCreatedProjectIsOfferedForOpeningAndItsClassModelsMakeEntries)
{
    std::vector<std::pair<std::string, bool>> autoEntry;
    ProjectHooks.NewDocument.Replace(
        [&](const std::string &type) -> TDocument * { return OpenWindow(*frame, type, &log)->fDocument; });
    Diagram.ApplyDocumentSettings.Replace([&](TDocument &d, const GeneratedDocumentSettings &s) {
        bool on = false;
        // Looks for the one setting of interest among all that are passed for the diagram and
        // keeps its state together with the document's type.
        for (const auto &[key, value] : s.Settings)
            on = on || (key == "AutoEntry" && value == 1);
        autoEntry.push_back({d.itsFileType, on});
    });
    struct Case {
        const char *label;
        bool dictionary;
        BoxAnswer answer;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"with a dictionary, opened", true, BoxAnswer::Yes, true},
        {"without a dictionary, not opened", false, BoxAnswer::No, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        autoEntry.clear();
        // A new name for each case keeps them in separate folders; a second project in the same
        // one would raise questions about existing files and use up the prepared answer.
        const QString name = QStringLiteral("Shop%1").arg(++n);
        dialog->FormCreate();
        typeProjectName(name);
        dialog->EditProjectPath->setText(folder + "/" + name);
        for (QCheckBox *box : dialog->KindCheckBoxes)
            box->setChecked(false);
        dialog->KindCheckBoxes[5]->setChecked(true); // class models
        dialog->KindCheckBoxes[8]->setChecked(c.dictionary);
        BoxRecorder boxes;
        boxes.answers = {c.answer};
        dialog->OKBtnClick();
        ASSERT_FALSE(boxes.seen.empty());
        const BoxRequest &last = boxes.seen.back();
        EXPECT_EQ(last.kind, BoxKind::YesNo);
        EXPECT_NE(last.text.find("PROJECT CREATED"), std::string::npos) << last.text;
        // The box asks its own question; it does not send the user to a button.
        EXPECT_EQ(last.text.find("Open Project button"), std::string::npos) << last.text;
        EXPECT_NE(last.text.find("Open the new project now?"), std::string::npos) << last.text;
        // The dialog does not open the project itself: it hands out the path after Yes and an
        // empty path after No, and the caller acts on it.
        EXPECT_EQ(dialog->ProjectToOpen(), c.opens ? pj(folder + "/" + name + "/Ann.PJ") : FilePath());
        EXPECT_EQ(autoEntry, (std::vector<std::pair<std::string, bool>>{{"CLAS", c.dictionary}}));
    }
}

TEST_F(NewProjectTest, GeneratingOverAnExistingProjectReplacesOnlyWhatTheUserAllows)
{
    ProjectHooks.NewDocument.Replace(
        [&](const std::string &type) -> TDocument * { return OpenWindow(*frame, type, &log)->fDocument; });
    putFile("/Alpha/Alpha.DFD", "my model");
    putFile("/Alpha/Ann.PJ", "my project");
    typeProjectName("Alpha");
    dialog->EditProjectPath->setText(folder + "/Alpha");
    dialog->KindCheckBoxes[0]->setChecked(true);
    BoxRecorder boxes;
    // The two refusals are for the model and for the project file, both of which exist already.
    // The third box counted below needs no prepared answer.
    boxes.answers = {BoxAnswer::No, BoxAnswer::No};
    dialog->OKBtnClick();

    const std::string base = local(folder) + "/Alpha/";
    // The window was generated but its save must not be in the log, since that would have replaced
    // the user's model.
    EXPECT_EQ(std::find(log.begin(), log.end(), "save " + base + "Alpha.DFD"), log.end());
    EXPECT_EQ(qvtestRead(folder + "/Alpha/Ann.PJ"), "my project");
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_NE(boxes.seen[0].text.find("FILE ALREADY EXISTS"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(base + "Alpha.DFD"), std::string::npos);
    EXPECT_NE(boxes.seen[1].text.find(base + "Ann.PJ"), std::string::npos);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App->fDocumentList.empty()) << "the generated window is closed either way";
}

TEST_F(NewProjectTest, TheProposedFolderIsBesideTheProjectOrInTheUsersDocuments)
{
    dialog->FormCreate();
    // The open project is in "Shop" below the temporary folder, so the proposal lies beside it and
    // not inside it.
    EXPECT_EQ(dialog->EditProjectPath->text(), tmp.path() + "/untitled");
    ProjectFolderPath = {};
    dialog->FormCreate();
    const QString proposed = dialog->EditProjectPath->text();
    EXPECT_FALSE(proposed.startsWith(QCoreApplication::applicationDirPath())) << proposed.toStdString();
    EXPECT_TRUE(proposed.startsWith(QDir::homePath())
                || proposed.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)))
        << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith("/untitled"));

    // The factory project folder is the program's own: no project is open beside it.
    ProjectFolderPath = platform::FilePath::fromQString(QFileInfo(ProgramFilePath()).absolutePath());
    dialog->FormCreate();
    EXPECT_EQ(dialog->EditProjectPath->text(), proposed);
}

TEST_F(NewProjectTest, KindsThisBuildCannotMakeAreGreyedOut)
{
    // Declares two kinds unavailable, the process model and the team dictionary. The box of the
    // first is ticked beforehand to prove that FormCreate takes the tick away as well as greying
    // it out.
    ProjectHooks.CanMakeDocument.Replace([](const std::string &type) { return type != "MDFD" && type != "TDIC"; });
    dialog->KindCheckBoxes[0]->setChecked(true);
    dialog->FormCreate();
    EXPECT_FALSE(dialog->KindCheckBoxes[0]->isEnabled());
    EXPECT_FALSE(dialog->KindCheckBoxes[0]->isChecked());
    EXPECT_TRUE(dialog->KindCheckBoxes[0]->toolTip().contains("Not available"));
    EXPECT_FALSE(dialog->MoreButtons[0]->isEnabled());
    EXPECT_TRUE(dialog->KindCheckBoxes[2]->isEnabled());
    EXPECT_TRUE(dialog->KindCheckBoxes[8]->isEnabled());
    // Going over to team access makes entry 8 stand for the team dictionary, so its box must be
    // checked for availability again and not just once when the dialog is set up.
    dialog->TeamRadio->setChecked(true);
    dialog->ProjectChange(dialog->TeamRadio);
    EXPECT_FALSE(dialog->KindCheckBoxes[8]->isEnabled()) << "the team dictionary is a kind of its own";
}

TEST_F(NewProjectTest, ADocumentThatCannotBeMadeLeavesNothingBehindAndSaysWhy)
{
    // Refuses the data model, which comes after the dictionary and the process model. The failure
    // therefore strikes when other windows are already open and have to be taken back.
    ProjectHooks.NewDocument.Replace([&](const std::string &type) -> TDocument * {
        if (type == "MERD")
            return nullptr;
        return OpenWindow(*frame, type, &log)->fDocument;
    });
    typeProjectName("Gamma");
    dialog->EditProjectPath->setText(folder + "/Gamma");
    for (int k : {0, 2, 8})
        dialog->KindCheckBoxes[std::size_t(k)]->setChecked(true);
    // Generating points the global folder and file name at the new project. Both must be back at
    // the open project after the failure, or its next save would go to the wrong place.
    const FilePath openFolder = ProjectFolderPath;
    ProjectFileName = platform::FilePath::fromFileSystem("Shop.PJ");
    BoxRecorder boxes;
    dialog->OKBtnClick();

    EXPECT_FALSE(QFileInfo::exists(folder + "/Gamma"));
    ASSERT_FALSE(boxes.seen.empty());
    const std::string &shown = boxes.seen.back().text;
    EXPECT_EQ(shown.find("MEMORY"), std::string::npos) << shown;
    EXPECT_NE(shown.find("PROJECT NOT CREATED"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Gamma.ERD"), std::string::npos) << shown;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App->fDocumentList.empty()) << "the dictionary made before the failure is closed";
    EXPECT_EQ(ProjectFolderPath, openFolder);
    EXPECT_EQ(ProjectFileName, pj("Shop.PJ"));
    EXPECT_FALSE(GeneratingDocuments);
}

TEST_F(NewProjectTest, AFailureInAnExistingFolderRemovesOnlyTheFilesItMade)
{
    putFile("/Delta/Mine.txt", "keep");
    ProjectHooks.NewDocument.Replace([&](const std::string &type) -> TDocument * {
        if (type == "MERD")
            return nullptr;
        // Uses a document that really writes a file when saved, because the test is about files
        // being removed from disk. The window takes ownership of the raw pointer in the next
        // lines, and the view gets the same one.
        auto *d = new SavingDocument(type, &log);
        auto *window = new TDocumentWindow;
        window->SetDocument(std::unique_ptr<TDocument>(d), std::make_unique<RecordingView>(d, window->Image(), &log));
        frame->AddDocumentWindow(window);
        // The path is read at the time of saving and not when the hook runs, since the generator
        // gives the document its name after it was made.
        d->onSave = [d] {
            QFile f(d->fFilename.toQString());
            (void)f.open(QIODevice::WriteOnly);
        };
        return d;
    });
    typeProjectName("Delta");
    dialog->EditProjectPath->setText(folder + "/Delta");
    for (int k : {0, 2})
        dialog->KindCheckBoxes[std::size_t(k)]->setChecked(true);
    BoxRecorder boxes;
    dialog->OKBtnClick();
    // The model written before the failure has to go again, while the user's own file and the
    // folder, which was there first, stay.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Delta/Delta.DFD"));
    EXPECT_EQ(qvtestRead(folder + "/Delta/Mine.txt"), "keep");
}

TEST_F(NewProjectTest, ErrorsStopEverythingBeforeTheFolderIsMade)
{
    bool asked = false;
    // Notes that generation got as far as making a document. It must not on the first OK, where
    // the trailing slash makes the folder invalid; after the folder is corrected in the same
    // dialog, it must.
    ProjectHooks.NewDocument.Replace([&](const std::string &) -> TDocument * {
        asked = true;
        return nullptr;
    });
    typeProjectName("Beta");
    dialog->EditProjectPath->setText(folder + "/Beta/");
    dialog->KindCheckBoxes[0]->setChecked(true);
    // The project open meanwhile stays the project: a later Save Project still writes its file.
    const FilePath openFolder = ProjectFolderPath;
    ProjectFileName = platform::FilePath::fromFileSystem("Shop.PJ");
    BoxRecorder boxes;
    dialog->OKBtnClick();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Beta"));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("INVALID FOLDER"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("absolute path"), std::string::npos) << boxes.seen[0].text;
    EXPECT_EQ(boxes.seen[0].text.find("drive C"), std::string::npos);
    EXPECT_EQ(ProjectFolderPath, openFolder);
    EXPECT_EQ(ProjectFileName, pj("Shop.PJ"));
    // The refusal leaves the dialog open with every choice, to mend the folder there.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->EditProjectName->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(dialog->KindCheckBoxes[0]->isChecked());
    dialog->EditProjectPath->setText(folder + "/Beta");
    BoxRecorder again;
    dialog->OKBtnClick();
    EXPECT_TRUE(asked);
}

} // namespace

namespace projecttest_names {

// HOME and the per-user config folder in a folder of the test, with a Documents folder named as on
// a Ukrainian desktop ("~/Документи", set in user-dirs.dirs), the way the desktop names it.
class CyrillicDocuments {
public:
    // Files first, environment last: the new HOME and config folder are complete before anything
    // can look them up. Qt takes the Documents folder from user-dirs.dirs in the config folder,
    // where "$HOME" refers to the variable set here.
    CyrillicDocuments()
    {
        keptHome = qgetenv("HOME");
        keptConfig = qgetenv("XDG_CONFIG_HOME");
        documents = home.path() + QStringLiteral("/Документи");
        QDir().mkpath(documents);
        QDir().mkpath(home.path() + QStringLiteral("/.config"));
        QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n").toUtf8());
        dirs.close();
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    }
    // Puts both variables back when the test leaves its scope, also after a failed assertion,
    // before the temporary home is deleted with the members.
    ~CyrillicDocuments()
    {
        qputenv("HOME", keptHome);
        qputenv("XDG_CONFIG_HOME", keptConfig);
    }
    // A copy would restore the environment a second time from its own destructor, possibly in the
    // middle of another test.
    CyrillicDocuments(const CyrillicDocuments &) = delete;
    CyrillicDocuments &operator=(const CyrillicDocuments &) = delete;

    QTemporaryDir home;
    QString documents;

private:
    QByteArray keptHome, keptConfig;
};

// Lists sub-folders by name. Hidden ones are left out, as QDir::Hidden is not asked for; the test
// home holds ".config" and is still expected to show just the Documents folder.
QStringList foldersIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace projecttest_names

// A folder typed or proposed with letters beyond Windows-1252 is made under that very name, the
// message names it so, the project file of a user so named carries the name, and the project opens
// again from there; a project name keeps only what a file name of the project may hold and says
// what it left out (the digits of character references once stood in for the letters).
TEST_F(NewProjectTest, FoldersAndNamesBeyondWindows1252AreTheNamesOnDisk)
{
    using namespace projecttest_names;
    ProjectHooks.NewDocument.Replace(
        [&](const std::string &type) -> TDocument * { return OpenWindow(*frame, type, &log)->fDocument; });
    // The options keep the name as Windows-1252 text with references. The project file must
    // nevertheless be called by the real letters, as the check for its file on disk shows below.
    AppOptions->Name = platform::toCp1252(QStringLiteral("Ганна"));

    struct NameCase {
        QString typed, kept, leftOut;
    };
    // The letters left out are named apart, each once, not run together into a word of their own.
    const NameCase names[] = {
        {QStringLiteral("Київ"), QString(), QStringLiteral("\"К\", \"и\", \"ї\", \"в\" were left out")},
        {QStringLiteral("Plan 你好"), QStringLiteral("Plan "), QStringLiteral("\"你\", \"好\" were")},
        {QStringLiteral("Ελλάδα-2"), QStringLiteral("-2"), QStringLiteral("\"Ε\", \"λ\", \"ά\", \"δ\", \"α\" were")},
        {QStringLiteral("x😀y"), QStringLiteral("xy"), QStringLiteral("\"😀\" was left out")},
    };
    for (const NameCase &c : names) {
        // Hidden before each entry, so a note that is visible afterwards was shown for this name
        // and not for the one before.
        dialog->ProjectNameNote->hide();
        typeProjectName(c.typed);
        EXPECT_EQ(dialog->EditProjectName->text(), c.kept) << c.typed.toStdString();
        EXPECT_FALSE(dialog->ProjectNameNote->isHidden()) << c.typed.toStdString();
        EXPECT_TRUE(dialog->ProjectNameNote->text().contains(c.leftOut))
            << dialog->ProjectNameNote->text().toStdString();
    }

    // A name with no letter left (blanks only) would make " .PJ" and " .DD": OK refuses it and makes
    // nothing.
    typeProjectName(QStringLiteral("обчислт "));
    EXPECT_EQ(dialog->EditProjectName->text(), QStringLiteral(" "));
    dialog->EditProjectPath->setText(folder + QStringLiteral("/blank"));
    {
        BoxRecorder refused;
        dialog->OKBtnClick();
        ASSERT_EQ(refused.seen.size(), 1u);
        EXPECT_TRUE(refused.seen[0].text.find("NO PROJECT NAME") != std::string::npos) << refused.seen[0].text;
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/blank")));
    EXPECT_TRUE(foldersIn(folder).isEmpty());

    typeProjectName(QStringLiteral("Plan"));
    const QString leaf = QStringLiteral("Київ проект 你好 Ελλάδα 😀");
    // Picked, the folder is shown by its letters.
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{folder + QLatin1Char('/') + leaf}; });
    dialog->PickPathButton->click();
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(dialog->EditProjectPath->text(), folder + QLatin1Char('/') + leaf);
    dialog->EditProjectPath->setText(folder + QLatin1Char('/') + leaf);
    dialog->KindCheckBoxes[0]->setChecked(true);
    // A document's name keeps every letter typed, in any script; only what no file name holds goes.
    QLineEdit *processName = dialog->fEditDependentList[0].EditDependent;
    dialog->KindCheckBoxes[1]->setChecked(true);
    QLineEdit *dataName = dialog->fEditDependentList[1].EditDependent;
    processName->setText(QStringLiteral("Процеси 東京 😀.DFD"));
    dialog->EditNameChange(processName);
    // The slash and the question mark are dropped and the rest is joined, giving one file name and
    // not a folder with a file in it. Compare the project's name above, which keeps far fewer
    // characters.
    dataName->setText(QStringLiteral("Дані/Ελλάδα?.SC"));
    dialog->EditNameChange(dataName);
    EXPECT_EQ(processName->text(), QStringLiteral("Процеси 東京 😀.DFD"));
    EXPECT_EQ(dataName->text(), QStringLiteral("ДаніΕλλάδα.SC"));
    BoxRecorder boxes;
    dialog->OKBtnClick();

    // Exactly one folder under exactly this name: a second one spelled with character references
    // would make the list longer.
    EXPECT_EQ(foldersIn(folder), QStringList{leaf});
    const QString made = folder + QLatin1Char('/') + leaf;
    EXPECT_TRUE(QFileInfo(made + QStringLiteral("/Ганна.PJ")).isFile())
        << QDir(made).entryList().join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(std::find(log.begin(), log.end(), "save " + local(made + QStringLiteral("/Процеси 東京 😀.DFD"))),
              log.end())
        << log.size();
    EXPECT_NE(std::find(log.begin(), log.end(), "save " + local(made + QStringLiteral("/ДаніΕλλάδα.SC"))), log.end());
    ASSERT_FALSE(boxes.seen.empty());
    // The text of a box is in the recorded form, so it is decoded before the folder's real name is
    // searched for in it.
    EXPECT_TRUE(platform::fromCp1252(boxes.seen.back().text).contains(made)) << boxes.seen.back().text;

    closeAll();
    opened.clear();
    OpenProject(pj(made + QStringLiteral("/Ганна.PJ")));
    EXPECT_EQ(opened, (std::vector<FilePath>{pj(made + QStringLiteral("/Процеси 東京 😀.DFD")),
                                             pj(made + QStringLiteral("/ДаніΕλλάδα.SC"))}));
    EXPECT_EQ(ProjectFolderPath, pj(made));
}

// With the Documents folder named in Cyrillic, a new project is proposed and made in that folder,
// not in one named after its character references.
TEST_F(NewProjectTest, ANewProjectGoesIntoADocumentsFolderNamedBeyondWindows1252)
{
    using namespace projecttest_names;
    ProjectHooks.NewDocument.Replace(
        [&](const std::string &type) -> TDocument * { return OpenWindow(*frame, type, &log)->fDocument; });
    // Stays in scope to the end of the test, so the dialog, the generation and the checks all see
    // the same Documents folder.
    CyrillicDocuments desktop;
    EXPECT_EQ(GetUserDocumentsFolder(), pj(desktop.documents));
    // The placeholder at the start is replaced by the Documents folder and the backslash behind it
    // becomes a slash, with the Cyrillic letters unchanged.
    EXPECT_EQ(ExpandToLocalPath("%%DocumentFolder\\Quorvane").toQString(),
              desktop.documents + QStringLiteral("/Quorvane"));

    // With no project open there is no folder to propose a place beside, so the dialog falls back
    // on the Documents folder.
    ProjectFolderPath = {};
    dialog->FormCreate();
    typeProjectName(QStringLiteral("Shop"));
    EXPECT_EQ(dialog->EditProjectPath->text(), desktop.documents + QStringLiteral("/Shop"));
    dialog->KindCheckBoxes[0]->setChecked(true);
    BoxRecorder boxes;
    dialog->OKBtnClick();
    // The home folder must show no second folder spelled with references, and the project must lie
    // inside the real Documents folder with its project file in it.
    EXPECT_EQ(foldersIn(desktop.home.path()), QStringList{QStringLiteral("Документи")});
    EXPECT_EQ(foldersIn(desktop.documents), QStringList{QStringLiteral("Shop")});
    EXPECT_TRUE(QFileInfo(desktop.documents + QStringLiteral("/Shop/Ann.PJ")).isFile());
}
