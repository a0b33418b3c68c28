#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ExternalToolServices.h"
#include "support/TestSupport.h"

#include "support/LaunchTargets.h"
#include "support/ProgramStarts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every box and answers OK.
class BoxRecorder {
public:
    BoxRecorder()
    {
        // The handler captures this, so the recorder must stay where it was built until its
        // destructor puts the former handler back. Recorders that overlap have to end in the
        // reverse order of their creation. A question is answered Ok too, so a test that needs Yes
        // or No installs its own handler.
        m_previous = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Ok;
        });
    }
    ~BoxRecorder() { SetMessageBoxHandler(m_previous); }
    std::vector<BoxRequest> boxes;

private:
    MessageBoxHandler m_previous;
};

// The result is a path object, not raw bytes. Arguments go through it as well, because RunProgram
// takes its argument as a FilePath.
platform::FilePath bytes(const QString &text)
{
    return platform::FilePath::fromQString(text);
}

QByteArray waitForFile(const QString &path)
{
    return QByteArray::fromStdString(qvtest::waitForFile(path));
}

// A program that writes its argument count, each argument on a line and its working folder.
QString writeArgumentEcho(const QTemporaryDir &dir)
{
    // The space in the name is deliberate: a launcher that split the program path at spaces would
    // look for "echo" and fail.
    const QString path = dir.filePath(QStringLiteral("echo args.sh"));
    // The script writes to out.tmp and renames it at the end, so a test waiting for out.txt cannot
    // read a half-written result. It finds its output folder from $0, not from the working folder,
    // which lets the pwd line report the working folder independently.
    EXPECT_TRUE(
        qvtest::writeProgram(path,
                             "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/out\"\n"
                             "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > \"$out.tmp\"\n"
                             "mv \"$out.tmp\" \"$out.txt\"\n"));
    return path;
}

TEST(RunProgram, ArgumentReachesTheProgramAsOneArgumentExactlyAsWritten)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    // Each case breaks a different wrong way of passing an argument: splitting at spaces, treating
    // backslashes or quotes as syntax, handing the text to a shell, or losing characters outside
    // ASCII. The last one is code page 1252, where \x80 is the euro sign, and has to arrive as
    // UTF-8.
    const char *cases[] = {
        "plain",
        "C:\\Program Files\\My Tool\\notes one.txt",
        "\"already quoted\" and more",
        "it's; echo owned > pwned | cat $HOME `id` &",
        "caf\xe9 \xa7 \x80",
    };
    for (const char *argument : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString program = writeArgumentEcho(dir);
        ASSERT_TRUE(RunProgram(bytes(program), bytes(dir.path()), bytes(platform::fromCp1252(argument)))) << argument;
        const QByteArray out = waitForFile(dir.filePath(QStringLiteral("out.txt")));
        // For "plain" the script must write "1", "plain" and the folder, one per line; a split
        // argument would raise the count. canonicalPath resolves symbolic links, so a temporary
        // folder reached through a link is still compared by its real path.
        const QString expected = QStringLiteral("1\n") + platform::fromCp1252(argument) + QLatin1Char('\n')
                                 + QDir(dir.path()).canonicalPath() + QLatin1Char('\n');
        EXPECT_EQ(QString::fromUtf8(out), expected) << argument;
        // Had a shell interpreted the fourth case, its "echo owned > pwned" would have created
        // this file in the working folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
    }
}

// An empty path must add nothing to the argument list. Passing it on as an empty string would make
// the script count 1 instead of 0.
TEST(RunProgram, EmptyArgumentStartsTheProgramWithNoArgumentAtAll)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    QTemporaryDir dir;
    const QString program = writeArgumentEcho(dir);
    ASSERT_TRUE(RunProgram(bytes(program), bytes(dir.path()), platform::FilePath()));
    EXPECT_TRUE(waitForFile(dir.filePath(QStringLiteral("out.txt"))).startsWith("0\n"));
}

