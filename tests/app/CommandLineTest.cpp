/*
 * Checks how program arguments become file names and how each name is then opened.
 * JoinProgramArguments rebuilds names that were split at blanks, and DoProgramArguments passes
 * each name to a hook chosen by its extension. The fixture replaces those hooks with ones that
 * append to a log, so a test compares the log with the expected order and looks at the recorded
 * message boxes for complaints.
 */
#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace apptest;

// A drive letter, a double backslash or a leading slash starts a new name; other pieces are joined
// to the one before with a blank. An extension does not end a name, so x.DD, y and z.STD become
// one.
TEST(ProgramArguments, JoinedIntoFileNames)
{
    struct Case {
        QStringList arguments;
        QStringList names;
    };
    const Case cases[] = {
        {{}, {}},
        {{"C:\\Models\\My", "Project.PJ"}, {"C:\\Models\\My Project.PJ"}},
        {{"C:\\a.DFD", "D:\\b.DD"}, {"C:\\a.DFD", "D:\\b.DD"}},
        {{"\\\\server\\share\\x.DD", "y", "z.STD"}, {"\\\\server\\share\\x.DD y z.STD"}},
        {{"/home/u/Big", "Model.DFD", "/tmp/b.DD"}, {"/home/u/Big Model.DFD", "/tmp/b.DD"}},
        {{"relative", "name.SC"}, {"relative name.SC"}},
        {{"a.SC", "C:\\b.SC"}, {"a.SC", "C:\\b.SC"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinProgramArguments(c.arguments), c.names) << c.arguments.join('|').toStdString();
}

namespace {

// Adds a temporary folder and logging hooks to the frame fixture. Only the last part of a path is
// logged, because the folder's name differs on each run.
class CommandLineFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        Hooks.OpenDocument.Replace([this](const platform::FilePath &name, bool readOnly) {
            log.push_back("open " + leaf(name.bytes()) + (readOnly ? " readonly" : ""));
        });
        Hooks.OpenProject.Replace([this](const std::string &name) { log.push_back("project " + leaf(name)); });
        Hooks.RunToolScript.Replace([this](const std::string &name) { log.push_back("script " + leaf(name)); });
        Hooks.UseOptionFile.Replace([this](const std::string &name) { log.push_back("options " + leaf(name)); });
    }

    // Creates an empty file and returns its full path; the file is closed when the function
    // returns.
    QString make(const QString &name)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // returned.
    static std::string leaf(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

    QTemporaryDir dir;
};

} // namespace

// The order of the arguments is kept and the case of the extension does not matter. Setup.EXE is
// passed over without a message, and the .hs name goes to the script hook although no such file
// exists.
TEST_F(CommandLineFixture, EachNameOpensByItsExtension)
{
    BoxRecorder boxes;
    App->fArguments = {make("Tools.ini"),          make("Shop.pj"), make("Model.dfd"), make("Setup.EXE"),
                       dir.filePath("Missing.hs"), make("Team.TDD")};
    App->DoProgramArguments();
    EXPECT_EQ(log,
              (Log{"options Tools.ini", "project Shop.pj", "open Model.dfd", "script Missing.hs", "open Team.TDD"}));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(LastError, 0);
}

TEST_F(CommandLineFixture, NameWithABlankIsJoinedBackIntoOneProject)
{
    make("My Project.PJ");
    const QString path = dir.filePath("My Project.PJ");
    // The last blank is the one inside the file name, even if the temporary folder's own path
    // contains blanks. The two halves leave it out, as a split command line would.
    const int blank = int(path.lastIndexOf(' '));
    App->fArguments = {path.left(blank), path.mid(blank + 1)};
    App->DoProgramArguments();
    EXPECT_EQ(log, (Log{"project My Project.PJ"}));
}

// From a shell the names come split already and often relative to the current folder: a name
// that is a file as it stands is complete, while the pieces of a name with blanks still join.
TEST_F(CommandLineFixture, RelativeNamesFromAShellOpenOneByOne)
{
    make("a.dfd");
    make("b.STD");
    make("My Big Project.PJ");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    BoxRecorder boxes;
    // Five arguments give three names: the first two exist as files and stand alone, while My is
    // no file and takes the next two pieces.
    App->fArguments = {"a.dfd", "b.STD", "My", "Big", "Project.PJ"};
    App->DoProgramArguments();
    // The current folder is put back before the checks, and before the temporary folder is
    // removed.
    QDir::setCurrent(previous);
    EXPECT_EQ(log, (Log{"open a.dfd", "open b.STD", "project My Big Project.PJ"}));
    EXPECT_TRUE(boxes.seen.empty());
}

// One file that cannot be found costs a single warning and does not stop the names after it.
TEST_F(CommandLineFixture, MissingFileIsReportedWithItsPathAndTheRestStillOpens)
{
    BoxRecorder boxes;
    const QString missing = dir.filePath("Gone.DFD");
    App->fArguments = {missing, make("Here.STD")};
    App->DoProgramArguments();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Warning);
    const std::string text = boxes.seen[0].text;
    // Compares only the end of the message, so the wording before the path is free to change.
    EXPECT_EQ(text.substr(text.size() - size_t(missing.size())), missing.toStdString());
    EXPECT_EQ(log, (Log{"open Here.STD"}));
    EXPECT_EQ(LastError, 0);
}

