/*
 * Exercises the file-picking functions in two ways. Most tests replace the dialog and the message
 * box with handlers that record each request and hand back a prepared answer, so a picker runs to
 * its end with no window. The tests of what a dialog lists or starts on configure a real
 * QFileDialog instead and read its models and widgets while pumping events. The modal prompts are
 * driven by a callback, which has to be registered before the blocking call that opens the window.
 * Options, folders and hooks are globals shared with the code under test, so the fixture resets
 * them around each test.
 */
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/FilterEntries.h"
#include "runtime/options/RuntimeOptions.h"
#include "platform/CodePage.h"
#include "runtime/services/RuntimeOptionServices.h"

#include "ModalHelper.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QThread>
#include <QFileSystemModel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Two overloads, for bytes and for Qt text. A bare string literal converts equally well to either
// and would be ambiguous, which is why callers wrap literals in std::string.
platform::FilePath pickersPath(const std::string &bytes)
{
    return platform::FilePath::fromFileSystem(bytes);
}

platform::FilePath pickersPath(const QString &path)
{
    return platform::FilePath::fromQString(path);
}

// Makes a one-byte file; the QFile destructor closes it and writes it out. The ASSERT leaves only
// this helper, so a test goes on after a failed open and shows that failure as well as its own.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Runs the pickers against recorders in place of windows. A test sets `answer`, calls a picker,
// then looks at what was returned, at `requests` for how the dialog was asked for, and at `boxes`
// for the messages raised on the way.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeDialogOptions();
        // Marks the options as loaded. With this flag off BuildCustomAppFilter gives an empty code
        // filter, as the last step of the code filter test shows.
        RuntimeDialogOptions().present = true;
        // A hook set by an earlier test may refer to that test's locals, as the counter in the
        // code filter test does, so the services start afresh before anything can call them.
        DialogHooks = DialogServices{};
        ProjectFolderPath = platform::FilePath();
        LastDialogFolder = platform::FilePath();
        // The request is copied before answering, so it can be inspected after the picker returns.
        // An empty `answer` plays the part of a cancelled dialog.
        SetFileDialogHandler([this](const FileDialogRequest &r) {
            requests.push_back(r);
            return answer;
        });
        // Records the value LastError has at the moment the box is shown. It has to be taken here
        // because the global may be back to zero once the picker returns, as the text file test
        // checks.
        SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(LastError);
            (void)r;
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // Both handlers capture this fixture, so they are removed before it is destroyed; a later
        // picker call would otherwise write into freed vectors.
        SetFileDialogHandler({});
        SetMessageBoxHandler({});
        ResetRuntimeDialogOptions();
        ProjectFolderPath = platform::FilePath();
        LastDialogFolder = platform::FilePath();
    }
    std::vector<FileDialogRequest> requests;
    // One message number for each box shown, in order. Tests clear it between steps to tell one
    // call's messages from the next.
    std::vector<MessageNumber> boxes;
    // Stays in force until a test changes it, so several pickers in a row receive the same paths.
    QStringList answer;
};

// The source filter alternates names and pattern lists, separated by "|". Each pair becomes one Qt
// entry, joined by ";;", carrying its patterns twice: once to read and once with every letter
// spelled in both cases, since the matching itself can be case-sensitive.
TEST_F(PickerTest, SystemFiltersBecomeQtNameFilters)
{
    EXPECT_EQ(ToQtNameFilters(kDefaultOpenFilter),
              "Text (*.TXT *.RP *.LIST) (*.[tT][xX][tT] *.[rR][pP] *.[lL][iI][sS][tT]);;All (*) (*)");
    // "*.*" turns into "*" in the label and in the patterns alike, because as a Qt wildcard "*.*"
    // would pass over names that have no dot.
    EXPECT_EQ(ToQtNameFilters("Text (*.TXT)|*.TXT|All Files (*.*)|*.*"),
              "Text (*.TXT) (*.[tT][xX][tT]);;All Files (*) (*)");
    // A name without patterns of its own, "C", gets them added in parentheses, and the semicolon
    // between them becomes the space Qt expects.
    EXPECT_EQ(ToQtNameFilters("C|*.c;*.h"), "C (*.c *.h) (*.[cC] *.[hH])");
    EXPECT_EQ(ToQtNameFilters(""), "");
    // A bracket set already in the pattern is kept whole instead of being expanded again: "M"
    // becomes "[mM]" while "[fF]" stays "[fF]", and "*" passes through.
    EXPECT_EQ(CaseInsensitivePattern("Make[fF]ile*"), "[mM][aA][kK][eE][fF][iI][lL][eE]*");
}

