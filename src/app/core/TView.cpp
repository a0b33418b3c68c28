#include "app/core/TView.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"

#include <QWidget>

TView::TView(TDocument *document, QWidget *image) : fImage(image), fDocument(document) {}

TView::~TView() = default;

void TView::Draw() {}

void TView::ForceRedraw()
{
    if (fImage)
        fImage->update();
    Draw();
}

void TView::PrepareToDraw() {}
void TView::DoMouseCommand(SPoint) {}
void TView::DoIdle() {}

void TView::DoSetupMenus()
{
    if (App && App->fLastCommand) {
        const TCommand &last = *App->fLastCommand;
        // A command still under the mouse has done nothing yet: there is nothing to undo.
        EnableCommand(cmdUndo, last.fCanUndo && !last.fTracking);
        SetCommandCaption(cmdUndo, last.fDoneIt ? "Undo" : "Redo");
    }
    if (fDocument)
        fDocument->DoSetupMenus();
}

void TView::DoMenuCommand(CommandNumber number)
{
    if (number == cmdUndo && IsDiagramDocument(fDocument)) {
        if (!App || !App->fLastCommand || !App->fLastCommand->fCanUndo || App->fLastCommand->fTracking)
            return;
        TCommand &last = *App->fLastCommand;
        if (last.fDoneIt)
            last.Undoit();
        else
            last.Redoit();
        last.fDoneIt = !last.fDoneIt;
        ForceRedraw();
        fDocument->BumpChangeCount();
        return;
    }
    if (fDocument)
        fDocument->DoMenuCommand(number);
}
