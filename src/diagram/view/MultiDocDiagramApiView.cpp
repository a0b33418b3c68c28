// The members of the document's diagram interface that work through its view (select all, print
// a diagram): they stand with the view, so that the document's own folder knows nothing of it.

#include "diagram/model/MultiDocDiagramApi.h"

#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "diagram/view/TMultiView.h"

namespace {

// The view of the document that draws and prints its diagrams, or null.
TMultiView *viewOf(TMultiDoc &document)
{
    if (auto *view = dynamic_cast<TMultiView *>(document.fView))
        return view;
    return dynamic_cast<TMultiView *>(document.fViewLink);
}

} // namespace

void MultiDocDiagramApi::SelectAll(TView &view)
{
    if (auto *diagramView = dynamic_cast<TMultiView *>(&view))
        diagramView->SelectAll();
}

void MultiDocDiagramApi::PrintItem(const PrintableItem &item, bool showDialog, MergedPrintJob *merged)
{
    if (item.isTable) {
        std::int16_t diagram = 0;
        std::int16_t table = 0;
        fDocument.FindDiagramOrTableByName(item.name, diagram, table);
        if (StateTableNames *tables = fDocument.StateTables(); tables && table > 0)
            tables->PrintStateTable(table, showDialog, merged);
        return;
    }
    TMultiView *view = viewOf(fDocument);
    if (!view)
        return;
    view->DoIdle();
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    fDocument.FindDiagramOrTableByName(item.name, diagram, table);
    if (diagram <= 0)
        return;
    fDocument.SetCurrentLevel(diagram);
    view->MergedJob = merged;
    view->PrintDiagram(showDialog, merged != nullptr);
    view->MergedJob = nullptr;
}
