/*
 * Exercises report runs from script text to written file, with no dictionary open and no dialog
 * shown. The fixture points the global options and the project folder at a temporary tree and
 * records message boxes instead of showing them. A typical test writes a .HS script with script(),
 * carries it out with run(), then checks the files on disk, the recorded boxes and the fields of
 * the kept ReportRun. The low-priority, cancel, tool-script and field-judging tests set up their
 * run by hand because they enter it another way. Options, project folder, box handler, working
 * folder and tool host are process-wide, so whatever a test replaces must be put back or reset
 * before the next one.
 */
#include "platform/FilePath.h"
#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolCommands.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ToolReportFolder.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "scripting/run/ReportRun.h"
#include "scripting/run/ReportRunParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reportruntest {

// A file that cannot be opened yields "<missing>", which differs from an empty file's "", so a
// comparison tells "not written" from "written empty".
std::string readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// Creates the parent folders first, because opening a file for writing does not. The file is
// opened without text translation, so "\n" and "\r\n" in a script reach the disk exactly as the
// test spells them. A failed ASSERT_TRUE returns from this helper only; the calling test is marked
// as failed but goes on.
void writeFile(const QString &path, const std::string &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// A report run headless: a script folder and a report folder in a temporary place, the options at
// their factory values (no browser), every box recorded and answered from `answer`.
class ReportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown does not put the options back, so each test relies on this reset to lose what
        // an earlier one changed, for example through a ChangeDefaults directive.
        CreateAppOptions();
        SetFactoryDefaults();
        AppOptionsRecType &o = Options();
        o.ShowReport = false;
        o.ScriptPath = (root.path() + "/Scripts").toStdString();
        o.ReportName = "Project Report";
        o.HTMLExt = ".HTML";
        QDir().mkpath(root.path() + "/Scripts");
        // The project folder is a global outside the options, so it is kept here and restored in
        // TearDown.
        savedProject = ProjectFolderPath;
        ProjectFolderPath = platform::FilePath::fromQString(root.path() + "/Project");
        QDir().mkpath(root.path() + "/Project");
        ResetMessageGlobals();
        // The handler reads `answer` at the moment a box comes up, so a test can change the reply
        // between two runs. It captures the fixture and must not stay installed after the fixture
        // is gone.
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        // Puts back the handler from before SetUp even if the test installed one of its own, which
        // may refer to local variables that no longer exist.
        SetMessageBoxHandler(previousBoxes);
        ResetMessageGlobals();
        ProjectFolderPath = savedProject;
    }

    // Takes the file name with its extension, while run() takes it without: script("Simple.HS",
    // ...) goes with run("Simple", ...).
    void script(const std::string &name, const std::string &text)
    {
        writeFile(root.path() + "/Scripts/" + QString::fromStdString(name), text);
    }

    // Runs the script `name` into `folder` as the dialog does; the run is kept for inspection.
    void run(const std::string &name, const std::string &folder)
    {
        // The name goes into the options before the run is created, and the run's own fields are
        // set after InitStructures, so GenerateReport meets the values given here.
        Options().DefaultScriptName = name;
        // Emptied so that a folder found here afterwards was put there by this run and not by the
        // one before.
        Options().DirectoryName.clear();
        // Replaces the previous run, so after several runs in one test `runner` shows the last one
        // only.
        runner = std::make_unique<ReportRun>();
        runner->InitStructures(nullptr);
        // A fixed time, 4 March 2026 07:05, keeps the run independent of the real clock.
        runner->fClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(7, 5)); };
        // If there is no such script file, the loaded text becomes "<missing>"; the
        // embedded-script test makes use of that.
        runner->fLoadedScript = readFile(root.path() + "/Scripts/" + QString::fromStdString(name) + ".HS");
        runner->fReportFolderBox = platform::FilePath::fromFileSystem(folder);
        runner->GenerateReport();
    }

    // Warning and information boxes only tell the user something; any other kind counts as a
    // question. The boxes add up over several runs, so a test that wants the result of one run
    // clears them first.
    bool askedSomething() const
    {
        for (const BoxRequest &box : boxes)
            if (box.kind != BoxKind::Warning && box.kind != BoxKind::Information)
                return true;
        return false;
    }
    // Each warning is followed by "|", so an empty result means that no warning box came up since
    // the list was last cleared.
    std::string warnings() const
    {
        std::string all;
        for (const BoxRequest &box : boxes)
            if (box.kind == BoxKind::Warning)
                all += box.text + "|";
        return all;
    }

    // Deletes the whole temporary tree when the fixture is destroyed; files written elsewhere have
    // to be removed by the test itself.
    QTemporaryDir root;
    platform::FilePath savedProject;
    MessageBoxHandler previousBoxes;
    std::vector<BoxRequest> boxes;
    BoxAnswer answer = BoxAnswer::Yes;
    std::unique_ptr<ReportRun> runner;
};

