#include "app/tools/DialogTools.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/tools/ToolCommands.h"
#include "runtime/services/DialogServices.h"

#include <QDialog>

int ModalResultOf(const QWidget *window)
{
    const auto *dialog = qobject_cast<const QDialog *>(window);
    if (!dialog)
        return 0;
    switch (dialog->result()) {
    case QDialog::Accepted:
        return 1;
    case QDialog::Rejected:
        return 2;
    default:
        return dialog->result();
    }
}

namespace {

// The frame's handler for each kind of dialog tool; before there is a frame, a close tool still
// learns how its dialog closed.
void runDialogTool(DialogToolKind kind, int tool, QWidget *dialog)
{
    if (!FrameForm) {
        if (kind == DialogToolKind::Close)
            RunDialogCloseTool(ModalResultOf(dialog), tool);
        else
            RunUserTool(tool);
        return;
    }
    switch (kind) {
    case DialogToolKind::Gear:
        FrameForm->DoDialogToolCmd(tool);
        break;
    case DialogToolKind::GearLeft:
        FrameForm->DoDialogToolCmdLeft(tool);
        break;
    case DialogToolKind::Load:
        FrameForm->DoDialogToolLoadCmd(dialog, tool);
        break;
    case DialogToolKind::Click:
        FrameForm->DoDialogToolClickCmd(dialog, tool);
        break;
    case DialogToolKind::Close:
        FrameForm->DoDialogToolCloseCmd(dialog, tool);
        break;
    }
}

} // namespace

void RegisterDialogToolHandler()
{
    // The same handler whichever part asks first, so the order of the two does not matter.
    if (!DialogHooks.runDialogTool.Available())
        DialogHooks.runDialogTool.Register(runDialogTool);
}