TEST(RunProgram, MissingOrUnstartableProgramGivesFalse)
{
    QTemporaryDir dir;
    EXPECT_FALSE(RunProgram(bytes(dir.filePath(QStringLiteral("missing"))), {}, bytes(QStringLiteral("x"))));
    // This file exists but is created without execute permission, so the start itself has to fail,
    // unlike the first check where the path leads nowhere.
    const QString notExecutable = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program");
    file.close();
    EXPECT_FALSE(RunProgram(bytes(notExecutable), {}, bytes(QStringLiteral("x"))));
}

// A program in a folder named in any script starts, in its own folder, and receives the file it is
// given, or the file its recorded parameters name, under the file's real name.
TEST(RunExternalTool, ProgramsAndFilesInFoldersOfAnyScriptKeepTheirNames)
{
    // None of these names fits code page 1252, so a conversion to it on the way would lose them.
    // The last also holds a character beyond the basic plane, which takes two QChars.
    const QString names[] = {
        QStringLiteral("\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0438"),
        QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
        QStringLiteral("\u6771\u4eac"),
        QStringLiteral("Plan \U0001F600"),
    };
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        // The document is never created, as only its name has to arrive. The name contains a
        // space, so splitting the parameters would change the count of 1.
        const QString document = folder + QStringLiteral("/\u041f\u043b\u0430\u043d ") + name + QStringLiteral(".txt");
        const QString program = folder + QStringLiteral("/echo args.sh");
        {
            // The script is built in a scratch folder because writeArgumentEcho takes a
            // QTemporaryDir, then moved out before that folder is deleted at the end of the block.
            QTemporaryDir scratch;
            ASSERT_TRUE(QFile::rename(writeArgumentEcho(scratch), program));
        }
        const QString expected = QStringLiteral("1\n") + document + QLatin1Char('\n') + QDir(folder).canonicalPath()
                                 + QLatin1Char('\n');
        const QString out = folder + QStringLiteral("/out.txt");
        BoxRecorder recorder;
        // The file as a path.
        RunExternalTool(bytes(program), bytes(document));
        EXPECT_EQ(QString::fromUtf8(waitForFile(out)), expected);
        // The old output has to go before the next start, or waitForFile would find it at once and
        // the next check would pass on a stale result.
        QFile::remove(out);
        // The program and the parameters as a tool records them in the option file.
        const std::string recordedProgram = *bytes(program).recorded();
        const std::string recordedParameters = *bytes(document).recorded();
        // StartExternalTool returns a message number, with 0 for a successful start. Going through
        // recorded() and fromRecorded() shows that the stored form loses nothing of the name.
        EXPECT_EQ(StartExternalTool(platform::FilePath::fromRecorded(recordedProgram), recordedParameters), 0);
        EXPECT_EQ(QString::fromUtf8(waitForFile(out)), expected);
        QFile::remove(out);
        // A file kept in the program's own form and handed on as parameters.
        EXPECT_EQ(StartExternalTool(bytes(program), bytes(document).bytes()), 0);
        EXPECT_EQ(QString::fromUtf8(waitForFile(out)), expected);
        EXPECT_TRUE(recorder.boxes.empty());
    }
}

TEST(RunExternalTool, StartsTheProgramInItsOwnFolderAndLeavesNoError)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    BoxRecorder recorder;
    QTemporaryDir dir;
    const QString program = writeArgumentEcho(dir);
    // A value other than 0 is set first, so the later check proves that a successful run clears
    // LastError and not merely that it was 0 already.
    LastError = 77;
    RunExternalTool(bytes(program), "one arg");
    const QByteArray out = waitForFile(dir.filePath(QStringLiteral("out.txt")));
    EXPECT_EQ(out, "1\none arg\n" + QDir(dir.path()).canonicalPath().toUtf8() + "\n");
    EXPECT_EQ(LastError, 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

// Copies the test library into `dir` under `name`.
QString placePlugin(const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    // QFile::copy does not overwrite, so the name must be new in the folder. A fresh copy per test
    // also gives the library a path of its own, which isMapped can tell from other copies.
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_TOOL_PLUGIN_PATH), target));
    return target;
}

// Tells whether this process has the library loaded by searching the Linux memory map of the
// process for the file's resolved path. The library must exist on disk, since canonicalFilePath
// gives nothing to search for otherwise. If the map cannot be opened the answer is false, the same
// as for an unloaded library.
bool isMapped(const QString &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QFileInfo(library).canonicalFilePath().toUtf8());
}

