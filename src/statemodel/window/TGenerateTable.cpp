/*
 * Runs the dialog that makes a new state table: Doit lends it the document and the command's own
 * options, and OKBtnClick does the generating only after the dialog has closed with result 1.
 */
#include "statemodel/window/TGenerateTable.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/TDgmShape.h"
#include "statemodel/window/TGenerateTableForm.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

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
    if (RunSTDDialog(*dialog) == 1)
        dialog->OKBtnClick();
}
