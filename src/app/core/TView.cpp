/*
 * Supplies the default behaviour of a view: drawing, mouse and idle hooks that do nothing, and
 * menu handling around the application's single last command. DoSetupMenus sets the Undo item's
 * state and caption from that command, and DoMenuCommand carries it out under matching conditions.
 */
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
    // With no last command the Undo item is left as it was.
    if (App && App->fLastCommand) {
        const TCommand &last = *App->fLastCommand;
        // A command still under the mouse has done nothing yet: there is nothing to undo. A
        // read-only diagram took no command of its own (a refused Paste leaves nothing to undo).
        const bool readOnlyDiagram = fDocument && fDocument->fReadOnly && IsDiagramDocument(fDocument);
        EnableCommand(cmdUndo, last.fCanUndo && !last.fTracking && !readOnlyDiagram);
        SetCommandCaption(cmdUndo, last.fDoneIt ? "Undo" : "Redo");
    }
    if (fDocument)
        fDocument->DoSetupMenus();
}

void TView::DoMenuCommand(CommandNumber number)
{
    if (number == cmdUndo && IsDiagramDocument(fDocument)) {
        if (!App || !App->fLastCommand || !App->fLastCommand->fCanUndo || App->fLastCommand->fTracking
            || fDocument->fReadOnly)
            return;
        TCommand &last = *App->fLastCommand;
        // fDoneIt says whether the command's effect is in place. Undoing clears it, so the next
        // cmdUndo redoes; both directions redraw and raise the document's change count.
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
