#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Every test program runs with a stand-in for starting outside programs (program files, commands,
// the desktop's opener for browsers, mail and media): nothing the code under test asks to start is
// started. A start that no test expected fails the running test and names what would have started.
// A test that expects a start records it (RecordedProgramStarts) and judges it; a test that means
// to run a real program says which (AllowRealPrograms). Test code that runs a compiler, sqlite3 or
// a second copy of itself with QProcess does so in plain view and needs neither.
namespace qvtest {

// What the code under test asked to start.
struct ProgramStart {
    platform::ProgramStartKind kind = platform::ProgramStartKind::Program;
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString target;

    // One line for a failure message: the program and its arguments, or what the desktop would open.
    std::string describe() const;
};

// Installed by the test main (and by nothing else): the gate that fails unexpected starts.
void installProgramStartStandIn();

// While it lives, starts are recorded here instead of failing the test, and answered with
// `answer` (true: as if the program started). The innermost one in scope records.
class RecordedProgramStarts {
public:
    explicit RecordedProgramStarts(bool answer = true);
    ~RecordedProgramStarts();
    RecordedProgramStarts(const RecordedProgramStarts &) = delete;
    RecordedProgramStarts &operator=(const RecordedProgramStarts &) = delete;

    std::vector<ProgramStart> starts() const;
    // The program file names (or "desktop: <target>") in the order asked, for a compact comparison.
    std::vector<std::string> names() const;
    void clear();

private:
    friend struct ProgramStartsState;
    bool answer_;
};

// While it lives, the programs named really start: each entry is a full path or a file name
// ("sh" for a command run by the command interpreter).
class AllowRealPrograms {
public:
    explicit AllowRealPrograms(QStringList programs);
    ~AllowRealPrograms();
    AllowRealPrograms(const AllowRealPrograms &) = delete;
    AllowRealPrograms &operator=(const AllowRealPrograms &) = delete;

private:
    friend struct ProgramStartsState;
    QStringList programs_;
};

} // namespace qvtest
