// No test starts an outside program it did not mean to: every way the code starts one (a program
// file, a command, the desktop's opener) reaches the test main's stand-in, which fails the test and
// names the program; a test records the starts it expects, or lets a named program really run.
#include "support/ProgramStarts.h"
#include "support/TestSupport.h"

#include "platform/ProcessLauncher.h"
#include "platform/ShellOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace programstartstest {

// A program that leaves a file beside itself when it really runs.
QString writeMarker(const QTemporaryDir &dir)
{
    // The space in the name is deliberate input: a command that does not quote the path would
    // split it into two words. The script names its mark after itself, so running "marker tool"
    // creates an empty "marker tool.ran".
    const QString path = dir.filePath(QStringLiteral("marker tool"));
    EXPECT_TRUE(qvtest::writeProgram(path, "#!/bin/sh\n: > \"$0.ran\"\n"));
    return path;
}

// One route by which the code can start a program. The result of start is the answer the caller of
// that route gets, and named is a piece of text that must occur in the reported failure.
struct Way {
    const char *what;
    std::function<bool(const QString &program, const QString &folder)> start;
    const char *named; // what the failure names
};

// Each route receives the marker program and its folder and uses what it needs. The two desktop
// routes ignore the program, so for them the missing mark proves little and the intercepted
// failure is the real check.
std::vector<Way> ways()
{
    return {
        {"a program file",
         [](const QString &program, const QString &folder) {
             return platform::startDetachedProgram(platform::FilePath::fromQString(program), {"one"},
                                                   platform::FilePath::fromQString(folder));
         },
         "marker tool \"one\""},
        {"a command",
         [](const QString &program, const QString &) {
             // Single quotes keep the path with its space as one shell word. The call's result is
             // not used, so a fixed true is returned, and the test leaves the answer of both
             // command routes unchecked.
             platform::runCommandInterpreter(QStringLiteral("'") + program + QStringLiteral("'"), false);
             return true;
         },
         "the command '"},
        {"a waited-for command",
         [](const QString &program, const QString &) {
             platform::runCommandInterpreter(QStringLiteral("'") + program + QStringLiteral("'"), true);
             return true;
         },
         "the command '"},
        {"an address for the desktop",
         [](const QString &, const QString &) {
             return platform::openAddressWithAssociatedApplication(QStringLiteral("https://example.com/page"));
         },
         "the desktop's opener for https://example.com/page"},
        {"a document for the desktop",
         [](const QString &, const QString &folder) {
             // Needs notes.txt in the folder, which the test creates before it calls any route.
             return platform::openDocumentWithAssociatedApplication(
                 platform::FilePath::fromQString(folder + QStringLiteral("/notes.txt")));
         },
         "notes.txt"},
    };
}

TEST(ProgramStarts, AnUnexpectedStartFailsTheTestNamesItAndStartsNothing)
{
    for (const Way &way : ways()) {
        QTemporaryDir dir;
        const QString program = writeMarker(dir);
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.close();
        ::testing::TestPartResultArray failures;
        // Starts as true, so the later check for false can pass only if the route itself answered
        // false.
        bool answer = true;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // The reporter captures failures of this thread only while it lives. Its scope closes
            // right after the call, so the assertions below are reported in the normal way.
            answer = way.start(program, dir.path());
        }
        // Has to stop the test on a mismatch, because the next line reads result 0 and an empty
        // array has none.
        ASSERT_EQ(failures.size(), 1) << way.what;
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find("would have started an outside program"), std::string::npos) << message;
        EXPECT_NE(message.find(way.named), std::string::npos) << way.what << ": " << message;
        // Converting one side to std::string compares the text; two bare const char pointers would
        // be compared by address.
        if (way.what != std::string("a command") && way.what != std::string("a waited-for command")) {
            EXPECT_FALSE(answer) << way.what << ": the caller hears that nothing started";
        }
        // A detached program would leave its mark only some time after the call returned, so an
        // immediate look could miss it.
        QThread::msleep(300);
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral(".ran"))) << way.what << " really started it";
    }
}