TEST(StartExternalTool, FailuresGiveTheirMessages)
{
    QTemporaryDir dir;
    const QString plugin = placePlugin(dir, QStringLiteral("ToolPlugin.so"));
    // The name promises a library and the file exists, but its content cannot be loaded, which
    // separates a failed load from a missing file.
    const QString textFile = dir.filePath(QStringLiteral("Fake.dll"));
    QFile fake(textFile);
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("MZ not really a library");
    fake.close();

    struct Case {
        QString path;
        std::string parameters;
        MessageNumber expected;
    };
    // The extension decides the route: names ending in .so or .dll, in any case, are loaded as
    // libraries, and other paths are started as programs. For a library the parameters name the
    // procedure to call, so an empty text there means a procedure that cannot be found, while for
    // a program it is simply no argument.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("NoSuchProgram")), "x", kToolNotFound},
        {QStringLiteral("C:\\No Such Folder\\prog.exe"), "", kToolNotFound},
        {QString(), "", kToolNotFound},
        {dir.filePath(QStringLiteral("Missing.DLL")), "MarkToolRun", kLibraryNotLoaded},
        {textFile, "MarkToolRun", kLibraryNotLoaded},
        {plugin, "NoSuchProcedure", kProcedureNotFound},
        {plugin, "", kProcedureNotFound},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StartExternalTool(bytes(c.path), c.parameters), c.expected)
            << c.path.toStdString() << " / " << c.parameters;
        // The last two cases do load the plug-in before the procedure lookup fails, so the error
        // path has to unload it as well.
        EXPECT_FALSE(isMapped(plugin)) << "the library stays loaded after " << c.parameters;
    }
}

TEST(StartExternalTool, CallsTheLibraryProcedureAndUnloadsTheLibrary)
{
    // A tool written for Windows names "X.DLL" in any case; the library beside it is found as
    // X.so or libX.so, ignoring case.
    struct Case {
        QString fileOnDisk;
        QString toolPath;
    };
    const Case cases[] = {
        {QStringLiteral("ToolPlugin.so"), QStringLiteral("ToolPlugin.so")},
        {QStringLiteral("toolplugin.so"), QStringLiteral("ToolPlugin.dll")},
        {QStringLiteral("libToolPlugin.so"), QStringLiteral("TOOLPLUGIN.DLL")},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString plugin = placePlugin(dir, c.fileOnDisk);
        const QString mark = dir.filePath(QStringLiteral("mark"));
        // The variable tells the plug-in where to leave its mark, so it must be set before the
        // call. Each case has its own folder, so a mark left by an earlier case cannot satisfy a
        // later one.
        qputenv("QV_TOOL_PLUGIN_MARK", mark.toLocal8Bit());
        // Builds the path as a Windows tool list would hold it: /tmp/abc becomes
        // C:\\tmp\\abc\\ToolPlugin.dll. toNativeSeparators changes nothing on this system, so
        // replace turns the slashes round. The start has to undo both the drive letter and the
        // backslashes.
        const QString stored = QStringLiteral("C:")
                               + QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\'))
                               + QLatin1Char('\\') + c.toolPath;
        EXPECT_EQ(StartExternalTool(bytes(stored), "MarkToolRun"), 0) << c.toolPath.toStdString();
        EXPECT_TRUE(QFileInfo::exists(mark)) << c.toolPath.toStdString();
        EXPECT_FALSE(isMapped(plugin));
        qunsetenv("QV_TOOL_PLUGIN_MARK");
    }
}

TEST(RunExternalTool, ShowsOneWarningAndClearsTheErrorWord)
{
    QTemporaryDir dir;
    {
        BoxRecorder recorder;
        RunExternalTool(bytes(dir.filePath(QStringLiteral("missing"))), "");
        EXPECT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes.at(0).kind, BoxKind::Warning);
        EXPECT_NE(recorder.boxes.at(0).text.find("The specified application file or path was not found."),
                  std::string::npos);
        EXPECT_EQ(LastError, 0);
    }
    {
        BoxRecorder recorder;
        // With Interactive off the failure must stay silent, yet LastError is still cleared. The
        // flag is shared by the process, so it is switched on again before the checks.
        Interactive = false;
        RunExternalTool(bytes(dir.filePath(QStringLiteral("missing.dll"))), "Proc");
        Interactive = true;
        EXPECT_TRUE(recorder.boxes.empty());
        EXPECT_EQ(LastError, 0);
    }
}

