/*
 * Moves the selected shapes to one end of the current diagram's drawing order, then redraws and
 * counts a change.
 */
#include "diagram/commands/TFrontBack.h"

#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"

TFrontBack::TFrontBack(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TFrontBack::TFrontBack(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

void TFrontBack::Doit()
{
    if (!fMultiDoc)
        return;
    // The last argument picks the end: true for the front, false for any other command number.
    if (TDgmShapeList *list = fMultiDoc->CurrentShapeList())
        list->GatherPicked([](const TDgmShape &shape) { return shape.fIsSelected; },
                           fCommandNumber == kBringToFrontCommand);
    RedrawView();
    fMultiDoc->BumpChangeCount();
}
