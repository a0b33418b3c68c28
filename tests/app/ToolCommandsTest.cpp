/*
 * Drives the tool commands with a host of plain fields and a fake report run, so that what a
 * script run borrows, writes and deletes can be read back from memory and a temporary folder. The
 * fixture sets up script and project folders, registers the factory of the fake run and answers
 * message boxes from one field; a test then calls a command and looks at the log, the boxes and
 * the disk. Factory and box handler are process-wide, so they are taken back before what they
 * capture goes. The tests without the fixture check folder classification, the choice between
 * script and program, and the words for dialog results.
 */
#include "ToolTestHost.h"

#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolCommands.h"
#include "app/tools/ToolReportFolder.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this helper, not the calling test, which then goes on without the
// file.
void touch(const QString &path)
{
    // QFile creates the file but not its folders, so these have to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A report run that behaves like the engine: its script folder comes from ScriptPath, and its
// report writes one file named after the script into DirectoryName.
struct RunLog {
    // Copies taken while the report runs: by the time a test looks, the host's own options have
    // been put back.
    std::vector<ToolScriptOptions> generated;
    int made = 0;
    // The document each run was to ask in the name of, "" for none.
    std::vector<std::string> askingFor;
};

// One object serves one script run. It holds references, so the host and the log must outlive it,
// as the fixture's fields do.
class FakeRun : public ToolScriptRun {
public:
    FakeRun(ToolTestHost &host, RunLog &log) : m_host(host), m_log(log) { ++m_log.made; }
    // Read from the host at the time of the call, so it answers with the folder borrowed for this
    // run, not the one the fixture set at the start.
    std::string InitStructures() override { return m_host.options.ScriptPath + "/"; }
    void GenerateReport() override
    {
        m_log.generated.push_back(m_host.options);
        // The parts are joined without a separator, so DirectoryName has to end in a slash:
        // ".../Tool Report/" and "Export" give ".../Tool Report/Export.html".
        touch(platform::fromCp1252(m_host.options.DirectoryName + m_host.options.DefaultScriptName + ".html"));
        m_log.askingFor.push_back(m_asking);
    }
    // Has to come before GenerateReport to reach the log. A run that never gets this call logs "".
    void AskBeforeProgramsOf(const std::string &documentPath) override { m_asking = documentPath; }

private:
    ToolTestHost &m_host;
    RunLog &m_log;
    std::string m_asking;
};

class ToolScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test works on an
        // invalid folder.
        ASSERT_TRUE(root.isValid());
        scripts = root.filePath(QStringLiteral("Scripts"));
        project = root.filePath(QStringLiteral("Project"));
        QDir().mkpath(scripts);
        QDir().mkpath(project);
        host.options.ScriptPath = bytesOf(scripts);
        // These values differ from those a script run borrows, such as "Export" for the report
        // name, so an option left behind shows up in expectOptionsPutBack.
        host.options.ReportName = "Mine";
        host.options.HTMLReportFolder = "/somewhere";
        host.options.DefaultScriptName = "Usual";
        host.projectFolder = bytesOf(project);
        ToolScriptHooks.MakeToolScriptRun.Replace([this] { return std::make_unique<FakeRun>(host, log); });
        // The answer is read when a box opens, not when the handler is set, so a test may change
        // it between two commands.
        previous = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        // The factory and the handler both capture this fixture and would point to a destroyed
        // object in the next test if they stayed.
        ToolScriptHooks.MakeToolScriptRun.Unregister();
        SetMessageBoxHandler(previous);
    }
    // Holds after exactly one command, since it expects a single write. DirectoryName is not
    // checked because a run leaves its own value there.
    void expectOptionsPutBack()
    {
        EXPECT_EQ(host.options.ScriptPath, bytesOf(scripts));
        EXPECT_EQ(host.options.ReportName, "Mine");
        EXPECT_EQ(host.options.HTMLReportFolder, "/somewhere");
        EXPECT_EQ(host.options.DefaultScriptName, "Usual");
        EXPECT_EQ(host.writes, 1);
    }

    QTemporaryDir root;
    QString scripts, project;
    // Becomes the process's tool host as soon as it is constructed, so the commands find it
    // without further set-up.
    ToolTestHost host;
    RunLog log;
    std::vector<BoxRequest> boxes;
    BoxAnswer answer = BoxAnswer::Ok;
    MessageBoxHandler previous;
};