// Checks what a recorder stores for each kind of start, that its chosen answer reaches the caller,
// that an inner recorder takes over from an outer one, and that a file that cannot be run never
// gets as far as the recorder.
TEST(ProgramStarts, ARecordingTestSeesEveryStartAndTheAnswerItChose)
{
    QTemporaryDir dir;
    const QString program = writeMarker(dir);
    {
        qvtest::RecordedProgramStarts recorded;
        EXPECT_TRUE(platform::startDetachedProgram(platform::FilePath::fromQString(program), {QStringLiteral("a b")},
                                                   platform::FilePath::fromQString(dir.path())));
        platform::runCommandInterpreter(QStringLiteral("echo hi"), false);
        EXPECT_TRUE(platform::openAddressWithAssociatedApplication(QStringLiteral("mailto:someone@example.com")));
        {
            // While this inner recorder lives it receives the starts and answers false to them.
            // The outer one does not see the refused start, which is why its list below has three
            // names and not four.
            qvtest::RecordedProgramStarts refusing(false);
            EXPECT_FALSE(platform::startDetachedProgram(platform::FilePath::fromQString(program), {}, {}));
            EXPECT_EQ(refusing.names(), std::vector<std::string>{"marker tool"});
        }
        // Names come in the order of the calls: a program file gives its file name without the
        // folder, a command gives the shell, and an address gets the prefix "desktop: ".
        EXPECT_EQ(recorded.names(),
                  (std::vector<std::string>{"marker tool", "sh", "desktop: mailto:someone@example.com"}));
        const std::vector<qvtest::ProgramStart> starts = recorded.starts();
        // Guards the indexing below, which would run past the end of a shorter list.
        ASSERT_EQ(starts.size(), 3u);
        EXPECT_EQ(starts[0].arguments, QStringList{QStringLiteral("a b")});
        EXPECT_EQ(starts[0].workingFolder, dir.path());
        EXPECT_EQ(starts[1].kind, platform::ProgramStartKind::Command);
        // A command is recorded as the shell's own arguments: "-c" and then the whole command text
        // as one string, not split at the space.
        EXPECT_EQ(starts[1].arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("echo hi")}));
    }
    // What a program cannot start at all is refused before anyone is asked.
    qvtest::RecordedProgramStarts recorded;
    // A file written this way exists but has no execute permission, so it stands for the
    // unrunnable case, and the path "missing" stands for the absent one. Both calls answer false
    // although this recorder would have said true.
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(platform::startDetachedProgram(platform::FilePath::fromQString(plain.fileName()), {}, {}));
    EXPECT_FALSE(
        platform::startDetachedProgram(platform::FilePath::fromQString(dir.filePath(QStringLiteral("missing"))), {},
                                       {}));
    EXPECT_TRUE(recorded.starts().empty());
    // Covers the recorded and the refused starts above: had the marker program been run after all,
    // its mark would have appeared by now.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral(".ran")));
}

// An allowance goes by file name and lasts as long as its object. The marker program is started
// once inside that scope and once after it, and only the first start is real.
TEST(ProgramStarts, AnAllowedProgramReallyRunsAndOnlyThatOne)
{
    QTemporaryDir dir;
    const QString program = writeMarker(dir);
    {
        const qvtest::AllowRealPrograms allowed({QStringLiteral("marker tool")});
        EXPECT_TRUE(platform::startDetachedProgram(platform::FilePath::fromQString(program), {},
                                                   platform::FilePath::fromQString(dir.path())));
        // The mark is an empty file, so its text alone cannot show that it was created; the
        // existence check that follows does.
        EXPECT_EQ(qvtest::waitForFile(program + QStringLiteral(".ran")), "");
        EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral(".ran")));
        // Another program is still recorded, not started.
        qvtest::RecordedProgramStarts recorded;
        // The name asked about here is "sh", which is not on the allowed list, so the start goes
        // to the recorder.
        platform::runCommandInterpreter(QStringLiteral("true"), false);
        EXPECT_EQ(recorded.names(), std::vector<std::string>{"sh"});
    }
    QFile::remove(program + QStringLiteral(".ran"));
    qvtest::RecordedProgramStarts recorded;
    EXPECT_TRUE(platform::startDetachedProgram(platform::FilePath::fromQString(program), {},
                                               platform::FilePath::fromQString(dir.path())));
    EXPECT_EQ(recorded.names(), std::vector<std::string>{"marker tool"}) << "the allowance ended with its scope";
}

} // namespace programstartstest
