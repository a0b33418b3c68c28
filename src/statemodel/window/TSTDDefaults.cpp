/*
 * Runs the Document Defaults dialog as a command without undo: Doit gives the dialog both the
 * document and the command, and calls OKBtnClick only on result 1, while PostSTDDocumentDefaults
 * just queues the command.
 */
#include "statemodel/window/TSTDDefaults.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "runtime/dialogs/DialogForm.h"
#include "statemodel/window/TSTDDocumentDefaults.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"

#include <memory>

namespace {}

TSTDDefaults::TSTDDefaults(TSTDView &view) : TSTDCommand(kDocumentDefaultsCmd, view)
{
    fCanUndo = false;
}

void TSTDDefaults::Doit()
{
    TSTDDocumentDefaults *raw = nullptr;
    std::unique_ptr<TSTDDocumentDefaults> dialog(CreateDialogForm(raw, fStateDoc.fMainForm));
    dialog->Init(fStateDoc, *this);
    if (RunSTDDialog(*dialog) == 1)
        dialog->OKBtnClick();
}

void PostSTDDocumentDefaults(TSTDDoc &document)
{
    // The cast gives null both for a missing link and for another kind of view, so one test covers
    // both.
    if (auto *view = dynamic_cast<TSTDView *>(document.fViewLink); view && App)
        App->PostCommand(std::make_unique<TSTDDefaults>(*view));
}