// Prefixes match by case and extensions do not: "Tool-Export.HS" is hidden but "tool-lower.HS" is
// listed, and "Beta.hs" and "Delta.Hs" count as scripts. ".HSX" shows that the whole extension has
// to match. The order ignores case, otherwise "Beta" would come before "alpha".
TEST_F(ReportRunTest, TheScriptListHidesReservedPrefixesAndOtherExtensions)
{
    for (const char *name : {"Tool-Export.HS", "RqtMatrix-Trace.HS", "Chart-Bars.HS", "tool-lower.HS", "Beta.hs",
                             "alpha.HS", "Notes.txt", "Gamma.HSX", "x.HS", "Delta.Hs"})
        script(name, "text");
    // SetUp stores the script path without a closing slash, so one is added here.
    EXPECT_EQ(ListReportScripts(platform::FilePath::fromRecorded(Options().ScriptPath + "/"), false),
              (std::vector<std::string>{"alpha", "Beta", "Delta", "tool-lower", "x"}));
}

// The quote has to follow the directive directly. In the second case the first %%Description is
// followed by a space, so the search goes on to the next one and finds "second". A missing closing
// quote takes the text up to the end, and a directive in other letter case is not found and leaves
// the parameter empty.
TEST_F(ReportRunTest, DirectivesTakeTheQuotedTextOfTheirFirstQuotedOccurrence)
{
    struct Case {
        std::string script;
        bool found;
        std::string parameter;
    };
    const Case cases[] = {
        {R"(%%Description"Lists every class" body)", true, "Lists every class"},
        {R"(%%Description without quote %%Description"second")", true, "second"},
        {R"(%%Description"runs to the end)", true, "runs to the end"},
        {"%%description\"other case\"", false, ""},
    };
    for (const Case &c : cases) {
        std::string parameter;
        EXPECT_EQ(DirectiveParameter(c.script, "%%Description", parameter), c.found) << c.script;
        EXPECT_EQ(parameter, c.parameter) << c.script;
    }
}

// Names match without regard to case ("dfd" as well as "HIGHRESOLUTION"). An unknown name and an
// entry without "=" (SC) are passed over without stopping the entries after them. GIF=T moves
// ImageFormat from 1 to 3. The last argument is the normal resolution: HIGHRESOLUTION=T makes it
// four times as high, 96 * 4 = 384, and F goes back to 96.
TEST_F(ReportRunTest, ChangeDefaultsSetsNamedOptionsAndIgnoresTheRest)
{
    AppOptionsRecType o;
    o.HTMLforDFD = true;
    o.ImageFormat = 1;
    o.ClipboardDPI = 96;
    o.HorizontalRules = false;
    ApplyChangeDefaults(o, "dfd=F;GIF=T;HIGHRESOLUTION=T;UNKNOWN=T;SC;JPEG=F;HorizontalRules=T", 96);
    EXPECT_FALSE(o.HTMLforDFD);
    EXPECT_EQ(o.ImageFormat, 3); // JPEG=F chooses nothing
    EXPECT_EQ(o.ClipboardDPI, 384);
    EXPECT_TRUE(o.HorizontalRules);
    ApplyChangeDefaults(o, "HIGHRESOLUTION=F", 96);
    EXPECT_EQ(o.ClipboardDPI, 96);
}

// The two fixed entries come first, then the chosen selection, then one entry for each kind that
// is switched on. An empty choice is left out instead of being added as an empty entry, which
// makes 5 entries of the 6.
TEST_F(ReportRunTest, PredefinedSelectionsFollowTheKindsInOrder)
{
    AppOptionsRecType o;
    o.HTMLforERD = o.HTMLforScreen = o.HTMLforGlossary = true;
    EXPECT_EQ(PredefinedSelections(o, "Chosen"),
              (std::vector<std::string>{"AddBRforCR", "Windows", "Chosen", "UseERD", "UseSCREEN", "UseGLOSSARY"}));
    EXPECT_EQ(PredefinedSelections(o, "").size(), 5u);
}

