#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <QString>

#include <string>

// Starting other programs: registered tools, outside editors, the browser and the help viewer all
// go through RunExternalTool. A program and a file it is given are paths (platform::FilePath, read
// from a record with FilePath::fromRecorded); a tool's parameters are Windows-1252 text as the tool,
// the script or the option file records it, which may itself record a path in any form a record
// holds, and reach the program as the letters they stand for.

// Message numbers the tool runner reports.
constexpr MessageNumber kToolNotFound = 2614;    // program file missing
constexpr MessageNumber kToolStartFailed = 2619; // the program could not be started
constexpr MessageNumber kNoBrowserConfigured = 2636;
constexpr MessageNumber kReadOnlyNotSupported = 2665;
constexpr MessageNumber kLibraryNotLoaded = 2669;
constexpr MessageNumber kProcedureNotFound = 2670;

// Starts the program `path` with `parameters` as its one argument (none when empty), or, for a
// shared library, calls its procedure named `parameters`. Shows its own error and leaves LastError
// at 0.
void RunExternalTool(const platform::FilePath &program, const std::string &parameters);
// The same, giving the program the file `file` as its one argument, under its real name.
void RunExternalTool(const platform::FilePath &program, const platform::FilePath &file);

// The work of RunExternalTool without the box: the message number of the failure, 0 on success.
MessageNumber StartExternalTool(const platform::FilePath &program, const std::string &parameters);
MessageNumber StartExternalTool(const platform::FilePath &program, const platform::FilePath &file);

// Starts `program` in `folder` (empty: the program's own) with the file `file` as its single argument
// (none when empty) and does not wait for it. True when the program was started.
bool RunProgram(const platform::FilePath &program, const platform::FilePath &folder, const platform::FilePath &file);

// Runs a command of the program's own through the command interpreter. `hidden` has no meaning
// here (no console window is ever shown); with `wait` the caller waits up to a second.
void RunShellCommand(const std::string &command, bool hidden, bool wait);

// Deliberately grants nothing: see the definition.
void GrantFullAccess(const std::string &path);

// Before a file or address that a document (a requirement, a link, a scrapbook, a script, a help
// topic) names goes to the desktop's opener, a browser or another outside program `receiver`:
// what the desktop only shows (a web or mail address, a document file) goes at once; anything it
// might run (a program, script or launcher, whatever its name says, a file marked executable,
// another scheme's address) is asked about, naming what it is, with No the default. A file that is
// not there is never handed over: the user is told (MissingTargetText).
// Nothing is asked and nothing handed over while Interactive is off. `target` is a local or stored
// path, a "file:" address or any other address; a "#" place after a file is judged as the file.
bool MayHandOver(const QString &target, const QString &receiver);

// MayHandOver for a file (a stored or local path) that a document gives the user's own application
// `program` (a custom application) as its argument. A web address, and a name that is no file here,
// go as they are: the program is the user's choice, and nothing there can run.
bool MayGiveFileToApplication(const QString &file, const QString &program);

// Tells the user of a file a document names that is not there ("NOTHING TO OPEN", MissingTargetText).
void TellMissingTarget(const QString &target);

// The question MayHandOver asks, for callers that show it through another seam (the help program).
QString HandOverQuestion(const QString &target, const QString &what, const QString &receiver);

// Opens a local file or folder, or a web address, with what the desktop associates with it. When
// nothing could be started the user is told so (the desktop itself says nothing); false then.
bool OpenWithDesktop(const QString &target);

// Opens a file or web address in the configured browser; message 2636 when none is configured. A
// browser command that soon ends in failure (xdg-open finding no browser) is reported when it ends.
// A local file that is no document (the browser may well be the desktop's opener) goes only when
// the user agrees (MayHandOver).
void OpenInBrowser(const std::string &file);

// True for a text that starts with "http:", "https:" (either in any case) or "www.". The text is
// left as it is, scheme included, so that the browser is given the whole address.
bool IsWebAddress(std::string &text);

// True for names beginning, in exact case, with one of the six dialog-tool prefixes.
bool IsDialogToolName(const std::string &name);

// Open a code, specification or test file (empty: a new untitled document) in the custom editor
// when one is configured, otherwise in a window inside the main window.
void OpenCodeFile(const platform::FilePath &file, bool readOnly);
void OpenSpecFile(const platform::FilePath &file, bool readOnly);
void OpenTestFile(const platform::FilePath &file, bool readOnly);