// The files Qt's own dialog lists in `folder` for a request.
QStringList listedFiles(const FileDialogRequest &request, const QString &folder, int filterIndex = 0)
{
    QFileDialog dialog;
    // Works on a copy, so the caller's request can be reused with another folder or entry.
    FileDialogRequest r = request;
    r.folder = folder;
    ConfigureQtFileDialog(dialog, r);
    // An index beyond the list gives an empty string here rather than reading out of range.
    dialog.selectNameFilter(dialog.nameFilters().value(filterIndex));
    // Qt's own dialog keeps its file system model as a child object. Reading that model directly
    // spares showing the window; without one the list is empty and the caller's expectation fails.
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!model)
        return {};
    QStringList names;
    // The model lists the folder from a thread of its own: on a busy machine that takes a while,
    // so the wait is by the clock (the list is taken a little after it first shows files).
    QElapsedTimer waited;
    waited.start();
    // Stops early only once files have appeared and more than twenty passes have gone by. Each
    // pass sleeps at least 5 ms, so files that arrive in a second batch have some 100 ms to turn
    // up. A listing that stays empty uses up the full ten seconds.
    for (int wait = 0; waited.elapsed() < 10000; ++wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
        const QModelIndex root = model->index(folder);
        // The model fills a folder only on demand, and here no view is asking for its rows.
        if (model->canFetchMore(root))
            model->fetchMore(root);
        names.clear();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex i = model->index(row, 0, root);
            if (!model->isDir(i))
                names << model->fileName(i);
        }
        if (!names.isEmpty() && wait > 20)
            break;
    }
    // The model's row order is not part of the check. This sort goes by character code, so
    // capitals come before small letters.
    names.sort();
    return names;
}

TEST_F(PickerTest, QtDialogListsFilesWithoutADotAndMatchesAnyCase)
{
    QTemporaryDir dir;
    for (const char *name : {"README", "notes.TXT", "plan.txt", "Model.Dfd"})
        touch(dir.filePath(QString::fromLatin1(name)));
    // A program file with no dot in its name: the owner's execute permission set below is all that
    // marks it as a program.
    QFile tool(dir.filePath("runme"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    FileDialogRequest open;
    open.filter = QStringLiteral("Text (*.TXT)|*.TXT|All Files (*.*)|*.*");
    EXPECT_EQ(listedFiles(open, dir.path(), 0), (QStringList{"notes.TXT", "plan.txt"}));
    // The patterns the dialog matches, as Qt's own wildcard matching takes them.
    auto matched = [&](const QString &qtFilter, QDir::Filters filters = QDir::Files) {
        // Takes the last pair of parentheses, the one with both cases spelled out. "Text (*.TXT)
        // (*.[tT][xX][tT])" gives "*.[tT][xX][tT]", which is then split at spaces into single
        // patterns.
        const QString patterns = qtFilter.mid(qtFilter.lastIndexOf('(') + 1).chopped(1);
        return QDir(dir.path()).entryList(patterns.split(' '), filters, QDir::Name);
    };
    const QStringList filters = ToQtNameFilters(open.filter).split(";;");
    EXPECT_EQ(matched(filters[0]), (QStringList{"notes.TXT", "plan.txt"}));
    // The expected order comes from QDir::Name without IgnoreCase, which puts "README" before
    // "notes.TXT".
    EXPECT_EQ(matched(filters[1]), (QStringList{"Model.Dfd", "README", "notes.TXT", "plan.txt", "runme"}))
        << "All Files lists the files without a dot";

    QFileDialog shown;
    ConfigureQtFileDialog(shown, open);
    EXPECT_EQ(shown.nameFilters().value(0), "Text (*.TXT) (*.[tT][xX][tT])");
    // The filter itself still holds both pattern lists; only the text in the combo box is
    // shortened. The box is found by the object name Qt gives it, and the assertion below stops
    // the test if no such child exists.
    auto *combo = shown.findChild<QComboBox *>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), "Text (*.TXT)") << "the patterns are shown once";
    EXPECT_EQ(combo->itemText(1), "All Files (*)");
}