// Only the last extension is cut off, so the dot in "v1.2 Notes.html" survives. An empty name
// becomes "Project Report".
TEST_F(ReportRunTest, ReportNamesAreStoredWithoutExtensionAndFileNamesAreLowerCase)
{
    const std::pair<std::string, std::string> stored[] = {{"Summary.htm", "Summary"},
                                                          {"", "Project Report"},
                                                          {"v1.2 Notes.html", "v1.2 Notes"},
                                                          {"Plain", "Plain"}};
    for (const auto &[typed, kept] : stored)
        EXPECT_EQ(StoredReportName(typed), kept) << typed;
    // With the time stamp switched on, date and time go between name and extension as
    // _yyyyMMdd_HHmm: 4 March 2026 07:05 gives "_20260304_0705". The extension is put in lower
    // case along with the name.
    const QDateTime at(QDate(2026, 3, 4), QTime(7, 5));
    EXPECT_EQ(ReportFileName("Project Report", false, ".HTML", at), "project report.html");
    EXPECT_EQ(ReportFileName("Project Report", true, ".HTM", at), "project report_20260304_0705.htm");
}

TEST_F(ReportRunTest, ARunWritesTheReportWithCrLfIntoAFolderThatKeepsItsCase)
{
    // One line ends in a lone "\n" and the other in "\r\n". Both have to come out as "\r\n", so an
    // existing carriage return must not be doubled.
    script("Simple.HS", "%%NoDictionaryNeeded<p>Made by %%ReportName</p>\nsecond line\r\n");
    const std::string folder = (root.path() + "/Project/Out Folder").toStdString();
    run("Simple", folder);
    EXPECT_EQ(warnings(), "");
    // The folder keeps its capitals while the file name is lowered; on a file system that tells
    // case apart, mixing the two up would miss the file.
    const QString report = root.path() + "/Project/Out Folder/project report.html";
    EXPECT_EQ(readFile(report), "<p>Made by Project Report</p>\r\nsecond line\r\n");
    EXPECT_EQ(runner->fReportFile, platform::FilePath::fromFileSystem(folder + "/project report.html"));
    // The folder used is recorded in the options with a closing slash, although it was given
    // without one.
    EXPECT_EQ(Options().DirectoryName, folder + "/");
    // The marker file left behind lets a later run recognise the folder as a report folder and
    // empty it without asking, as the folder-removal test shows.
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Project/Out Folder/" + ToolReportFolder::markerName()));
}

TEST_F(ReportRunTest, DirectivesOfTheScriptDecideWhatTheRunDoes)
{
    // This folder lies in the project and is one the program empties without asking, so no answer
    // is needed for old.html to go.
    const std::string folder = (root.path() + "/Project/HTML Report").toStdString();
    // No output: no report file, but the folder is still emptied first.
    writeFile(root.path() + "/Project/HTML Report/old.html", "old");
    script("Quiet.HS", "%%NoDictionaryNeeded%%NoOutput text");
    run("Quiet", folder);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Project/HTML Report/old.html"));
    EXPECT_TRUE(runner->fReportFile.empty());
    EXPECT_FALSE(runner->fWriteOutputFile);

    // Without a dictionary a script needs to say it does without one.
    script("Needs.HS", "text");
    run("Needs", folder);
    // The warnings of the earlier runs are still in the list, so the text is searched for rather
    // than compared as a whole.
    EXPECT_NE(warnings().find("Scripts cannot be run without an open dictionary"), std::string::npos) << warnings();
    // The quiet run before this one wrote no report either, so a file here could only come from
    // the refused run.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Project/HTML Report/project report.html"));

    // The output path the loaded script names wins over the folder box.
    const std::string elsewhere = (root.path() + "/Project/Named").toStdString();
    script("Moved.HS", "%%NoDictionaryNeeded%%SetOutputPath\"" + elsewhere + "\"moved");
    run("Moved", folder);
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Project/Named/project report.html"));

    // Changed defaults stay changed and decide the selections; the images and text switches.
    Options().HTMLforDFD = true;
    // %%NoBrowserImagesText is a single directive that switches off both the images and the text
    // files.
    script("Defaults.HS", "%%NoDictionaryNeeded%%ChangeDefaults\"DFD=F;GLOSSARY=T\"%%NoBrowserImagesText x");
    run("Defaults", folder);
    EXPECT_FALSE(Options().HTMLforDFD);
    EXPECT_TRUE(Options().HTMLforGlossary);
    EXPECT_TRUE(runner->HasSelection("UseGLOSSARY"));
    EXPECT_FALSE(runner->HasSelection("UseDFD"));
    EXPECT_FALSE(runner->fNeedImages);
    EXPECT_FALSE(runner->fNeedTextFiles);
}