TEST(OpenWithDesktop, WhatCannotBeOpenedStandsApartInTheMessage)
{
    // This opener refuses every target, which forces the failure message without anything reaching
    // the desktop.
    const platform::ShellOpener previous = platform::setShellOpener([](const QString &) { return false; });
    BoxRecorder recorder;
    const QString address = QStringLiteral("https://example.test/feedback.php?user=&company=");
    EXPECT_FALSE(OpenWithDesktop(address));
    // Put back before the ASSERT lines, because a failing ASSERT leaves the test at once and would
    // skip the restoring.
    platform::setShellOpener(previous);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    const std::string &text = recorder.boxes[0].text;
    const std::string apart = ":\r\r" + platform::toCp1252(address);
    // Guards the subtraction in the next check: sizes are unsigned, so a text shorter than the
    // expected ending would wrap round to a huge start position.
    ASSERT_GE(text.size(), apart.size());
    EXPECT_EQ(text.substr(text.size() - apart.size()), apart) << text;
}

// The desktop opens a guide, a folder or a web page at once; a launcher or program from the user's
// list of guides only after a Yes to a question that names it (No the default), and never in a
// batch run.
TEST(OpenWithDesktop, ALauncherOrProgramGoesOnlyOnAYes)
{
    QTemporaryDir dir;
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(dir.path());
    ASSERT_FALSE(targets.empty());
    QStringList opened;
    const platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened << target;
        return true;
    });
    BoxAnswer answer = BoxAnswer::No;
    std::vector<BoxRequest> asked;
    // Both handlers capture local variables by reference, so they have to be replaced before this
    // function returns. The answer is read at the time of each question, which lets the loop
    // switch between No and Yes without installing a new handler.
    const MessageBoxHandler kept = SetMessageBoxHandler([&](const BoxRequest &request) {
        asked.push_back(request);
        return answer;
    });
    for (const launchtargets::LaunchTarget &target : targets) {
        SCOPED_TRACE(target.name.toStdString());
        for (const BoxAnswer given : {BoxAnswer::No, BoxAnswer::Yes}) {
            answer = given;
            asked.clear();
            opened.clear();
            // A document opens on both passes with no question. A launcher is asked about once on
            // each pass: No gives no opening, Yes gives exactly one.
            const bool goes = target.document || given == BoxAnswer::Yes;
            EXPECT_EQ(OpenWithDesktop(dir.filePath(target.name)), goes);
            EXPECT_EQ(opened.size(), goes ? 1 : 0);
            ASSERT_EQ(asked.size(), target.document ? 0u : 1u);
            if (!target.document) {
                EXPECT_TRUE(asked[0].noByDefault);
                // The name is searched for without its outer spaces, and in the UTF-8 text of the
                // box.
                EXPECT_NE(asked[0].utf8Text.find(target.name.trimmed().toStdString()), std::string::npos);
            }
        }
        if (!target.document) {
            // The answer is still Yes from the last pass, so a refusal here can only come from
            // Interactive being off, not from the reply.
            Interactive = false;
            opened.clear();
            asked.clear();
            EXPECT_FALSE(OpenWithDesktop(dir.filePath(target.name)));
            Interactive = true;
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(asked.empty());
        }
    }
    asked.clear();
    opened.clear();
    EXPECT_TRUE(OpenWithDesktop(dir.path()));
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("https://example.test/guide")));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(asked.empty());
    SetMessageBoxHandler(kept);
    platform::setShellOpener(previous);
}