// What the user sees listed in a shown dialog's file view, folders marked with a "/".
QStringList shownEntries(QFileDialog &dialog, const QString &folder)
{
    // The view has to be shown for this listing, unlike in listedFiles, because it is the view's
    // own rows that are read.
    dialog.show();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    QElapsedTimer waited;
    waited.start();
    for (int wait = 0; waited.elapsed() < 10000; ++wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
        // Fetched anew on each pass, since the root can change while the dialog is still settling
        // on its folder.
        const QModelIndex root = view->rootIndex();
        names.clear();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex i = view->model()->index(row, 0, root);
            const QString name = i.data().toString();
            // The display text carries no folder flag, so the name is looked up on disk to decide
            // on the "/". The entry for the parent folder is left out.
            if (name != QLatin1String(".."))
                names << name + (QFileInfo(QDir(folder).filePath(name)).isDir() ? QStringLiteral("/") : QString());
        }
        // Needs at least two entries before it stops early. A folder expected to show a single
        // entry would still give the right list, but only after the full ten seconds.
        if (names.size() > 1 && wait > 20)
            break;
    }
    // Hidden again so that the same dialog can be listed a second time under another filter entry.
    dialog.hide();
    names.sort();
    return names;
}

// The program pickers list the folders to walk into and the files that can be run, whatever
// their names; "All Files" lists every file.
TEST_F(PickerTest, ProgramPickersListFoldersAndProgramFiles)
{
    QTemporaryDir dir;
    touch(dir.filePath("notes.txt"));
    QDir(dir.path()).mkdir("tools");
    QFile tool(dir.filePath("runme"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    FileDialogRequest programs;
    programs.filter = QString::fromLatin1(kProgramFileFilter);
    // Asks for the listing by what can be run, not by pattern alone: "notes.txt" has to stay out
    // under the first entry although it lies in the same folder as "runme".
    programs.programs = true;
    programs.folder = dir.path();
    QFileDialog picker;
    ConfigureQtFileDialog(picker, programs);
    EXPECT_EQ(shownEntries(picker, dir.path()), (QStringList{"runme", "tools/"}));
    auto *types = picker.findChild<QComboBox *>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // Switches the entry on the picker already in use. The plain file has to appear now, so the
    // restriction to programs must follow the current entry and not stay fixed from the set-up.
    types->setCurrentIndex(1);
    EXPECT_EQ(shownEntries(picker, dir.path()), (QStringList{"notes.txt", "runme", "tools/"}));
}

// Filter entries are remembered by name: the same name finds its entry wherever hidden kinds have
// moved it, and a name the filter no longer has finds nothing.
TEST(FilterEntryNames, FindEntriesByTheirShownNames)
{
    // Entries count from 1. "Text" is the fourth entry here and the third in the shorter list,
    // which lacks "Team Requirement"; a remembered number would point at the wrong entry, a
    // remembered name does not.
    const std::string all = "All Files (*.*)|*.*|Class|*.cls|Team Requirement|*.trq|Text|*.txt;*.rp";
    const std::string fewer = "All Files (*.*)|*.*|Class|*.cls|Text|*.txt;*.rp";
    EXPECT_EQ(FilterEntryName(all, 1), "All Files");
    EXPECT_EQ(FilterEntryName(all, 4), "Text");
    // Numbers outside the list, on either side, give an empty name. In the other direction 0 means
    // not found, which also is what an empty name gives.
    EXPECT_EQ(FilterEntryName(all, 5), "");
    EXPECT_EQ(FilterEntryName(all, 0), "");
    EXPECT_EQ(FilterEntryNamed(all, "Text"), 4);
    EXPECT_EQ(FilterEntryNamed(fewer, "Text"), 3);
    // Names are compared without regard to case.
    EXPECT_EQ(FilterEntryNamed(fewer, "text"), 3);
    EXPECT_EQ(FilterEntryNamed(fewer, "All Files"), 1);
    EXPECT_EQ(FilterEntryNamed(fewer, "Team Requirement"), 0);
    EXPECT_EQ(FilterEntryNamed(fewer, ""), 0);
    EXPECT_EQ(FilterEntryNamed("Name only", "Name only"), 0) << "a name without patterns is no entry";
}

// An open dialog starts on the entry its caller remembers and reports the entry in force, so the
// next dialog of the kind shows the same files (not All Files each time).
TEST_F(PickerTest, QtDialogStartsOnTheRememberedFilterEntry)
{
    FileDialogRequest open;
    open.filter = QStringLiteral("All Files (*.*)|*.*|DFD|*.dfd|Class|*.cls");
    // Runs one step past both ends of the three entries: 0 and 4 fall back to entry 1, while 1, 2
    // and 3 come back as given.
    for (const int index : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(index);
        open.filterIndex = index;
        // A new dialog for each index, so that no selection carries over from the pass before.
        QFileDialog shown;
        ConfigureQtFileDialog(shown, open);
        // Entries out of range leave the first one in force.
        EXPECT_EQ(ChosenFilterEntry(shown), index >= 1 && index <= 3 ? index : 1);
    }
}

TEST_F(PickerTest, AQtDialogWithoutAFolderStartsInTheUsersDocuments)
{
    QFileDialog dialog;
    FileDialogRequest save;
    save.mode = FileDialogMode::SaveFile;
    ConfigureQtFileDialog(dialog, save);
    // Kept as the reference for the later case in which the program's folder is asked for by name.
    const QString start = dialog.directory().absolutePath();
    EXPECT_NE(start, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    EXPECT_TRUE(start.startsWith(QDir::homePath())) << start.toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save As")) << "a save without a title of its own";

    // The program's own folder is the factory project folder: no place for the user's files.
    const QString program = QCoreApplication::applicationDirPath();
    // The program's folder counts as no folder at all, with or without a trailing slash, and gives
    // the same start as an empty string.
    EXPECT_EQ(FileDialogStartFolder(program), FileDialogStartFolder(QString()));
    EXPECT_EQ(FileDialogStartFolder(program + QStringLiteral("/")), FileDialogStartFolder(QString()));
    QFileDialog fromProgram;
    save.folder = program;
    ConfigureQtFileDialog(fromProgram, save);
    EXPECT_EQ(fromProgram.directory().absolutePath(), start);
    // Any other folder, a sub-folder of the program's included, is where the dialog starts.
    QTemporaryDir other;
    EXPECT_EQ(FileDialogStartFolder(other.path()), other.path());
    // A real folder has to exist for this case. It is made beside the test program and removed
    // again once checked.
    QDir(program).mkpath(QStringLiteral("PickerTestSub"));
    const QString sub = program + QStringLiteral("/PickerTestSub");
    EXPECT_EQ(FileDialogStartFolder(sub), sub);
    QDir(program).rmdir(QStringLiteral("PickerTestSub"));

    // A window's own document lying beside the program: its folder is where Open starts.
    FileDialogRequest beside;
    beside.folder = program;
    // This flag lifts the rule above: the very folder that was passed over for a save is accepted
    // when it is the folder of the window's document.
    beside.documentFolder = true;
    QFileDialog besidePicker;
    ConfigureQtFileDialog(besidePicker, beside);
    // Both sides are resolved to canonical paths, so a symbolic link on the way to the program
    // does not make equal folders look different.
    EXPECT_EQ(QFileInfo(besidePicker.directory().absolutePath()).canonicalFilePath(),
              QFileInfo(program).canonicalFilePath());
}

TEST_F(PickerTest, SaveTargetsTakeTheKindsExtensionAndMustBeFiles)
{
    QTemporaryDir dir;
    FileDialogRequest save;
    save.mode = FileDialogMode::SaveFile;
    save.defaultSuffix = QStringLiteral("DFD");
    // Each pair is the typed path and the path handed back, an empty one meaning refused. "Bare"
    // gains the default suffix and "Own.txt" keeps its own. Refused are a device, which exists but
    // is no regular file, an existing folder, and a file in a folder that does not exist.
    const std::vector<std::pair<QString, QString>> cases = {
        {dir.filePath("Bare"), dir.filePath("Bare.DFD")}, {dir.filePath("Own.txt"), dir.filePath("Own.txt")},
        {QStringLiteral("/dev/null"), QString()},         {dir.path(), QString()},
        {dir.filePath("gone/Model.DFD"), QString()},
    };
    for (const auto &[typed, saved] : cases) {
        SCOPED_TRACE(typed.toStdString());
        answer = {typed};
        boxes.clear();
        const QStringList chosen = RunFileDialog(save);
        // A refusal returns an empty list, for which value(0) yields an empty string, so both
        // outcomes can be compared in the same way.
        EXPECT_EQ(chosen.value(0), saved);
        // Each refusal raises exactly one message, and an accepted name raises none.
        EXPECT_EQ(boxes.size(), saved.isEmpty() ? 1u : 0u);
    }
}

TEST_F(PickerTest, OpenFilterDropsHiddenKinds)
{
    DialogOptions &o = RuntimeDialogOptions();
    const std::string all = BuildOpenFileFilter(false);
    EXPECT_EQ(all, "All Files (*.*)|*.*|DFD|*.dfd|ERD|*.erd|Class|*.cls|State|*.std|Design|*.sc|"
                   "Task|*.tsk|Object|*.obj|Screen|*.srn|Dictionary|*.dd|Team Dictionary|*.tdd|"
                   "Requirement|*.rqt|Team Requirement|*.trq|Text|*.txt;*.rp;*.list|"
                   "Specification|*.spc|Test|*.tst|HTML Browser|*.htm;*.html|"
                   "HTML Code/Script|*.htm;*.html;*.hs");
    // With the argument set, the two team kinds are left out even though the options still show
    // them.
    EXPECT_EQ(BuildOpenFileFilter(true).find(".tdd"), std::string::npos);
    EXPECT_EQ(BuildOpenFileFilter(true).find(".trq"), std::string::npos);

    // Each switch takes out its whole group: the HTML switch both HTML entries, the requirements
    // switch the plain and the team kind. "Team Dictionary" stays, as it depends on the team
    // documents switch, which is still on.
    o.ShowHTML = false;
    o.ShowRequirements = false;
    // With a custom test editor the Test entry keeps its name but takes its pattern from the
    // option, "*.tx" in place of "*.tst".
    o.CustomTestEditor = true;
    o.TestExtension = "*.tx";
    const std::string some = BuildOpenFileFilter(false);
    EXPECT_NE(some.find("Team Dictionary|*.tdd|"), std::string::npos);
    EXPECT_EQ(some.find("Requirement"), std::string::npos);
    EXPECT_TRUE(some.ends_with("|Specification|*.spc|Test|*.tx")) << some;

    // Turns off the remaining kinds, on top of the two switched off above. What is left are the
    // entries none of these switches governs: all files, dictionaries and text.
    for (bool *shown : {&o.ShowProcessModels, &o.ShowStructureModels, &o.ShowClassModels, &o.ShowDataModels,
                        &o.ShowObjectModels, &o.ShowTaskModels, &o.ShowScreenModels, &o.ShowStateModels,
                        &o.ShowTeamDocuments, &o.ShowTest, &o.ShowSpecification})
        *shown = false;
    EXPECT_EQ(BuildOpenFileFilter(false), "All Files (*.*)|*.*|Dictionary|*.dd|Text|*.txt;*.rp;*.list");
}

TEST_F(PickerTest, CodeFilterReplacesForeignCharactersInTheOption)
{
    DialogOptions &o = RuntimeDialogOptions();
    int stored = 0;
    // Counts how often the options are handed over for saving. The lambda refers to a local, so it
    // is of use only within this test.
    DialogHooks.storeDialogOptions.Replace([&](const DialogOptions &) { ++stored; });
    // The comma in the pattern is replaced by "*" while the space stays, so "*.c, *.h" becomes
    // "*.c* *.h". The change is made in the option itself, not just in the filter built from it.
    o.LangPrefs[0] = {"C/C++", "*.c, *.h", false};
    // An entry without a name is skipped even though it has a pattern, so the filter goes straight
    // from "C/C++" to "Pascal".
    o.LangPrefs[1] = {"", "*.java", false};
    o.LangPrefs[2] = {"Pascal", "*.pas", false};
    BuildCustomAppFilter();
    EXPECT_EQ(o.LangPrefs[0].Filter, "*.c* *.h");
    EXPECT_EQ(CodeFileFilter, "C/C++|*.c* *.h|Pascal|*.pas");
    EXPECT_EQ(stored, 1);

    // The 300 letters push the filter past its limit; it is cut at 255 characters.
    o.LangPrefs[3] = {"Long", std::string(300, 'a'), false};
    BuildCustomAppFilter();
    EXPECT_EQ(CodeFileFilter.size(), 255u);
    o.present = false;
    BuildCustomAppFilter();
    EXPECT_TRUE(CodeFileFilter.empty());
}

TEST_F(PickerTest, ListedExtensionsMatchWithoutCase)
{
    // Only the last extension of the file name counts: "a.tar.H" matches by "H", and the dot in
    // the folder "d.x" is ignored. The whole extension has to agree, so "a.cp" does not match
    // "*.cpp". A space after the semicolon in a list does no harm.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"X.CPP", "*.c;*.cpp", true}, {"dir/x.Cpp", "*.c;*.cpp;*.h", true},
        {"noext", "*.c", false},      {"a.c", "*.cpp", false},
        {"a.cp", "*.cpp", false},     {"a.tar.H", "*.c; *.h", true},
        {"d.x/noext", "*.x", false},
    };
    for (const auto &[path, list, expected] : cases)
        EXPECT_EQ(HasListedExtension(pickersPath(std::string(path)), list), expected) << path << " " << list;
}

TEST_F(PickerTest, ScriptAndPictureFilesAreLookedUpInTheirFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char *sub : {"scripts", "project", "scrap", "sim"})
        QDir(root).mkdir(sub);
    touch(root + "/scripts/a.hs");
    // The same name lies in two folders on purpose, to show which one each search prefers.
    touch(root + "/project/a.hs");
    touch(root + "/sim/b.gif");
    DialogOptions &o = RuntimeDialogOptions();
    o.ScriptPath = (root + "/scripts").toStdString();
    o.SimulationFolder = (root + "/sim").toStdString();
    o.ScrapbookFolder = (root + "/scrap").toStdString();
    ProjectFolderPath = pickersPath(root + "/project");

    // The script search takes the copy in the script folder, while the picture search below finds
    // the one in the project folder. A name the script folder lacks is still found in the
    // simulation folder.
    EXPECT_EQ(FindScriptFile("a.hs"), pickersPath(root + "/scripts/a.hs"));
    EXPECT_EQ(FindScriptFile("b.gif"), pickersPath(root + "/sim/b.gif"));
    // A web address comes back untouched, doubled slash included.
    EXPECT_EQ(FindScriptFile("http://x//y.hs"), pickersPath(std::string("http://x//y.hs")));
    EXPECT_EQ(FindPictureFile("a.hs"), pickersPath(root + "/project/a.hs"));
    // A name with a folder part is not looked up by its last part: "b.gif" does exist in the
    // simulation folder, yet "missing/b.gif" is returned as given. So is a name found nowhere.
    EXPECT_EQ(FindPictureFile("missing/b.gif"), pickersPath(std::string("missing/b.gif")));
    EXPECT_EQ(FindPictureFile("c.gif"), pickersPath(std::string("c.gif")));
    // A name a document or script records with references finds the file of those letters.
    touch(root + QStringLiteral("/sim/\u0413\u0440\u0430\u0444\u0456\u043a.gif"));
    // The references are decimal code points: 1043 is 0x0413, the first letter of the file made
    // above.
    EXPECT_EQ(FindPictureFile("&#1043;&#1088;&#1072;&#1092;&#1110;&#1082;.gif"),
              pickersPath(root + QStringLiteral("/sim/\u0413\u0440\u0430\u0444\u0456\u043a.gif")));
}

TEST_F(PickerTest, CancelledPickersGiveWhatCallersExpect)
{
    const platform::FilePath start = pickersPath(std::string("/start"));
    // What a cancelled dialog gives depends on the picker: the single file picker returns the
    // start path, the multiple one an empty list. For folders the second argument decides, false
    // returning the start folder and true an empty path.
    EXPECT_EQ(ChooseOpenFile(start, kDefaultOpenFilter), start);
    EXPECT_TRUE(ChooseOpenFiles(start, kDefaultOpenFilter).empty());
    EXPECT_EQ(SelectFolder(start, false), start);
    EXPECT_EQ(SelectFolder(start, true), platform::FilePath());
    // One request for each of the four calls, in call order. This has to be an ASSERT because the
    // entries are read by index next.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].folder, "/start");
    EXPECT_EQ(requests[1].mode, FileDialogMode::OpenFiles);
    EXPECT_EQ(requests[2].title, "Select Folder");
    EXPECT_EQ(requests[2].acceptLabel, "Select");

    answer = {"/a/one.txt", "/a/two.txt"};
    EXPECT_EQ(ChooseOpenFiles(start, kDefaultOpenFilter),
              (std::vector<platform::FilePath>{pickersPath(std::string("/a/one.txt")),
                                               pickersPath(std::string("/a/two.txt"))}));
    // Given two paths, the single file picker takes the first.
    EXPECT_EQ(ChooseOpenFile(start, kDefaultOpenFilter), pickersPath(std::string("/a/one.txt")));
    // A name with a "|" is one file, not two.
    answer = {"/a/one|two.txt"};
    EXPECT_EQ(ChooseOpenFiles(start, kDefaultOpenFilter),
              std::vector<platform::FilePath>{pickersPath(std::string("/a/one|two.txt"))});
}

TEST_F(PickerTest, ListImportFileFromTheOptionNeverAsks)
{
    QTemporaryDir dir;
    touch(dir.path() + "/list.txt");
    SFReply reply;
    reply.good = true;
    // With the first argument false the call succeeds at once and leaves the good flag set as it
    // was.
    EXPECT_TRUE(GetListImportFile(false, reply));
    EXPECT_TRUE(reply.good);

    struct {
        std::string path;
    } source;
    RuntimeOptionQueries queries;
    // The query reads the local by reference, so changing `source.path` below changes the option
    // without installing the queries again.
    queries.listImportFilePath.Replace([&source] { return source.path; });
    SetRuntimeOptionQueries(queries);
    source.path = (dir.path() + "/gone.txt").toStdString();
    // A path that is set but names no existing file fails and clears the good flag; it does not
    // fall back to asking the user.
    EXPECT_FALSE(GetListImportFile(true, reply));
    EXPECT_FALSE(reply.good);

    source.path = (dir.path() + "/list.txt").toStdString();
    EXPECT_TRUE(GetListImportFile(true, reply));
    EXPECT_EQ(reply.fType, "TEXT");
    // The file's folder is remembered as if the user had picked it in a dialog, although none was
    // opened.
    EXPECT_EQ(LastDialogFolder, pickersPath(dir.path()));
    EXPECT_EQ(reply.fName, pickersPath(dir.path() + "/list.txt"));
    EXPECT_TRUE(requests.empty());

    // Only an empty option leads to the dialog. The prepared answer is empty too, so the dialog
    // counts as cancelled and the call fails.
    source.path.clear();
    EXPECT_FALSE(GetListImportFile(true, reply));
    // The installed query refers to `source`, so it is taken out before that local goes out of
    // scope.
    SetRuntimeOptionQueries({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "Text (*.TXT,*.RP;*.LIST)|*.TXT; *.RP;*.LIST|All|*.*");
}

TEST_F(PickerTest, ChosenTextFileIsCopiedToTheProjectOnce)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("project");
    QDir(dir.path()).mkdir("other");
    touch(dir.path() + "/other/notes.txt");
    touch(dir.path() + "/other/a-name-longer-than-twenty.txt");
    ProjectFolderPath = pickersPath(dir.path() + "/project");

    answer = {dir.path() + "/other/notes.txt"};
    // The bare file name is returned, without a folder, because the file now lies in the project
    // folder.
    EXPECT_EQ(ChooseTextFile(), pickersPath(std::string("notes.txt")));
    EXPECT_TRUE(QFile::exists(dir.path() + "/project/notes.txt"));
    EXPECT_EQ(boxes, std::vector<MessageNumber>{2736});
    // The message number was set while the box was up, as `boxes` shows, and is cleared again
    // before the picker returns.
    EXPECT_EQ(LastError, 0);

    boxes.clear();
    EXPECT_EQ(ChooseTextFile(), pickersPath(std::string("notes.txt"))); // already there: no copy, no message
    EXPECT_TRUE(boxes.empty());

    // The name has 29 characters. The picker raises a different message and makes no copy, but
    // still returns the name.
    answer = {dir.path() + "/other/a-name-longer-than-twenty.txt"};
    EXPECT_EQ(ChooseTextFile(), pickersPath(std::string("a-name-longer-than-twenty.txt")));
    EXPECT_EQ(boxes, std::vector<MessageNumber>{2719});
    EXPECT_FALSE(QFile::exists(dir.path() + "/project/a-name-longer-than-twenty.txt"));

    answer.clear();
    EXPECT_EQ(ChooseTextFile(), platform::FilePath());
}

// Every picker hands back the file system's own name of what was chosen, whatever its script: the
// caller opens, writes and shows that very file or folder. (They once handed back text, a letter
// beyond Windows-1252 as "&#1050;", and the callers made folders of those letters.)
TEST_F(PickerTest, PickersHandBackTheFileSystemsNames)
{
    // Three scripts outside Windows-1252, one character beyond 16 bits, which Qt stores as a
    // surrogate pair, and one name that Windows-1252 can hold. The last guards against treating
    // only foreign letters correctly.
    const QString names[] = {
        QStringLiteral("\u041a\u0438\u0457\u0432"),
        QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
        QStringLiteral("\u6771\u4eac"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("Caf\u00e9"),
    };
    QTemporaryDir dir;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = dir.filePath(name);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".TXT");
        ASSERT_TRUE(QDir().mkpath(folder));
        touch(file);
        const platform::FilePath folderName = pickersPath(folder);
        const platform::FilePath fileName = pickersPath(file);
        // On disk the name is UTF-8, with no reference letters in it.
        EXPECT_EQ(folderName.bytes(), folder.toUtf8().toStdString());
        const platform::FilePath start = pickersPath(std::string("/start"));

        answer = {folder};
        EXPECT_EQ(SelectFolder(start, true), folderName);
        answer = {file};
        EXPECT_EQ(ChooseOpenFile(start, kDefaultOpenFilter), fileName);
        EXPECT_EQ(ChooseOpenFiles(start, kDefaultOpenFilter), std::vector<platform::FilePath>{fileName});
        SFReply reply;
        EXPECT_TRUE(GetListImportFile(true, reply));
        EXPECT_EQ(reply.fName, fileName);
        EXPECT_EQ(LastDialogFolder, folderName);

        // A start folder in either form (a name kept by the program, an option's text) opens there.
        requests.clear();
        // With no answer both calls below count as cancelled; only the start folders they ask for
        // matter.
        answer.clear();
        (void)SelectFolder(folderName, true);
        (void)SelectFolder(platform::FilePath::fromRecorded(platform::toCp1252(folder)), true);
        ASSERT_EQ(requests.size(), 2u);
        // The first start folder was given as a file system name, the second as recorded text in
        // which letters outside Windows-1252 are references. Both have to reach the dialog as the
        // same readable folder.
        EXPECT_EQ(requests[0].folder, folder);
        EXPECT_EQ(requests[1].folder, folder);
    }
    // Nothing named after reference letters was made on the way.
    for (const QString &entry : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_FALSE(entry.contains(QStringLiteral("&#"))) << entry.toStdString();
}

// A text file picked from a folder of any script is copied to the project under its own name; the
// name comes back as the settings field records it (text, its letters as references).
TEST_F(PickerTest, ChosenTextFileOfAnyScriptIsCopiedUnderItsName)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("\u041f\u0440\u043e\u0435\u043a\u0442"));
    const QString other = dir.filePath(QStringLiteral("\u6771\u4eac"));
    QDir().mkpath(project);
    QDir().mkpath(other);
    const QString name = QStringLiteral("\u0428\u0430\u043f\u043a\u0430.txt");
    touch(other + QLatin1Char('/') + name);
    ProjectFolderPath = pickersPath(project);
    answer = {other + QLatin1Char('/') + name};
    const platform::FilePath chosen = ChooseTextFile();
    EXPECT_EQ(chosen, pickersPath(name));
    // The same name in its recorded form: the first letter, U+0428, is written as the decimal
    // 1064.
    EXPECT_EQ(chosen.recorded(), "&#1064;&#1072;&#1087;&#1082;&#1072;.txt");
    EXPECT_TRUE(QFile::exists(project + QLatin1Char('/') + name));
    EXPECT_EQ(boxes, std::vector<MessageNumber>{2736});
    // The remembered folder is the one the file was picked from, not the project it was copied to.
    EXPECT_EQ(LastDialogFolder, pickersPath(other));
}