TEST_F(ToolScriptFixture, ScriptInTheScriptFolderWritesIntoTheProjectToolReport)
{
    // The command is given the bare name "Export"; the script folder and the extension are added
    // to find this file.
    touch(scripts + QStringLiteral("/Export.HS"));
    DoToolScript("Export");
    ASSERT_EQ(log.generated.size(), 1u);
    const std::string reportFolder = bytesOf(project) + "/Tool Report/";
    EXPECT_EQ(log.generated[0].DirectoryName, reportFolder);
    EXPECT_EQ(log.generated[0].HTMLReportFolder, reportFolder);
    EXPECT_EQ(log.generated[0].ReportName, "Export");
    EXPECT_EQ(log.generated[0].DefaultScriptName, "Export");
    EXPECT_TRUE(QFile::exists(project + QStringLiteral("/Tool Report/Export.html")));
    EXPECT_TRUE(boxes.empty());
    expectOptionsPutBack();
    EXPECT_EQ(host.options.DirectoryName, reportFolder); // kept until the next report run
}

TEST_F(ToolScriptFixture, ScriptWithFolderAndLowerCaseExtensionRunsFromThatFolder)
{
    const QString other = root.filePath(QStringLiteral("Elsewhere"));
    touch(other + QStringLiteral("/Count.HS"));
    // The path joins folder and name with a backslash and says ".hs" where the disk has ".HS". The
    // run still gets the folder without a trailing separator and "Count" as the script name.
    DoToolScript(bytesOf(other) + "\\Count.hs");
    ASSERT_EQ(log.generated.size(), 1u);
    EXPECT_EQ(log.generated[0].ScriptPath, bytesOf(other));
    EXPECT_EQ(log.generated[0].DefaultScriptName, "Count");
    expectOptionsPutBack();
}

// A script a document names runs in that document's name (its programs are asked for); the same
// script run by the user asks in nobody's.
TEST_F(ToolScriptFixture, AScriptADocumentNamesAsksInTheDocumentsName)
{
    touch(scripts + QStringLiteral("/Export.HS"));
    DoDocumentToolScript("Export", "/shared/Plan.RQT");
    DoToolScript("Export");
    // The second entry is empty although the first run had a document: the name lives in the run
    // object, and each command makes a new one.
    EXPECT_EQ(log.askingFor, (std::vector<std::string>{"/shared/Plan.RQT", ""}));
}

TEST_F(ToolScriptFixture, MissingScriptIsReportedWithItsPathAndNothingIsDeleted)
{
    // Lies in the default report folder, which a successful run would empty. That it survives
    // shows that the script is looked for before anything is deleted.
    touch(project + QStringLiteral("/Tool Report/keep.html"));
    DoToolScript("Absent");
    EXPECT_TRUE(log.generated.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("No Script exists named: " + bytesOf(scripts) + "/Absent.HS"), std::string::npos);
    EXPECT_TRUE(QFile::exists(project + QStringLiteral("/Tool Report/keep.html")));
    expectOptionsPutBack();
}

// A script run that stops on an error (a damaged file it reads) still gives back the borrowed
// options; otherwise the tool's folder would be stored as the user's script folder.
TEST_F(ToolScriptFixture, FailedScriptRunStillPutsTheOptionsBack)
{
    // Throws only once the report starts, when the options have already been borrowed.
    struct FailingRun : ToolScriptRun {
        explicit FailingRun(ToolTestHost &host) : m_host(host) {}
        std::string InitStructures() override { return m_host.options.ScriptPath + "/"; }
        void GenerateReport() override { RaiseMyException("Read Failed"); }
        void AskBeforeProgramsOf(const std::string &) override {}
        ToolTestHost &m_host;
    };
    // Takes the place of the fixture's factory; TearDown unregisters whichever is there.
    ToolScriptHooks.MakeToolScriptRun.Replace([this] { return std::make_unique<FailingRun>(host); });
    // A folder other than the configured one, so that a ScriptPath not put back would differ from
    // the expected value.
    const QString other = root.filePath(QStringLiteral("Elsewhere"));
    touch(other + QStringLiteral("/Broken.HS"));
    EXPECT_NO_THROW(DoToolScript(bytesOf(other) + "/Broken.hs"));
    expectOptionsPutBack();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Broken"), std::string::npos);
    // The error ends in the one message box and does not stay behind for later code to find.
    EXPECT_EQ(LastError, 0);
}

