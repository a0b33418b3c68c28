/*
 * Runs the table generation dialog as a command that cannot be undone, creating the form and
 * filling it from the document and options.
 */
#include "statemodel/generate/TGenerateTable.h"

#include "diagram/commands/DiagramCommandNumbers.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/TDgmShape.h"
#include "statemodel/dialogs/TGenerateTableForm.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/STDWindowDialogs.h"

#include <memory>

namespace {}

TGenerateTable::TGenerateTable(TSTDView &view) : TSTDCommand(kGenerateTableCommand, view)
{
    fCanUndo = false;
}

void TGenerateTable::Doit()
{
    TGenerateTableForm *raw = nullptr;
    std::unique_ptr<TGenerateTableForm> dialog(CreateDialogForm(raw, fStateDoc.fMainForm));
    dialog->Init(fStateDoc, fOptions);
    // Any result but 1 frees the form without calling the handler.
    if (RunSTDDialog(*dialog) == 1)
        dialog->OKBtnClick();
}
