#pragma once

#include <QByteArray>
#include <QString>

// Programs that a document starts by itself: a help document's program and library actions, and
// the program tags (EXECUTE, TOOLnn, the user tags) in a screen prototype's calculations when a
// click, a hover or a timer runs them in browse mode. A document may come from anyone (a shared
// folder, a mail), and a click on a word or a mere mouse-over must not start a program its reader
// never saw. So the first time a document would start a program, the user is shown the command
// line and asked; the answer holds for that document (its path and the hash of its content) until
// its file changes. A refusal is said again when a later click would start a program, with where it
// can be undone. Report scripts the user runs on purpose never ask.
//
// The answers are kept in "Document Programs.txt" in the per-user "Brantock Software" folder, so
// that both programs and later sessions know them; the file is replaced through a temporary file.

// What a document may do about a program it would start: allowed, refused by the answer just given
// (or by nobody to ask), or refused by an answer given earlier, which nobody saw this time.
enum class DocumentProgramAnswer { Allowed, Refused, RefusedEarlier };

// Whether the document at `documentPath` (a local path; empty for one that has no file yet) may
// start `commandLine`. Asks through the message seam (a Yes/No question naming the document and the
// command line) when no answer is known for the document as it is now. A batch run (Interactive
// off) and a program that has no box handler start nothing.
//
// `alsoRead` is what the document's commands take from outside its file (a help document's
// parameter values): an answer holds for the document together with it, so another parameter file
// that changes the command lines is asked about again.
DocumentProgramAnswer AskDocumentProgram(const QString &documentPath, const QString &commandLine,
                                         const QByteArray &alsoRead = {});

// AskDocumentProgram, and on an earlier refusal a message that says so and how to be asked again,
// so that a click is never answered by silence.
bool MayDocumentStartProgram(const QString &documentPath, const QString &commandLine, const QByteArray &alsoRead = {});

// The message a program refused earlier is answered with: the document, the command line, and the
// line of the answers file to remove so that the next start asks again.
QString RefusedProgramText(const QString &documentPath, const QString &commandLine);

// The command line as the question shows it: the program, then its one argument in quotes. For
// kOpenAddressCommand the argument is an address for the desktop, and a line under it says what
// that is (a desktop launcher, a script, another scheme's address).
QString ProgramCommandLine(const QString &program, const QString &argument);

// The "program" of a document's address that the desktop would be handed.
inline constexpr const char *kOpenAddressCommand = "Open:";

// What the user is told of a file or folder a document names that is not there (`target` as
// judged): nothing is handed over for it, whatever the answer to any question would be.
QString MissingTargetText(const QString &target);

// The file that holds the answers.
QString DocumentProgramAnswersFile();