TEST_F(PickerTest, FileNameAndCodeDocumentDialogsAnswer)
{
    // Registered ahead of the call because AskFileName blocks until its window closes. The
    // callback plays the user: it checks the proposed name, types another and accepts.
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TPromptFileNameDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->FileNameEdit->text(), "Proposed.txt");
        dlg->FileNameEdit->setText("Typed.txt");
        dlg->accept();
    });
    EXPECT_EQ(AskFileName(pickersPath(std::string("Proposed.txt"))), pickersPath(std::string("Typed.txt")));
    // Cancelling gives an empty path, not the proposed name.
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(AskFileName(pickersPath(std::string("Proposed.txt"))), platform::FilePath());
    // A name typed in any script is the file of those letters.
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TPromptFileNameDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->FileNameEdit->text(), QStringLiteral("\u6771\u4eac.txt"));
        dlg->FileNameEdit->setText(QStringLiteral("\u041f\u043b\u0430\u043d.txt"));
        dlg->accept();
    });
    EXPECT_EQ(AskFileName(pickersPath(QStringLiteral("\u6771\u4eac.txt"))),
              pickersPath(QStringLiteral("\u041f\u043b\u0430\u043d.txt")));

    // Two of the three documents share a file name in different folders, so picking by name is
    // ambiguous. The list below still shows all three rows.
    DialogHooks.openCodeDocuments.Replace([] {
        return std::vector<platform::FilePath>{pickersPath(std::string("/a/x.cpp")),
                                               pickersPath(std::string("/b/y.cpp")),
                                               pickersPath(std::string("/c/x.cpp"))};
    });
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<TSelectCodeFileDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->CodeFileListBox->count(), 3);
        dlg->CodeFileListBox->setCurrentRow(0);
        dlg->accept();
    });
    // Counted from 0. Row 0 was selected, yet the result is the position of "/c/x.cpp", because
    // the choice is resolved by name.
    EXPECT_EQ(ChooseCodeDocument(), 2); // the last document of that name
    OnNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
    EXPECT_EQ(ChooseCodeDocument(), -1); // nothing selected
}

} // namespace
