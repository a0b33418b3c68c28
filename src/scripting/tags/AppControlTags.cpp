// The tags that drive the program as a user would: the controls of the dialog a command opened,
// menu commands with the window scripts that fill in their dialogs, documents by file name, web
// addresses and pauses.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "platform/ShellOpen.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/dialogs/ActiveDialogControls.h"
#include "scripting/dialogs/UserInterfaceThread.h"
#include "scripting/storage/TimerDrivenMethod.h"
#include "scripting/tags/AppAutomation.h"
#include "scripting/tags/DocumentAddresses.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <charconv>
#include <memory>
#include <string>

namespace {

AppAutomationHost &host()
{
    static AppAutomationHost current;
    return current;
}

void sendCommand(int command)
{
    if (host().sendCommand)
        host().sendCommand(command);
    else if (FrameForm)
        FrameForm->DispatchCommand(CommandNumber(command));
}

void runPendingScript()
{
    if (host().runPendingScript)
        host().runPendingScript();
    else if (FrameForm)
        FrameForm->DoTimerScript();
}

} // namespace

bool MayDriveProgram(ScriptInterpreter &s, const std::string &what)
{
    return !s.fProgramCheck
           || s.fProgramCheck(platform::FilePath::fromQString(QCoreApplication::applicationFilePath()).inMessage(),
                              what);
}

namespace {

// The first field's value and the value of the rest, as most of these tags take them.
bool twoValues(ScriptInterpreter &s, std::string &first, std::string &rest)
{
    std::string params = s.TakeTagParameter(true), field;
    s.SkipLineBreak();
    s.TakeParameter(params, field);
    first = s.DoGetVariable(field);
    if (LastError != 0)
        return false;
    rest = params.empty() ? std::string() : s.DoGetVariable(params);
    return LastError == 0;
}

std::string firstValue(ScriptInterpreter &s)
{
    std::string first, rest;
    twoValues(s, first, rest);
    return first;
}

// A whole number written as such: digits with an optional sign and nothing else.
bool strictWholeNumber(const std::string &text, int &number)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, number);
    return begin != end && error == std::errc() && stop == end;
}

bool wholeNumberOrStop(const std::string &keyword, const std::string &text, int &number)
{
    if (strictWholeNumber(text, number))
        return true;
    CustomMessage = keyword + " ERROR" + MessageSeparator + "\"" + text + "\" is not a whole number.";
    LastError = kCustomMessage;
    return false;
}

ScriptMethodOwner *ownerOf(ScriptInterpreter &s)
{
    if (!s.fMethodOwner)
        s.fMethodOwner = std::make_unique<ScriptMethodOwner>(s);
    return s.fMethodOwner.get();
}

// Queues a window script of this run; false (the run stops) when there is no queue or it is full.
bool queueWindowScript(ScriptInterpreter &s, const std::string &keyword, const std::string &method)
{
    if (method.empty())
        return true;
    if (!DialogToolTimer) {
        StopUnavailableTag(keyword, "window scripts (this program runs no dialog-tool timer)");
        return false;
    }
    return DialogToolTimer->Enqueue(method, ownerOf(s));
}

// The open document of the file name of `path`, folders and case aside.
TDocument *openDocumentNamed(const std::string &path)
{
    if (!App)
        return nullptr;
    const std::size_t cut = path.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return name.empty() ? nullptr : App->FindOpenDocument(name);
}

platform::FilePath localFileName(const std::string &stored)
{
    return platform::FilePath::fromQString(platform::localPath(platform::FilePath::fromRecorded(stored).toQString()));
}

// A web address goes to the desktop as it is; anything else names a file of this machine.
bool openUrlTarget(const std::string &value)
{
    const QString text = platform::fromCp1252(value);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const bool hasScheme = colon > 1
                           && text.left(colon).contains(
                               QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$")));
    if (hasScheme)
        return platform::openAddressWithAssociatedApplication(text);
    return platform::openFileWithAssociatedApplication(localFileName(value));
}

} // namespace

AppAutomationHost SetAppAutomationHost(AppAutomationHost next)
{
    AppAutomationHost previous = std::move(host());
    host() = std::move(next);
    return previous;
}

