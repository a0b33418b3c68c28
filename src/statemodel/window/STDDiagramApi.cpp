// The state model's diagram interface answers with its windows (the table window, their
// arrangement), so its members stand with the window; the document that holds it declares it.

#include "statemodel/document/STDDiagramApi.h"

#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDForm.h"

#include <QWidget>

STDDiagramApi::STDDiagramApi(TSTDDoc &document) : MultiDocDiagramApi(document), fStateDoc(document) {}

QWidget *STDDiagramApi::StateTableWindow()
{
    return dynamic_cast<QWidget *>(fStateDoc.fTableWindow);
}

void STDDiagramApi::ArrangeStateModelWindows()
{
    if (auto *form = dynamic_cast<TSTDForm *>(fStateDoc.fMainForm))
        form->ArrangeStateModelWindows();
}

void STDDiagramApi::SelectStateTable(std::int16_t table)
{
    if (fStateDoc.StateTableUsed(table))
        fStateDoc.SelectStateTable(table);
}