// Every form of a local address names the file the desktop's opener would take: "file:" with one,
// three or no slashes, "localhost" in any case, percent-encoding, a ".." through a folder that is
// not there. A launcher under any of them is asked about, and a Yes hands over the file that was
// judged; a name that leads nowhere is never handed over, whatever its form.
TEST(OpenWithDesktop, EveryFormOfALocalAddressIsJudgedAsTheFileItNames)
{
    QTemporaryDir dir;
    ASSERT_FALSE(launchtargets::makeLaunchTargets(dir.path()).empty());
    // The file handed over is compared as a resolved path, so the folder is resolved first.
    // Otherwise a temporary folder behind a symbolic link would make the comparison fail.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString launcher = folder + QStringLiteral("/launch.desktop");
    const QString guide = folder + QStringLiteral("/real.pdf");
    // The report.pdf row is asked about as a desktop launcher, so a document's extension alone
    // does not spare a file the question. The row ending in "launch.desktop." must lead nowhere:
    // the trailing dot is part of the name and is not dropped to reach the launcher beside it.
    const struct {
        QString address;
        QString file; // handed over on a Yes; empty: nothing is there
        bool asked;
    } cases[] = {
        {QStringLiteral("file:") + launcher, launcher, true},
        {QStringLiteral("file://") + launcher, launcher, true},
        {QStringLiteral("file://localhost") + launcher, launcher, true},
        {QStringLiteral("FILE://LocalHost") + launcher, launcher, true},
        {QStringLiteral("file://localhost") + folder + QStringLiteral("/launch%2Edesktop"), launcher, true},
        {QStringLiteral("file://localhost") + folder + QStringLiteral("/gone/../launch.desktop"), launcher, true},
        {folder + QStringLiteral("/gone/../launch.desktop"), launcher, true},
        {QStringLiteral("file://localhost") + folder + QStringLiteral("/./report.pdf"),
         folder + QStringLiteral("/report.pdf"), true},
        {QStringLiteral("file://localhost") + guide, guide, false},
        {QStringLiteral("file://localhost") + folder + QStringLiteral("/gone.desktop"), QString(), false},
        {QStringLiteral("file:") + folder + QStringLiteral("/gone.pdf"), QString(), false},
        {folder + QStringLiteral("/gone.pdf"), QString(), false},
        {folder + QStringLiteral("/launch.desktop."), QString(), false},
    };
    BoxAnswer answer = BoxAnswer::No;
    std::vector<BoxRequest> boxes;
    const MessageBoxHandler kept = SetMessageBoxHandler([&](const BoxRequest &request) {
        boxes.push_back(request);
        // Only a real question gets the answer under test; a plain notice gets Ok, as it would
        // from a user.
        return request.kind == BoxKind::YesNo ? answer : BoxAnswer::Ok;
    });
    for (const auto &c : cases) {
        for (const BoxAnswer given : {BoxAnswer::No, BoxAnswer::Yes}) {
            SCOPED_TRACE(c.address.toStdString() + (given == BoxAnswer::Yes ? " (Yes)" : " (No)"));
            answer = given;
            boxes.clear();
            // Made anew on each pass, so the number of starts counts from zero every time.
            qvtest::RecordedProgramStarts starts;
            // A launcher goes only on Yes, real.pdf goes on both answers, and a row with no file
            // goes on neither.
            const bool goes = !c.file.isEmpty() && (!c.asked || given == BoxAnswer::Yes);
            EXPECT_EQ(OpenWithDesktop(c.address), goes);
            ASSERT_EQ(starts.starts().size(), goes ? 1u : 0u);
            if (goes) {
                EXPECT_EQ(starts.starts()[0].target, c.file);
            }
            // The || binds before the ?:, so one box is expected for a question and one for a
            // missing file. Only an existing document, such as real.pdf, opens without a box.
            ASSERT_EQ(boxes.size(), c.asked || c.file.isEmpty() ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(boxes[0].kind, BoxKind::YesNo);
                EXPECT_NE(boxes[0].utf8Text.find("a desktop launcher"), std::string::npos) << boxes[0].utf8Text;
            } else if (c.file.isEmpty()) {
                EXPECT_NE(boxes[0].kind, BoxKind::YesNo);
                EXPECT_NE(boxes[0].text.find("NOTHING TO OPEN"), std::string::npos) << boxes[0].text;
            }
        }
    }
    // A file on another computer cannot be looked at: asked about, with No the default.
    boxes.clear();
    answer = BoxAnswer::No;
    {
        qvtest::RecordedProgramStarts starts;
        EXPECT_FALSE(OpenWithDesktop(QStringLiteral("file://server/share/guide.pdf")));
        EXPECT_TRUE(starts.starts().empty());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].utf8Text.find("another computer (server)"), std::string::npos) << boxes[0].utf8Text;
    SetMessageBoxHandler(kept);
}