// The report folder is emptied before a run only where that cannot lose the user's work.
TEST_F(ReportRunTest, TheReportFolderIsRemovedOnlyWhenItIsSafe)
{
    // `marked` puts the marker file into the folder before the run and `confirm` sets
    // ConfirmReportOverwrite. `asked` and `oldFileGone` are the expected results: whether a
    // question came up and whether a file that was there before has been deleted.
    struct Case {
        const char *what;
        QString folder;
        bool marked;
        bool confirm;
        BoxAnswer answer;
        bool asked;
        bool oldFileGone;
    };
    const QString own = root.path() + "/Project/HTML Report";
    const QString other = root.path() + "/Elsewhere/Mine";
    // The program's own folder and a marked one are emptied without a question, unless
    // confirmation is switched on. Any other folder needs the user's consent, and Cancel keeps its
    // files. The project folder, the script folder, the home folder and a parent of the project
    // are left alone without even asking, so no answer can lead to their removal.
    const Case cases[] = {
        {"program's own folder", own, false, false, BoxAnswer::Yes, false, true},
        {"marked folder", other, true, false, BoxAnswer::Yes, false, true},
        {"marked folder, confirm on, cancelled", other, true, true, BoxAnswer::Cancel, true, false},
        {"user's folder, confirmed", root.path() + "/Elsewhere/Yours", false, false, BoxAnswer::Ok, true, true},
        {"user's folder, refused", root.path() + "/Elsewhere/Theirs", false, false, BoxAnswer::Cancel, true, false},
        {"the project folder", root.path() + "/Project", false, false, BoxAnswer::Yes, false, false},
        {"the script folder", root.path() + "/Scripts", false, false, BoxAnswer::Yes, false, false},
        {"the home folder", QDir::homePath(), false, false, BoxAnswer::Yes, false, false},
        {"a parent of the project", root.path(), false, false, BoxAnswer::Yes, false, false},
    };
    script("Simple.HS", "%%NoDictionaryNeeded text");
    for (const Case &c : cases) {
        // One case writes into the real home folder, so the name carries a number made from the
        // case's text to keep it from meeting a file of the user.
        const QString keep = c.folder + "/keep-" + QString::number(qHash(QString::fromLatin1(c.what))) + ".txt";
        writeFile(keep, "keep");
        // Written anew for each marked case, because the run of the case before may have emptied
        // the same folder.
        if (c.marked)
            writeFile(c.folder + "/" + ToolReportFolder::markerName(), "");
        Options().ConfirmReportOverwrite = c.confirm;
        answer = c.answer;
        // Without this, a question from an earlier case would still count as asked in this one.
        boxes.clear();
        run("Simple", c.folder.toStdString());
        EXPECT_EQ(askedSomething(), c.asked) << c.what;
        EXPECT_EQ(!QFileInfo::exists(keep), c.oldFileGone) << c.what;
        // The home folder is outside the temporary tree, so nothing else would delete this file.
        // Where the run has already removed it, the call does nothing.
        QFile::remove(keep);
    }
    // The script itself lies in one of the protected folders and below another, so it must outlast
    // all the cases.
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Scripts/Simple.HS"));
}