TEST_F(ToolScriptFixture, SecondRunStartsFromAnEmptyReportFolder)
{
    touch(scripts + QStringLiteral("/First.HS"));
    touch(scripts + QStringLiteral("/Second.HS"));
    DoToolScript("First");
    DoToolScript("Second");
    // First.html was written by the run before, so its absence shows that the folder was emptied
    // between the two.
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/Tool Report/First.html")));
    EXPECT_TRUE(QFile::exists(project + QStringLiteral("/Tool Report/Second.html")));
}

TEST_F(ToolScriptFixture, ConfiguredFolderOfTheUsersIsEmptiedOnlyAfterAYes)
{
    const QString reports = root.filePath(QStringLiteral("My Reports"));
    touch(reports + QStringLiteral("/thesis.doc"));
    touch(scripts + QStringLiteral("/Export.HS"));
    host.options.ToolScriptReportFolder = bytesOf(reports);

    // Refusing stops the run before the report and leaves the user's file, yet the options are put
    // back and written once.
    answer = BoxAnswer::Cancel;
    DoToolScript("Export");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, BoxKind::ConfirmationForm);
    EXPECT_TRUE(log.generated.empty());
    EXPECT_TRUE(QFile::exists(reports + QStringLiteral("/thesis.doc")));
    EXPECT_EQ(host.writes, 1);

    answer = BoxAnswer::Ok;
    DoToolScript("Export");
    EXPECT_EQ(log.generated.size(), 1u);
    EXPECT_FALSE(QFile::exists(reports + QStringLiteral("/thesis.doc")));

    // The box count stays at two: one from the cancelled run and one from the confirmed run.
    DoToolScript("Export"); // now marked as the program's own: no question
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(log.generated.size(), 2u);
}

TEST_F(ToolScriptFixture, FolderHoldingTheProjectIsNeverEmptied)
{
    touch(scripts + QStringLiteral("/Export.HS"));
    touch(project + QStringLiteral("/Model.DD"));
    // The project's parent, the project itself, the home folder and the root: emptying the first,
    // second or last would take the project with it.
    for (const QString &folder : {root.path(), project, QDir::homePath(), QStringLiteral("/")}) {
        // Each pass expects exactly one box, so those of the pass before have to go.
        boxes.clear();
        host.options.ToolScriptReportFolder = bytesOf(folder);
        DoToolScript("Export");
        ASSERT_EQ(boxes.size(), 1u) << folder.toStdString();
        // A warning rather than a confirmation, so even the fixture's standing answer of Ok cannot
        // let the run through.
        EXPECT_EQ(boxes[0].kind, BoxKind::Warning);
        EXPECT_TRUE(log.generated.empty());
        EXPECT_TRUE(QFile::exists(project + QStringLiteral("/Model.DD")));
    }
}

TEST(ToolReportFolder, Classification)
{
    QTemporaryDir root;
    const QString base = root.path();
    touch(base + QStringLiteral("/Marked/") + ToolReportFolder::markerName());
    touch(base + QStringLiteral("/Marked/old.html"));
    touch(base + QStringLiteral("/Default/old.html"));
    touch(base + QStringLiteral("/Users/notes.txt"));
    QDir().mkpath(base + QStringLiteral("/Empty"));
    QDir().mkpath(base + QStringLiteral("/Kept/Project"));
    // The link leads to the marked folder, yet is expected to be asked about: the marker counts
    // only for the folder itself, not through a link.
    QFile::link(base + QStringLiteral("/Marked"), base + QStringLiteral("/Link"));
    touch(base + QStringLiteral("/AFile"));
    const QStringList kept{base + QStringLiteral("/Kept/Project")};

    using A = ToolReportFolder::Action;
    struct Case {
        QString folder;
        bool isDefault;
        A expected;
    };
    // Refusal outweighs the rest: "/Kept" is refused even as the default folder because it holds
    // the kept project, and "/Kept/Project/../Project" is recognised as that project despite its
    // spelling. Of the other folders, a marked, default or empty one may be removed, while
    // "/Users", with a file and no marker, leads to a question. A missing folder needs nothing,
    // and a plain file or an empty path is refused.
    const Case cases[] = {
        {base + QStringLiteral("/Missing"), false, A::Nothing},
        {base + QStringLiteral("/Marked"), false, A::Remove},
        {base + QStringLiteral("/Marked/"), false, A::Remove},
        {base + QStringLiteral("/Default"), true, A::Remove},
        {base + QStringLiteral("/Empty"), false, A::Remove},
        {base + QStringLiteral("/Users"), false, A::Ask},
        {base + QStringLiteral("/Link"), false, A::Ask},
        {base + QStringLiteral("/Kept"), true, A::Refuse},
        {base + QStringLiteral("/Kept/Project"), true, A::Refuse},
        {base + QStringLiteral("/Kept/Project/../Project"), false, A::Refuse},
        {base + QStringLiteral("/AFile"), false, A::Refuse},
        {QStringLiteral("/"), true, A::Refuse},
        {QString(), true, A::Refuse},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolReportFolder::classify(c.folder, c.isDefault, kept), c.expected) << c.folder.toStdString();
}