TEST(IsWebAddress, SchemesAndPrefixes)
{
    struct Case {
        std::string text;
        bool web;
    };
    const Case cases[] = {
        {"HTTP://Example.com/a", true},
        {"http://example.com", true},
        {"https://example.com/x?y=1", true},
        {"HtTpS://example.com", true},
        {"www.example.com", true},
        {"WWW.example.com", true},
        {"http", false},
        {"www.", false},
        {"ftp://example.com", false},
        {"c:\\reports\\index.html", false},
        {"httpx://example.com", false},
        {"wwwexample.com", false},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(IsWebAddress(text), c.web) << c.text;
        // The call got its own copy, so a change made to it while comparing would show up against
        // the original.
        EXPECT_EQ(text, c.text) << "the address keeps its scheme";
    }
}

// A prefix has to stand at the very start and include its colon, which is why "Dialog" and "My
// Dialog:X" fail. What follows the colon may be empty, as in "DialogClose:".
TEST(IsDialogToolName, OnlyTheSixPrefixesInExactCase)
{
    EXPECT_TRUE(IsDialogToolName("Dialog:DiagramRange"));
    EXPECT_TRUE(IsDialogToolName("DialogRight:X"));
    EXPECT_TRUE(IsDialogToolName("DialogLeft:X"));
    EXPECT_TRUE(IsDialogToolName("DialogLoad:X"));
    EXPECT_TRUE(IsDialogToolName("DialogClick:X"));
    EXPECT_TRUE(IsDialogToolName("DialogClose:"));
    EXPECT_FALSE(IsDialogToolName("dialog:X"));
    EXPECT_FALSE(IsDialogToolName("DialogUp:X"));
    EXPECT_FALSE(IsDialogToolName("Dialog"));
    EXPECT_FALSE(IsDialogToolName("My Dialog:X"));
}

// Replaces the two editor hooks with lambdas that record each inside window asked for and supply
// the options. The lambdas capture the fixture, which is destroyed after each test, so TearDown
// must unregister them. The recorder is a member and therefore catches boxes from construction on,
// before SetUp runs.
class EditorRouting : public ::testing::Test {
protected:
    struct Opened {
        InsideEditorKind kind;
        platform::FilePath file;
        bool readOnly;
    };
    void SetUp() override
    {
        ExternalToolHooks.OpenInsideEditor.Replace(
            [this](InsideEditorKind kind, const platform::FilePath &file, bool readOnly) {
                opened.push_back({kind, file, readOnly});
            });
        // The options are read afresh at each call, so a test may change the member at any time
        // before it opens something.
        ExternalToolHooks.EditorOptions.Replace([this] { return options; });
    }
    void TearDown() override
    {
        ExternalToolHooks.OpenInsideEditor.Unregister();
        ExternalToolHooks.EditorOptions.Unregister();
    }
    ExternalEditorOptions options;
    std::vector<Opened> opened;
    BoxRecorder recorder;
};