// "Low Priority Execution (No Debug)": the run works on a worker of the lowest priority; what it
// asks of the user still reaches the user, and Cancel still stops it.
TEST_F(ReportRunTest, ALowPriorityRunWorksOnAnIdleWorkerAndStillAsksAndStops)
{
    script("Simple.HS", "%%NoDictionaryNeeded<p>Made by %%ReportName</p>\r\n");
    const std::string folder = (root.path() + "/Project/Out").toStdString();
    Options().DefaultScriptName = "Simple";
    // The run is built by hand because run() ends in GenerateReport, which is not the entry tested
    // here.
    runner = std::make_unique<ReportRun>();
    runner->InitStructures(nullptr);
    runner->fLoadedScript = readFile(root.path() + "/Scripts/Simple.HS");
    runner->fReportFolderBox = platform::FilePath::fromFileSystem(folder);
    runner->GenerateReportAtLowPriority();
    EXPECT_TRUE(runner->fRanOnWorker);
    EXPECT_EQ(runner->fWorkerPriority, int(QThread::IdlePriority));
    // The file is read straight after the call, so GenerateReportAtLowPriority must return only
    // when the worker has finished.
    EXPECT_EQ(readFile(root.path() + "/Project/Out/project report.html"), "<p>Made by Project Report</p>\r\n");
    EXPECT_EQ(warnings(), "");

    // A failing run's message is shown by the user-interface thread.
    std::vector<bool> boxOnInterfaceThread;
    // Takes the place of the fixture's handler but still fills `boxes`, so warnings() keeps
    // working. It also notes for each box whether the calling thread is the one that owns the
    // application object.
    SetMessageBoxHandler([&](const BoxRequest &request) {
        boxes.push_back(request);
        boxOnInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
        return answer;
    });
    script("Needs.HS", "text");
    Options().DefaultScriptName = "Needs";
    runner = std::make_unique<ReportRun>();
    runner->InitStructures(nullptr);
    runner->fReportFolderBox = platform::FilePath::fromFileSystem(folder);
    runner->GenerateReportAtLowPriority();
    EXPECT_NE(warnings().find("Scripts cannot be run without an open dictionary"), std::string::npos) << warnings();
    // Checks two things at once: exactly one box came up, and it came up on the interface thread.
    EXPECT_EQ(boxOnInterfaceThread, std::vector<bool>{true});

    // Cancel pressed: the endless loop ends as a cancelled run.
    boxes.clear();
    // The loop condition "1" never turns false, so nothing but the cancel request can end this
    // run; if it were ignored, the test would hang.
    script("Loop.HS", "%%NoDictionaryNeeded before %%BeginEachWhile\"1\"x%%EndEach after");
    Options().DefaultScriptName = "Loop";
    runner = std::make_unique<ReportRun>();
    runner->InitStructures(nullptr);
    runner->fReportFolderBox = platform::FilePath::fromFileSystem(folder);
    runner->fCancelRequested = [] { return true; };
    runner->GenerateReportAtLowPriority();
    EXPECT_TRUE(runner->fRanOnWorker);
    EXPECT_NE(warnings().find("cancelled"), std::string::npos) << warnings();
    // A cancelled run is reported like an error but must not leave the global error number set for
    // whatever runs next.
    EXPECT_EQ(LastError, 0);
}

TEST_F(ReportRunTest, ACancelledRunEndsLikeAnErrorInsideAnEndlessLoop)
{
    script("Loop.HS", "%%NoDictionaryNeeded before %%BeginEachWhile\"1\"x%%EndEach after");
    int polls = 0;
    Options().DefaultScriptName = "Loop";
    runner = std::make_unique<ReportRun>();
    runner->InitStructures(nullptr);
    runner->fReportFolderBox = platform::FilePath::fromQString(root.path() + "/Project/HTML Report");
    // The first 50 polls answer no and the 51st answers yes, so the run gets past the opening text
    // and into the loop before it is stopped.
    runner->fCancelRequested = [&polls] { return ++polls > 50; };
    runner->GenerateReport();
    EXPECT_NE(warnings().find("cancelled"), std::string::npos) << warnings();
    const std::string report = readFile(root.path() + "/Project/HTML Report/project report.html");
    // rfind with start 0 tests whether the report begins with this text. The part written before
    // the cancel is kept, including the space that followed the directive.
    EXPECT_EQ(report.rfind(" before ", 0), 0u) << report.substr(0, 40);
    // The text behind the loop must be absent, which shows that cancelling ends the whole run and
    // does not merely leave the loop.
    EXPECT_EQ(report.find("after"), std::string::npos);
    EXPECT_EQ(LastError, 0);
}

} // namespace reportruntest

