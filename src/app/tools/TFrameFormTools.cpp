/*
 * Carries the frame's tool commands to the tool runner and starts the script that the timer has
 * pending. The dialog commands for gear, load and click all end in RunUserTool, while the close
 * command also passes on how the dialog ended.
 */
#include "app/core/TFrameForm.h"

#include "app/tools/DialogTools.h"

#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolCommands.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogToolTimer.h"

#include <QApplication>
#include <QDialog>

namespace {

bool hasScriptFileExtension(const std::string &script)
{
    // The last dot decides: "a.b.hs" is a file, but "a.hs.txt" and "A.HS" are not.
    const size_t dot = script.rfind('.');
    return dot != std::string::npos && script.compare(dot, std::string::npos, ".hs") == 0;
}

} // namespace

void TFrameForm::DoToolCmd(int tool)
{
    RunUserTool(tool);
}

void TFrameForm::DoDialogToolCmd(int tool)
{
    RunUserTool(tool);
}

void TFrameForm::DoDialogToolCmdLeft(int tool)
{
    RunUserTool(tool);
}

void TFrameForm::DoDialogToolLoadCmd(QWidget *, int tool)
{
    RunUserTool(tool);
}

void TFrameForm::DoDialogToolClickCmd(QWidget *, int tool)
{
    RunUserTool(tool);
}

void TFrameForm::DoDialogToolCloseCmd(QWidget *dialog, int tool)
{
    RunDialogCloseTool(ModalResultOf(dialog), tool);
}

void TFrameForm::DoToolScript(const std::string &script)
{
    ::DoToolScript(script);
}

void TFrameForm::DoTimerScript()
{
    // Name and owner are copied before the pending globals are dequeued or cleared below, since
    // the script starts after that.
    const std::string script = PendingScriptName;
    // The QPointer turns null if the owner dies, and its method is then skipped.
    const QPointer<QObject> owner = PendingScriptOwner;
    // The script works on the window that the command before it opened.
    SetCurrentToolDialog(QApplication::activeWindow());
    if (DialogToolTimer) {
        DialogToolTimer->Dequeue(PendingScriptName, PendingScriptOwner);
    } else {
        PendingScriptName.clear();
        PendingScriptOwner = nullptr;
    }
    if (script.empty())
        return;
    // Only a lower-case ".hs" names a script file; anything else is a method of the owner's script.
    if (hasScriptFileExtension(script))
        DoToolScript(script);
    else if (owner)
        RunTimerDrivenMethod(owner, script);
}