TEST_F(EditorRouting, InsideWindowsTakeOnlyTheirOwnExtensions)
{
    OpenSpecFile(platform::FilePath::fromFileSystem("notes.txt"), false);
    OpenTestFile(platform::FilePath::fromFileSystem("notes.txt"), false);
    EXPECT_TRUE(opened.empty());
    OpenSpecFile(platform::FilePath::fromFileSystem("Order.spc"), true);
    OpenTestFile(platform::FilePath::fromFileSystem("ORDER.TST"), false);
    OpenCodeFile(platform::FilePath::fromFileSystem("main.cpp"), true);
    OpenSpecFile(platform::FilePath(), false);
    // Six calls give four windows: the two for notes.txt are dropped without a message, the
    // extension is matched in any case, and an empty path still opens an empty window.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].kind, InsideEditorKind::Specification);
    EXPECT_TRUE(opened[0].readOnly);
    EXPECT_EQ(opened[1].kind, InsideEditorKind::Test);
    EXPECT_EQ(opened[2].kind, InsideEditorKind::Code);
    EXPECT_EQ(opened[2].file, platform::FilePath::fromFileSystem("main.cpp"));
    EXPECT_EQ(opened[3].file, platform::FilePath());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(EditorRouting, CustomEditorTakesAnyFileAndWarnsAboutReadOnly)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    QTemporaryDir dir;
    const QString editor = writeArgumentEcho(dir);
    // A custom editor bypasses the extension check, so notes.txt reaches it although the inside
    // window would refuse that file.
    options.CustomSpecEditor = true;
    options.SpecEditor = *bytes(editor).recorded();
    OpenSpecFile(platform::FilePath::fromFileSystem("notes.txt"), true);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(recorder.boxes.size(), 1u); // the read-only notice, then the editor starts anyway
    EXPECT_TRUE(waitForFile(dir.filePath(QStringLiteral("out.txt"))).startsWith("1\nnotes.txt\n"));
}

TEST_F(EditorRouting, NoWindowOfTheKindIsReportedNotSilentlyIgnored)
{
    // TearDown unregisters the same hook again, so Unregister has to accept a hook that is already
    // gone.
    ExternalToolHooks.OpenInsideEditor.Unregister();
    OpenCodeFile(platform::FilePath::fromFileSystem("main.cpp"), false);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].text.find("Code windows"), std::string::npos);
}

TEST_F(EditorRouting, BrowserMustBeConfigured)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral("echo args.sh")});
    // The options still hold their defaults here, so no browser is set and the call can only give
    // advice.
    OpenInBrowser("https://example.com");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // The advice names browsers of this system, not of another.
    const std::string advice = recorder.boxes[0].text;
    EXPECT_NE(advice.find("NO BROWSER CONFIGURED"), std::string::npos) << advice;
    EXPECT_EQ(advice.find("Internet Explorer"), std::string::npos) << advice;
    EXPECT_EQ(advice.find("Netscape"), std::string::npos) << advice;
    QTemporaryDir dir;
    const QString browser = writeArgumentEcho(dir);
    options.CustomHTMLBrowser = true;
    options.HTMLBrowser = *bytes(browser).recorded();
    OpenInBrowser("https://example.com/a b");
    EXPECT_TRUE(waitForFile(dir.filePath(QStringLiteral("out.txt"))).startsWith("1\nhttps://example.com/a b\n"));
    // Still the one box from the first call: the configured browser started without adding
    // another. The space in the address did not split it into two arguments.
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(EditorRouting, ABrowserCommandThatFailsIsReportedWithWhatItSaid)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(QStringLiteral("open page.sh"));
    // The script fails on purpose, naming its argument on the error stream and ending with status
    // 3, so the report can be checked for both.
    ASSERT_TRUE(qvtest::writeProgram(launcher, "#!/bin/sh\n"
                                               "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                               "exit 3\n"));
    const qvtest::AllowRealPrograms realLauncher({QStringLiteral("open page.sh")});
    options.CustomHTMLBrowser = true;
    options.HTMLBrowser = *bytes(launcher).recorded();
    const std::string report = *bytes(dir.filePath(QStringLiteral("Report/index.html"))).recorded();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Report")));
    {
        QFile page(dir.filePath(QStringLiteral("Report/index.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>\n");
    }
    OpenInBrowser(report);
    // The browser's end is noticed only while events are processed, so sleeping alone would never
    // see the box. The loop stops at the first box or after 300 rounds of 50 ms, which is 15
    // seconds.
    for (int waited = 0; recorder.boxes.empty() && waited < 15000; waited += 50) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    ASSERT_EQ(recorder.boxes.size(), 1u) << "the failure is reported, once";
    const std::string &text = recorder.boxes[0].text;
    EXPECT_NE(text.find("ended with status 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\r" + report), std::string::npos) << text;
    EXPECT_NE(text.find("no method available for opening '" + report + "'"), std::string::npos) << text;
}

} // namespace