// No factory is registered here, so the command stops before it borrows anything. Hence no write
// at all, unlike a missing script, which still costs one.
TEST(ToolScript, WithoutTheScriptEngineNothingChanges)
{
    ToolTestHost host;
    host.options.ScriptPath = "/scripts";
    std::vector<BoxRequest> boxes;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r);
        return BoxAnswer::Ok;
    });
    DoToolScript("C:\\Other\\Export.hs");
    // Put back before the ASSERT, which may leave the test early while the handler still refers to
    // its local variables.
    SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("NOT AVAILABLE"), std::string::npos);
    EXPECT_EQ(host.options.ScriptPath, "/scripts");
    EXPECT_EQ(host.writes, 0);
}

TEST(RunUserTool, ScriptPathInAnyCaseIsAToolScriptOtherwiseAProgram)
{
    ToolTestHost host;
    // Tools are numbered from one: this first entry is run by RunUserTool(1). Only the whole word
    // "script" counts, so "script.exe" in the third is a program.
    host.toolList[0] = {"A", "SCRIPT", "Alpha"};
    host.toolList[1] = {"B", "Script", "Beta"};
    host.toolList[2] = {"C", "script.exe", "Gamma"};
    std::vector<std::string> scriptsRun;
    ToolScriptHooks.MakeToolScriptRun.Replace([&]() -> std::unique_ptr<ToolScriptRun> {
        scriptsRun.push_back("run");
        return nullptr; // answers "not available"; enough to see which way the tool went
    });
    const MessageBoxHandler previous = SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Ok; });
    RunUserTool(1);
    RunUserTool(2);
    EXPECT_EQ(scriptsRun.size(), 2u);
    EXPECT_TRUE(host.looked.empty());
    RunUserTool(3);
    // Numbers 0 and 100 name no tool here, and neither starts a script nor looks for a program.
    RunUserTool(0);
    RunUserTool(100);
    SetMessageBoxHandler(previous);
    ToolScriptHooks.MakeToolScriptRun.Unregister();
    EXPECT_EQ(scriptsRun.size(), 2u);
    EXPECT_EQ(host.looked, (std::vector<std::string>{"script.exe"}));
}

TEST(DialogResultText, WordsForModalResults)
{
    DialogResultText.clear();
    const std::pair<int, const char *> cases[] = {
        {0, "NONE"},   {1, "OK"},  {2, "CANCEL"}, {3, "ABORT"},    {4, "RETRY"},
        {5, "IGNORE"}, {6, "YES"}, {7, "NO"},     {13, "NOTOALL"}, {14, "YESTOALL"},
    };
    for (const auto &[result, word] : cases) {
        SetDialogResultText(result);
        EXPECT_EQ(DialogResultText, word) << result;
    }
    // Leaves a known word behind, so that the numbers without a word, such as 8 to 12 between "NO"
    // and "NOTOALL", can be seen to keep the text as it was.
    SetDialogResultText(2);
    for (int unchanged : {8, 9, 10, 11, 12, -1, 15})
        SetDialogResultText(unchanged);
    EXPECT_EQ(DialogResultText, "CANCEL");
}

} // namespace