namespace reportruntest {

// The program's options stand behind the tool host, as in the running program.
class OptionsToolHost : public ToolHost {
public:
    ToolsArray tools() const override { return Options().Tools; }
    void setTools(const ToolsArray &tools) override { Options().Tools = tools; }
    // The values are matched by position, so their order has to follow the fields of
    // ToolScriptOptions.
    ToolScriptOptions scriptOptions() const override
    {
        const AppOptionsRecType &o = Options();
        return {o.HTMLReportFolder,  o.ReportName,    o.ScriptPath,
                o.DefaultScriptName, o.DirectoryName, o.ToolScriptReportFolder};
    }
    // Writes back the same six options that scriptOptions() hands out. An option added to one and
    // not to the other would not survive a tool script.
    void setScriptOptions(const ToolScriptOptions &s) override
    {
        AppOptionsRecType &o = Options();
        o.HTMLReportFolder = s.HTMLReportFolder;
        o.ReportName = s.ReportName;
        o.ScriptPath = s.ScriptPath;
        o.DefaultScriptName = s.DefaultScriptName;
        o.DirectoryName = s.DirectoryName;
        o.ToolScriptReportFolder = s.ToolScriptReportFolder;
    }
    // Left empty so that a test never stores its options outside the process.
    void writeOptions() override {}
    platform::FilePath projectFolderPath() const override { return ProjectFolderPath; }
    // Returns the text as a path unchanged, so the folders in these tests must be written without
    // macros.
    platform::FilePath expandFolderMacros(const std::string &option) const override
    {
        return platform::FilePath::fromRecorded(option);
    }
    platform::FilePath findScriptFile(const std::string &name) const override
    {
        return platform::FilePath::fromRecorded(name);
    }
    void setLastDialogFolder(const platform::FilePath &) override {}
    platform::FilePath openDialogFolder() const override { return {}; }
};

TEST_F(ReportRunTest, AToolScriptNamedWithAFullPathRunsFromThereAndTheOptionsComeBack)
{
    OptionsToolHost host;
    // The host is a local object, so the global pointer to it is cleared again before the test
    // ends.
    SetToolHost(&host);
    RegisterReportRunParts();
    // Written as ".HS" but called below as ".hs", so the script must be found even where file
    // names tell case apart.
    writeFile(root.path() + "/Elsewhere/Tool-Export.HS", "%%NoDictionaryNeeded exported by %%ReportName");
    // These values differ from the tool script's name on purpose: the tool run uses options of its
    // own, and the checks at the end show that the user's are back.
    Options().DefaultScriptName = "Chosen";
    Options().ReportName = "Kept Report";
    const std::string scripts = Options().ScriptPath;
    DoToolScript((root.path() + "/Elsewhere/Tool-Export.hs").toStdString());
    SetToolHost(nullptr);
    // The hook is global and would otherwise still be registered in the tests that follow.
    ToolScriptHooks.MakeToolScriptRun.Unregister();
    EXPECT_EQ(warnings(), "");
    // The report is named after the script and not after "Kept Report". The file name is in lower
    // case, while %%ReportName in the text keeps the capitals of "Tool-Export".
    EXPECT_EQ(readFile(root.path() + "/Project/Tool Report/tool-export.html"), " exported by Tool-Export");
    EXPECT_EQ(Options().ScriptPath, scripts);
    EXPECT_EQ(Options().DefaultScriptName, "Chosen");
    EXPECT_EQ(Options().ReportName, "Kept Report");
}

} // namespace reportruntest

namespace reportruntest {

// A report named "EmbeddedScript:" and a name runs the custom data of that name (in lower case)
// that an earlier run stored; no script file is read.
TEST_F(ReportRunTest, AnEmbeddedScriptRunsFromCustomData)
{
    // The stored values outlive a run, so they are emptied before the test and again after it.
    ClearNamedValues();
    StoreNamedValue("greeting", "%%NoDictionaryNeeded<p>sum %%GV\"1+1\"</p>");
    Options().ReportName = "EmbeddedScript:Greeting";
    const std::string folder = (root.path() + "/Project/Embedded").toStdString();
    // No script file has this name, so run() loads "<missing>". Were that text used instead of the
    // stored value, it would show up in the report.
    run("NoSuchFile", folder);
    ClearNamedValues();
    EXPECT_EQ(warnings(), "");
    EXPECT_EQ(LastError, 0) << CustomMessage;
    // The path is taken from the run itself, so the test does not depend on how a file name is
    // made from "EmbeddedScript:Greeting". The expression 1+1 is worked out to 2.
    EXPECT_EQ(readFile(runner->fReportFile.toQString()), "<p>sum 2</p>");
}

} // namespace reportruntest