void WaitKeepingWindowsPainted(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    // A nested loop rather than a sleep: the windows repaint and timers run while the script
    // waits; keys and clicks wait for the script to go on.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void RegisterAppControlTags(ScriptTagTable &t)
{
    using F = TagFamily;
    t.Add(F::ApplicationControl, "APPDIALOGCONTROLS", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true), name;
        s.SkipLineBreak();
        s.TakeParameter(params, name);
        std::string list;
        RunOnUserInterfaceThread([&] { list = ListActiveDialogControls(ScriptToolDialog()); });
        s.SetVariableValue(name, list);
    });
    t.Add(F::ApplicationControl, "APPDIALOGREADCONTROL", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true), field, variable;
        s.SkipLineBreak();
        s.TakeParameter(params, field);
        s.TakeParameter(params, variable);
        const std::string control = s.DoGetVariable(field);
        if (LastError != 0)
            return;
        std::string value;
        RunOnUserInterfaceThread([&] {
            value = ReadDialogControl(FindActiveDialogControl(ScriptToolDialog(), platform::fromCp1252(control)));
        });
        s.SetVariableValue(variable, value);
    });
    t.Add(F::ApplicationControl, "APPDIALOGWRITECONTROL", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string control, value;
        if (!twoValues(s, control, value))
            return;
        RunOnUserInterfaceThread([&] {
            WriteDialogControl(FindActiveDialogControl(ScriptToolDialog(), platform::fromCp1252(control)), value);
        });
    });
    t.Add(F::ApplicationControl, "APPDIALOGCLICKCONTROL", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string control = s.DoGetVariable(s.TakeTagParameter(true));
        s.SkipLineBreak();
        if (LastError != 0)
            return;
        RunOnUserInterfaceThread(
            [&] { ClickDialogControl(FindActiveDialogControl(ScriptToolDialog(), platform::fromCp1252(control))); });
    });
    t.Add(F::ApplicationControl, "APPMENUCOMMAND", [](ScriptInterpreter &s, const std::string &k, std::string &) {
        std::string number, method;
        if (!twoValues(s, number, method))
            return;
        int command = 0;
        if (!wholeNumberOrStop(k, number, command))
            return;
        if (!MayDriveProgram(s, "menu command " + number + (method.empty() ? "" : " with the window script " + method)))
            return;
        if (!queueWindowScript(s, k, method))
            return;
        // With none pending, the oldest queued script (this one, or one queued before) is next.
        if (DialogToolTimer && PendingScriptName.empty())
            DialogToolTimer->Dequeue(PendingScriptName, PendingScriptOwner);
        // A command that opens a modal dialog returns when the dialog closes; meanwhile the
        // frame's timer runs the pending script on it.
        RunOnUserInterfaceThread([command] { sendCommand(command); });
    });
    t.Add(F::ApplicationControl, "APPRUNWINDOWSCRIPT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.SkipLineBreak();
        if (!DialogToolTimer || !MayDriveProgram(s, "the next window script"))
            return;
        RunOnUserInterfaceThread([] {
            DialogToolTimer->Dequeue(PendingScriptName, PendingScriptOwner);
            runPendingScript();
        });
    });
    t.Add(F::ApplicationControl, "DOCUMENTOPEN", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string path = firstValue(s);
        if (LastError != 0 || path.empty() || !FrameForm)
            return;
        const platform::FilePath local = localFileName(path);
        RunOnUserInterfaceThread([&] { FrameForm->OpenOld(local, false); });
    });
    t.Add(F::ApplicationControl, "DOCUMENTCLOSE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string path = firstValue(s);
        if (LastError != 0)
            return;
        RunOnUserInterfaceThread([&] {
            TDocument *document = openDocumentNamed(path);
            QWidget *window = document ? document->fMainForm : nullptr;
            if (!window)
                return;
            // Closed as the user closes it: the window asks about unsaved changes.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            else
                window->close();
        });
    });
    t.Add(F::ApplicationControl, "DOCUMENTSAVE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string path = firstValue(s);
        if (LastError != 0)
            return;
        RunOnUserInterfaceThread([&] {
            TDocument *document = openDocumentNamed(path);
            if (document && !document->fReadOnly)
                document->Save1Click();
        });
    });
    t.Add(F::ApplicationControl, "DOCUMENTSHOW", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string path = firstValue(s);
        if (LastError != 0)
            return;
        RunOnUserInterfaceThread([&] {
            TDocument *document = openDocumentNamed(path);
            if (document && FrameForm)
                FrameForm->BringToFront(document->fMainForm);
        });
    });
    t.Add(F::ApplicationControl, "URL", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string address = firstValue(s);
        if (LastError != 0 || address.empty() || !MayOpenAddress(s, address))
            return;
        // The desktop's handler opens it; no command line is ever made of the address.
        RunOnUserInterfaceThread([&] { openUrlTarget(address); });
    });
    t.Add(F::ApplicationControl, "WAIT", [](ScriptInterpreter &s, const std::string &k, std::string &) {
        const std::string text = firstValue(s);
        int milliseconds = 0;
        if (LastError != 0 || !wholeNumberOrStop(k, text, milliseconds))
            return;
        if (host().wait)
            host().wait(milliseconds);
        else
            WaitKeepingWindowsPainted(milliseconds);
    });
}
