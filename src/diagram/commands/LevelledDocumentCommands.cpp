/*
 * Carries out what the levelled document kinds share: saving, moving between parent and child
 * diagrams, smoothing connectors and ending a connector's drawing. The command function returns
 * true once it has taken a number, and false lets the document go on to its own handling.
 * Finishing a connector relies on a file-level note of the last connector asked about, which its
 * sketch and the end of line drawing share.
 */
#include "diagram/commands/LevelledDocumentCommands.h"

#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/lines/TLine.h"
#include "diagram/model/NewLineChanges.h"

bool DoSaveCommand(TMultiDoc &document, CommandNumber number)
{
    if (number == cmdSave)
        document.Save1Click();
    else if (number == cmdSaveAs)
        document.SaveAs1Click(true);
    else
        return false;
    // Reached only after one of the two saves, since any other number has already returned.
    document.StuffTitle();
    return true;
}

void EnableSaveCommands(TMultiDoc &document)
{
    // A read-only document holding changes keeps Save, which says why they cannot go to its file.
    EnableCommand(cmdSave, document.HasChanges() || (!document.fReadOnly && document.fFilename.empty()));
    EnableCommand(cmdSaveAs, true);
}

void ShowParentDiagram(TMultiDoc &document)
{
    // A diagram without a parent in use returns here, with selection and level untouched.
    const DgmRec *current = document.UsedDiagram(document.CurrentLevel);
    if (!current || !document.UsedDiagram(current->ParentDiagramID))
        return;
    // The selection is cleared while the old level is still current, before the view turns to the
    // parent's shapes.
    if (document.fViewLink)
        document.fViewLink->DeselectAll();
    document.SetCurrentLevel(current->ParentDiagramID);
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

bool DoLevelledDocumentCommand(TMultiDoc &document, CommandNumber number, ParentDiagramShown parent)
{
    if (DoSaveCommand(document, number))
        return true;
    if (number == kDescendCmd) {
        OpenSelectedChildDiagram(document);
        return true;
    }
    // With ByDocument the number falls through to false, which leaves Parent Diagram to the
    // caller.
    if (number == kParentDiagramCmd && parent == ParentDiagramShown::WithSelectionCleared) {
        ShowParentDiagram(document);
        return true;
    }
    return false;
}

void ToggleConnectorSmoothing(TMultiDoc &document, std::int16_t connectorType, TLine *(*asConnector)(TDgmShape *))
{
    // Flipped first, because the prototype and the connectors below copy the new value.
    document.Smoothing = !document.Smoothing;
    if (TLine *prototype = asConnector(ShapePrototype(connectorType)))
        prototype->fSmoothing = document.Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        if (TLine *connector = asConnector(shape)) {
            connector->fSmoothing = document.Smoothing;
            // With smoothing switched on, a connector of four points keeps its arrows and one of
            // two points has them remade; with it switched off, both are remade.
            if (!document.Smoothing || connector->Points().size() == 2)
                connector->CalcArrows(document.Smoothing);
        }
    }
}

namespace {

// Only compared, never dereferenced, so the shape need not still exist. Noting null clears it, as
// the test below never matches null.
const TDgmShape *askedConnector = nullptr;

} // namespace

void NoteConnectorPropertiesAsked(const TDgmShape *connector)
{
    askedConnector = connector;
}

bool ConnectorPropertiesAsked(const TDgmShape *connector)
{
    return connector && connector == askedConnector;
}

void FinishConnectorDrawing(TMultiDoc &document, TMultiView *view, std::int16_t connectorType,
                            const std::function<void(TMultiView &view)> &askProperties)
{
    CurrentShapeDocumentScope shapesAsk(&document.ShapeApi());
    // The qualified call runs TMultiDoc's own version, so a kind's override can call this function
    // without coming back to itself.
    document.TMultiDoc::FinishLineDrawing();
    if (view) {
        view->LineInProgress = false;
        view->LineShape = nullptr;
    }
    // Brings SingleSelected and SelectedShape up to date before they are read below.
    document.UpdateSelectionState();
    TDgmShape *single = document.SingleSelected ? document.SelectedShape : nullptr;
    auto *connector = single && single->Typ == connectorType ? dynamic_cast<TLine *>(single) : nullptr;
    if (!connector)
        return;
    if (document.AttrPrompts && view && askProperties && !ConnectorPropertiesAsked(connector)) {
        // Noted before asking, so a second finish that arrives while the prompt is open does not
        // ask again.
        NoteConnectorPropertiesAsked(connector);
        askProperties(*view);
    }
    if (connector->fCancelNewShape) {
        const TDgmShape *gone = connector;
        // The selection lets go of the connector before it is taken back, then its state is worked
        // out anew.
        document.ClearSelectedShapes();
        TakeBackCancelledNewLine(document, gone);
        document.UpdateSelectionState();
    } else {
        connector->CenterName();
        connector->CalcExtent();
        if (!document.Smoothing || connector->Points().size() == 2)
            connector->CalcArrows(document.Smoothing);
    }
    if (document.fViewLink)
        document.fViewLink->Redraw();
}