namespace reportruntest {

// An image loop with no diagram or table chosen stops the report with the message that says how
// to choose one, as its catalogue entry words it.
TEST_F(ReportRunTest, AnImageLoopWithoutACurrentImageStopsWithItsMessage)
{
    script("Images.HS", "%%NoDictionaryNeeded before%%BEGINEACHIMAGEOBJECT x%%ENDEACH after");
    run("Images", (root.path() + "/Out/").toStdString());
    // ASSERT and not EXPECT, because the next check reads boxes[0], which does not exist when no
    // box came up.
    ASSERT_EQ(boxes.size(), 1u) << warnings();
    EXPECT_EQ(boxes[0].text, "NO CURRENT DIAGRAM" + MessageSeparator
                                 + "Tags of form %%BeginEachImageXXX cannot be used until an image is selected with "
                                   "%%BeginEachDiagram or %%BeginEachTable.");
}

// A script that judges a field has no report folder: every tag that would write, copy or delete a
// file stops the run with an error naming it, and nothing happens in the working folder (a relative
// name would land there). A report run afterwards writes as before.
TEST_F(ReportRunTest, AFieldScriptWritesCopiesAndDeletesNothing)
{
    const QString cwd = root.path() + "/Started";
    QDir().mkpath(cwd);
    writeFile(cwd + "/keep.txt", "kept");
    // Gives the get and copy cases a source that really exists, so they cannot fail merely because
    // a file is not found.
    script("Source.txt", "source");
    // The working folder belongs to the whole process, so it is remembered here and set back after
    // the cases.
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd);
    struct Case {
        const char *tag;
        std::string script;
    };
    // %%WriteFile is tried with a relative and a full path, since a full path needs no report
    // folder to be resolved. The custom data case stores a value first, so there is something to
    // write when the tag is reached.
    const std::vector<Case> cases = {
        {"WRITEFILE", "text%%WriteFile\"judged.html\""},
        {"WRITEFILE", "text%%WriteFile\"" + (root.path() + "/Started/full.html").toStdString() + "\""},
        {"DELETEFILE", "%%DeleteFile\"keep.txt\""},
        {"GETFILE", "%%GetFile\"Source.txt\""},
        {"COPYFILE", "%%CopyFile\"" + (root.path() + "/Scripts/Source.txt").toStdString() + ";copied.txt\""},
        {"CUSTOMDATAWRITE", "%%CustomDataAdd\"n\"x%%CustomDataEnd\"n\"%%CustomDataWrite\"n;data.txt\""},
        {"BUILDINHERITANCEGRAPHS", "%%BuildInheritanceGraphs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        ReportRun judge;
        judge.InitStructures(nullptr);
        // Starts as the opposite of the expected value, so the check below proves that JudgeField
        // sets it from the directive even though the script fails.
        bool needsDictionary = true;
        std::string failure;
        EXPECT_FALSE(judge.JudgeField("%%NoDictionaryNeeded\r\n" + c.script, needsDictionary, failure));
        EXPECT_FALSE(needsDictionary);
        // The message names the tag in capitals, however the script spells it.
        EXPECT_NE(failure.find(std::string("%%") + c.tag), std::string::npos) << failure;
        // An exact list of the files catches both directions: a file that was added, such as
        // judged.html or copied.txt, and keep.txt being deleted.
        EXPECT_EQ(QDir(cwd).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
        EXPECT_EQ(readFile(cwd + "/keep.txt"), "kept");
        EXPECT_EQ(LastError, 0);
    }
    // Has to happen before the temporary tree is deleted, because some systems refuse to remove a
    // folder that is in use as the working folder.
    QDir::setCurrent(before);

    // A script that writes nothing judges; a report run then writes its file.
    ReportRun judge;
    judge.InitStructures(nullptr);
    bool needsDictionary = false;
    std::string failure;
    EXPECT_TRUE(judge.JudgeField("%%NoDictionaryNeeded%%SetVariable\"a=1\"", needsDictionary, failure)) << failure;
    script("Written.HS", "%%NoDictionaryNeeded<p>%%WriteFile\"extra.html\"</p>");
    run("Written", (root.path() + "/Out").toStdString());
    // %%WriteFile writes the text produced so far, so extra.html holds "<p>" and not the "</p>"
    // that follows the tag. The relative name is resolved against the report folder.
    EXPECT_EQ(readFile(root.path() + "/Out/extra.html"), "<p>");
    EXPECT_EQ(warnings(), "");
}

} // namespace reportruntest
