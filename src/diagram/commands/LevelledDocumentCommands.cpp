#include "diagram/commands/LevelledDocumentCommands.h"

#include "diagram/model/DgmRec.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/lines/TLine.h"

namespace {

constexpr CommandNumber kSaveCommand = 30;
constexpr CommandNumber kSaveAsCommand = 32;

} // namespace

bool DoSaveCommand(TMultiDoc &document, CommandNumber number)
{
    if (number == kSaveCommand)
        document.Save1Click();
    else if (number == kSaveAsCommand)
        document.SaveAs1Click(true);
    else
        return false;
    document.StuffTitle();
    return true;
}

void ShowParentDiagram(TMultiDoc &document)
{
    const DgmRec *current = document.UsedDiagram(document.CurrentLevel);
    if (!current || !document.UsedDiagram(current->ParentDiagramID))
        return;
    if (document.fViewLink)
        document.fViewLink->DeselectAll();
    document.SetCurrentLevel(current->ParentDiagramID);
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

namespace {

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
    document.TMultiDoc::FinishLineDrawing();
    if (view) {
        view->LineInProgress = false;
        view->LineShape = nullptr;
    }
    document.UpdateSelectionState();
    TDgmShape *single = document.SingleSelected ? document.SelectedShape : nullptr;
    auto *connector = single && single->Typ == connectorType ? dynamic_cast<TLine *>(single) : nullptr;
    if (!connector)
        return;
    if (document.AttrPrompts && view && askProperties && !ConnectorPropertiesAsked(connector)) {
        NoteConnectorPropertiesAsked(connector);
        askProperties(*view);
    }
    if (connector->fCancelNewShape) {
        document.ClearSelectedShapes();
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
