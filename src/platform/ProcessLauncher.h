#pragma once

#include <QString>
#include <QStringList>

// Starting other programs. Programs are started directly with an argument list, never through a
// shell, so an argument holding blanks, quotes or shell characters reaches the program as written.
namespace platform {

// Starts `program` with `arguments` in `workingFolder` and does not wait for it, track it or end it
// at exit. The child gets the caller's environment and no open channels of ours (its standard input
// and output go to the null device). False when the program could not be started.
bool startDetachedProgram(const QString &program, const QStringList &arguments, const QString &workingFolder);

// Runs `command` through the system's command interpreter (/bin/sh -c). Only for commands the
// program composes itself; outside text must never be pasted into one. With `wait` the caller waits
// up to a second for the command to finish while window events keep flowing; the result is not
// examined either way.
void runCommandInterpreter(const QString &command, bool wait);

} // namespace platform
