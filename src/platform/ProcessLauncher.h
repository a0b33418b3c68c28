#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Starting other programs. Programs are started directly with an argument list, never through a
// shell, so an argument holding blanks, quotes or shell characters reaches the program as written.
namespace platform {

// How an outside program would be started.
enum class ProgramStartKind {
    Program,     // a program file, started directly
    Command,     // a command line run by the command interpreter
    DesktopOpen, // a file or address handed to the desktop's opener
};

// One start of an outside program, as it is about to happen.
struct ProgramStartRequest {
    ProgramStartKind kind = ProgramStartKind::Program;
    QString program; // the program file; "/bin/sh" for a command; empty for a desktop open
    QStringList arguments;
    QString workingFolder;
    QString target; // for a desktop open: the file or address
};

// Every start of an outside program from this process passes the gate first. It gives the answer
// the caller gets in place of the start, or nothing to let the real start go ahead. Test programs
// install one, so that no test starts a program by accident and each can see what would start.
using ProgramStartGate = std::function<std::optional<bool>(const ProgramStartRequest &)>;

// Installs `gate` (empty: every start goes ahead) and returns the one it replaces.
ProgramStartGate setProgramStartGate(ProgramStartGate gate);

// Asks the installed gate about `request`; nothing when there is no gate or it lets the start go.
std::optional<bool> askProgramStartGate(const ProgramStartRequest &request);

// Starts `program` with `arguments` in `workingFolder` and does not wait for it, track it or end it
// at exit. The child gets the caller's environment and no open channels of ours (its standard input
// and output go to the null device). False when the program could not be started.
// The program and the folder are paths (empty folder: ours); the arguments are what the program reads.
bool startDetachedProgram(const FilePath &program, const QStringList &arguments, const FilePath &workingFolder);

// Called when a watched program ended in failure: its exit status (128 + the signal's number when
// a signal ended it) and the last part of what it wrote to its error output.
using ProgramFailure = std::function<void(int status, const QString &errorOutput)>;

// Starts `program` as startDetachedProgram does, and watches it for `watchMilliseconds`: when it
// ends within that time with a status other than 0, `failed` is called later on the caller's
// thread (which must run an event loop). A program that runs on past the watch, such as a browser
// started directly, is neither waited for nor ended. Without a running application on the caller's
// thread the program is started unwatched.
bool startDetachedProgramWatched(const FilePath &program, const QStringList &arguments, const FilePath &workingFolder,
                                 int watchMilliseconds, ProgramFailure failed);

// Runs `command` through the system's command interpreter (/bin/sh -c). Only for commands the
// program composes itself; outside text must never be pasted into one. With `wait` the caller waits
// up to a second for the command to finish while window events keep flowing; the result is not
// examined either way.
void runCommandInterpreter(const QString &command, bool wait);

} // namespace platform
