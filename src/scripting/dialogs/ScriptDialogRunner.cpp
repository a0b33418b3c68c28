/*
 * Shows script dialogs modally through one process-wide runner slot, falling back to the dialog's
 * own exec() while that slot is empty.
 */
#include "scripting/dialogs/ScriptDialogRunner.h"

#include <QDialog>

namespace {

ScriptDialogRunner &current()
{
    static ScriptDialogRunner runner;
    return runner;
}

} // namespace

ScriptDialogRunner SetScriptDialogRunner(ScriptDialogRunner runner)
{
    ScriptDialogRunner previous = std::move(current());
    current() = std::move(runner);
    return previous;
}

int ExecScriptDialog(QDialog &dialog)
{
    if (current())
        return current()(dialog);
    return dialog.exec();
}