TEST_F(CommandLineFixture, NamesInAnyScriptOpenTheirOwnFile)
{
    BoxRecorder boxes;
    // A file whose name is what a name squeezed into Windows-1252 would be must not be opened instead.
    make("?????.TXT");
    const QString names[] = {QStringLiteral("\u043e\u0442\u0447\u0451\u0442.TXT"), QStringLiteral("\u8ba1\u5212.TXT"),
                             QStringLiteral("\u03c3\u03c7\u03ad\u03b4\u03b9\u03bf.TXT")};
    std::vector<std::string> opened;
    // Replaces the logging hook because the full path is needed here to find the file again on
    // disk.
    Hooks.OpenDocument.Replace([&opened](const platform::FilePath &name, bool) { opened.push_back(name.bytes()); });
    for (const QString &name : names)
        App->fArguments << make(name);
    App->DoProgramArguments();
    // The text is read only when the check fails, and then there is at least one box.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    ASSERT_EQ(opened.size(), std::size(names));
    // The bytes handed to the hook are UTF-8, so decoding them must lead back to the file that was
    // created.
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_TRUE(QFileInfo::exists(QString::fromUtf8(opened[i]))) << opened[i];
    EXPECT_EQ(opened[0], dir.filePath(names[0]).toStdString());
}

// With no handler registered for projects, the user gets a message that names the file, and the
// argument is not dropped silently.
TEST_F(CommandLineFixture, ArgumentWhosePartIsMissingSaysSo)
{
    BoxRecorder boxes;
    Hooks.OpenProject.Unregister();
    App->fArguments = {make("Shop.PJ")};
    App->DoProgramArguments();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("not available"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("Shop.PJ"), std::string::npos);
}

// The arguments are handled on the first idle call, after the welcome window; the second call adds
// nothing to the log.
TEST_F(CommandLineFixture, FirstTickHandlesTheCommandLineOnce)
{
    App->fArguments = {make("Once.SC")};
    Options().ShowWelcomeScreen = true;
    Hooks.ShowWelcomeWindow.Replace([this] { log.push_back("welcome"); });
    frame->DoIdle();
    frame->DoIdle();
    EXPECT_EQ(log, (Log{"welcome", "open Once.SC"}));
}

// A remembered project whose file is gone is cleared from the options without a message, so the
// next start does not try it again.
TEST_F(CommandLineFixture, LastProjectReopensOrIsForgottenSilently)
{
    BoxRecorder boxes;
    Options().OpenLastProject = true;
    Options().LastProjectName = dir.filePath("Deleted.PJ").toStdString();
    frame->OpenLastProject();
    EXPECT_TRUE(Options().LastProjectName.empty());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(log.empty());

    // The same call with an existing file passes it to the project hook.
    Options().LastProjectName = make("Last.PJ").toStdString();
    frame->OpenLastProject();
    EXPECT_EQ(log, (Log{"project Last.PJ"}));
}
