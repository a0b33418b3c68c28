#include "runtime/programs/ExternalTools.h"

#include "runtime/programs/DocumentPrograms.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpen.h"
#include "platform/SharedLibrary.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ExternalToolServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <array>
#include <string_view>

namespace {

// A stored program path on this machine. A bare program name that is not a file in the current
// folder is looked up on the search path, as a configured browser or editor is often given as
// "firefox" or "kate".
QString localProgram(const platform::FilePath &path)
{
    const QString stored = path.toQString();
    if (stored.isEmpty())
        return stored;
    const QString local = platform::localPath(stored);
    if (QFileInfo(local).isFile())
        return local;
    if (!stored.contains(QLatin1Char('/')) && !stored.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(stored);
        if (!found.isEmpty())
            return found;
    }
    return local;
}

// Long enough for a launcher to find no browser; a browser started directly runs on unwatched.
constexpr int kBrowserWatchMilliseconds = 20000;

// A web address, or no file (the browser alone), goes to the browser as it is; a file is judged.
bool mayGoToBrowser(const std::string &file, const QString &browser)
{
    std::string address = file;
    if (file.empty() || IsWebAddress(address))
        return true;
    return MayHandOver(platform::FilePath::fromRecorded(file).toQString(), browser);
}

// A tool's parameters as the program receives them: the letters the recorded text stands for, so
// that a path it records (a picked file, a document's name) reaches the program under its real name.
QString parameterText(const std::string &parameters)
{
    return platform::FilePath::fromRecorded(parameters).toQString();
}

// Starts the tool `program` with `argument` (none when empty), or for a shared library calls the
// procedure `procedure`; the message number of the failure, 0 on success.
MessageNumber startTool(const platform::FilePath &program, const QString &argument, const std::string &procedure)
{
    if (platform::isSharedLibraryPath(program.toQString())) {
        const QString library = platform::resolveSharedLibrary(program.toQString());
        // Procedure names are plain identifiers; the bytes are passed to the loader unchanged.
        const QByteArray name(procedure.data(), qsizetype(procedure.size()));
        switch (platform::callLibraryProcedure(library, name)) {
        case platform::LibraryCallResult::Called:
            return 0;
        case platform::LibraryCallResult::NotLoaded:
            return kLibraryNotLoaded;
        case platform::LibraryCallResult::ProcedureMissing:
            return kProcedureNotFound;
        }
    }
    const QString local = localProgram(program);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return kToolNotFound;
    // The argument goes to the program as one entry of its argument list, exactly as written:
    // blanks, quotes and shell characters included. No shell ever sees it.
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << argument;
    return platform::startDetachedProgram(platform::FilePath::fromQString(local), arguments,
                                          platform::FilePath::fromQString(QFileInfo(local).absolutePath()))
               ? 0
               : kToolStartFailed;
}

void showAndClear(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

void showNotAvailable(const char *what)
{
    CustomMessage = "NOT AVAILABLE" + MessageSeparator + what + " cannot be opened in this build.";
    showAndClear(kCustomMessage);
}

bool hasExtension(const platform::FilePath &file, std::string_view upperExtension)
{
    const QString suffix = QLatin1Char('.') + QFileInfo(file.toQString()).suffix().toUpper();
    return suffix == QLatin1String(upperExtension.data(), qsizetype(upperExtension.size()));
}

struct EditorRoute {
    InsideEditorKind kind;
    bool ExternalEditorOptions::*custom;
    std::string ExternalEditorOptions::*editor;
    std::string_view onlyExtension; // empty: any file
    const char *windowName;
};

constexpr EditorRoute kCodeRoute{InsideEditorKind::Code,
                                 &ExternalEditorOptions::CustomCodeEditor,
                                 &ExternalEditorOptions::CodeEditor,
                                 {},
                                 "Code windows"};
constexpr EditorRoute kSpecRoute{InsideEditorKind::Specification, &ExternalEditorOptions::CustomSpecEditor,
                                 &ExternalEditorOptions::SpecEditor, ".SPC", "Specification windows"};
constexpr EditorRoute kTestRoute{InsideEditorKind::Test, &ExternalEditorOptions::CustomTestEditor,
                                 &ExternalEditorOptions::TestEditor, ".TST", "Test windows"};

void openThroughRoute(const EditorRoute &route, const platform::FilePath &file, bool readOnly)
{
    const ExternalEditorOptions options = CurrentExternalEditorOptions();
    if (options.*route.custom) {
        if (readOnly)
            showAndClear(kReadOnlyNotSupported);
        RunExternalTool(platform::FilePath::fromRecorded(options.*route.editor), file);
        return;
    }
    if (!file.empty() && !route.onlyExtension.empty() && !hasExtension(file, route.onlyExtension))
        return;
    if (!OpenInInsideEditor(route.kind, file, readOnly))
        showNotAvailable(route.windowName);
}

bool startsWithNoCase(const std::string &text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

MessageNumber StartExternalTool(const platform::FilePath &program, const std::string &parameters)
{
    return startTool(program, parameterText(parameters), parameters);
}

MessageNumber StartExternalTool(const platform::FilePath &program, const platform::FilePath &file)
{
    return startTool(program, file.toQString(), file.bytes());
}

void RunExternalTool(const platform::FilePath &program, const std::string &parameters)
{
    LastError = 0;
    LastError = StartExternalTool(program, parameters);
    ShowLastError();
    LastError = 0;
}

void RunExternalTool(const platform::FilePath &program, const platform::FilePath &file)
{
    LastError = 0;
    LastError = StartExternalTool(program, file);
    ShowLastError();
    LastError = 0;
}

bool RunProgram(const platform::FilePath &program, const platform::FilePath &folder, const platform::FilePath &file)
{
    const QString local = localProgram(program);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return false;
    // The file goes to the program as one entry of its argument list, exactly as named: blanks,
    // quotes and shell characters included. No shell ever sees it.
    QStringList arguments;
    if (!file.empty())
        arguments << file.toQString();
    const platform::FilePath workingFolder = folder.empty() ? platform::FilePath()
                                                            : platform::FilePath::fromQString(
                                                                platform::localPath(folder.toQString()));
    return platform::startDetachedProgram(platform::FilePath::fromQString(local), arguments, workingFolder);
}

void RunShellCommand(const std::string &command, bool /*hidden*/, bool wait)
{
    if (command.empty())
        return;
    platform::runCommandInterpreter(platform::fromCp1252(command), wait);
}

void GrantFullAccess(const std::string & /*path*/)
{
    // Handing every local user write access would let any of them add a tool to the option file,
    // that is, run any program as this user the next time a tool is chosen. The option file keeps
    // its owner-only permissions; the option is kept (and stored) but changes nothing here.
}

QString HandOverQuestion(const QString &target, const QString &what, const QString &receiver)
{
    return QStringLiteral("OPEN A PROGRAM?\n\nThis is %1, not a document:\n\n%2\n\nHanded to %3 it may start "
                          "a program.  Open it only when you know where it comes from.\n\nOpen it anyway?")
        .arg(what, target, receiver);
}

void TellMissingTarget(const QString &target)
{
    CustomMessage = "NOTHING TO OPEN" + MessageSeparator + platform::toCp1252(MissingTargetText(target));
    showAndClear(kCustomMessage);
}

bool MayHandOver(const QString &target, const QString &receiver)
{
    const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(target);
    if (judged.kind == platform::DesktopTarget::Document || judged.kind == platform::DesktopTarget::Folder)
        return true;
    if (!Interactive)
        return false;
    // A name that leads nowhere is no document: whatever the receiver would make of it (a launcher
    // under a form of the name the judge did not read, a file made there later) is never tried.
    if (judged.kind == platform::DesktopTarget::Missing) {
        TellMissingTarget(judged.file.isEmpty() ? target.trimmed() : judged.file);
        return false;
    }
    const QString shown = judged.file.isEmpty() ? target.trimmed() : QDir::toNativeSeparators(judged.file);
    const QString question = HandOverQuestion(shown, judged.what, receiver);
    BoxRequest request{BoxKind::YesNo, {}, platform::toCp1252(question), question.toStdString()};
    request.noByDefault = true;
    return AskThroughSeam(request, BoxAnswer::No) == BoxAnswer::Yes;
}

bool MayGiveFileToApplication(const QString &file, const QString &program)
{
    std::string address = platform::toCp1252(file);
    if (file.isEmpty() || IsWebAddress(address))
        return true;
    const QString local = platform::localPath(file);
    const QFileInfo info(local);
    if (!info.exists() && !info.isSymLink())
        return true;
    return MayHandOver(local, QStringLiteral("the application ") + program);
}

bool OpenWithDesktop(const QString &target)
{
    if (!MayHandOver(target, QStringLiteral("the desktop")))
        return false;
    // An address with a scheme ("https:", "file:") goes as an address; anything else names a file
    // ("C:/x" parses with the scheme "c", which is no address).
    const QUrl url(target, QUrl::StrictMode);
    const bool address = url.isValid() && url.scheme().size() > 1;
    if (address ? platform::openAddressWithAssociatedApplication(target)
                : platform::openFileWithAssociatedApplication(platform::FilePath::fromQString(QDir::cleanPath(target))))
        return true;
    // The file or address stands on a line of its own: a full stop after it would read as part of it.
    CustomMessage = "CANNOT OPEN" + MessageSeparator + "Nothing on this computer could open this file or address:\r\r"
                    + platform::toCp1252(target);
    showAndClear(kCustomMessage);
    return false;
}

void OpenInBrowser(const std::string &file)
{
    const ExternalEditorOptions options = CurrentExternalEditorOptions();
    if (!options.CustomHTMLBrowser) {
        // Message 2636 names browsers of another system; the same advice, for this one.
        CustomMessage = "NO BROWSER CONFIGURED" + MessageSeparator
                        + "Select a web browser such as Firefox or Chromium (its program file, often in /usr/bin) "
                          "using the Application Preferences dialog.";
        showAndClear(kCustomMessage);
        return;
    }
    const platform::FilePath browser = platform::FilePath::fromRecorded(options.HTMLBrowser);
    if (platform::isSharedLibraryPath(browser.toQString())) {
        if (mayGoToBrowser(file, QStringLiteral("the web browser library ") + browser.toQString()))
            RunExternalTool(browser, file);
        return;
    }
    const QString program = localProgram(browser);
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        showAndClear(kToolNotFound);
        return;
    }
    if (!mayGoToBrowser(file, QStringLiteral("the web browser command ") + program))
        return;
    QStringList arguments;
    if (!file.empty())
        arguments << parameterText(file);
    // A launcher such as xdg-open says nothing on the screen when it finds no browser: its status
    // and error output are the only word of it, and the user would wait for a page that never comes.
    const auto failed = [program, file](int status, const QString &said) {
        CustomMessage = "BROWSER FAILED" + MessageSeparator + "The web browser command " + platform::toCp1252(program)
                        + " ended with status " + std::to_string(status) + ", so this may not have been opened:\r\r"
                        + platform::FilePath::fromRecorded(file).inMessage();
        if (!said.isEmpty())
            CustomMessage += "\r\r" + platform::toCp1252(said);
        showAndClear(kCustomMessage);
    };
    if (!platform::startDetachedProgramWatched(platform::FilePath::fromQString(program), arguments,
                                               platform::FilePath::fromQString(QFileInfo(program).absolutePath()),
                                               kBrowserWatchMilliseconds, failed))
        showAndClear(kToolStartFailed);
}

bool IsWebAddress(std::string &text)
{
    if (text.size() <= 4)
        return false;
    return startsWithNoCase(text, "http:") || startsWithNoCase(text, "https:") || startsWithNoCase(text, "www.");
}

bool IsDialogToolName(const std::string &name)
{
    static constexpr std::array<std::string_view, 6> prefixes{"Dialog:",     "DialogRight:", "DialogLeft:",
                                                              "DialogLoad:", "DialogClick:", "DialogClose:"};
    for (std::string_view prefix : prefixes) {
        if (std::string_view(name).substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

void OpenCodeFile(const platform::FilePath &file, bool readOnly)
{
    openThroughRoute(kCodeRoute, file, readOnly);
}

void OpenSpecFile(const platform::FilePath &file, bool readOnly)
{
    openThroughRoute(kSpecRoute, file, readOnly);
}

void OpenTestFile(const platform::FilePath &file, bool readOnly)
{
    openThroughRoute(kTestRoute, file, readOnly);
}
