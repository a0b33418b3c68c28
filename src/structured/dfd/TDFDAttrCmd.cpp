#include "structured/dfd/TDFDAttrCmd.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"
#include "structured/dfd/DFDShapeDialogs.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QDialog>

#include <memory>

namespace {

DFDShapeValues readValues(const TDgmShape &shape)
{
    DFDShapeValues v;
    v.EntryName = shape.EntryName();
    v.DisplayName = shape.DisplayName();
    v.Color = shape.fColor;
    if (const auto *process = dynamic_cast<const TProcessShape *>(&shape)) {
        v.DataControl = process->fDataControl;
        v.Number = process->fNumber;
    } else if (const auto *store = dynamic_cast<const TStore *>(&shape)) {
        v.DataControl = store->fDataControl;
        v.BorderType = store->fBorderType;
    } else if (const auto *entity = dynamic_cast<const TExtEntity *>(&shape)) {
        v.Border = entity->fBorder;
    } else if (const auto *flow = dynamic_cast<const TFlow *>(&shape)) {
        v.DataControl = flow->fDataControl;
        v.VisibleName = flow->fVisibleName;
        v.DisplayName = flow->fDisplayedFlow.empty() ? v.DisplayName : flow->fDisplayedFlow;
    }
    return v;
}

bool isArrow(std::int16_t head)
{
    return head == 2 || head == 3;
}

} // namespace

TDFDAttrCmd::TDFDAttrCmd(CommandNumber number, TDFDView &view)
    : TAttrCmd(number, &view), fDFDView(view), fDFDDoc(view.DFDDoc())
{}

bool TDFDAttrCmd::OwnsDialog(std::int16_t type)
{
    return type == kProcessType || type == kStoreType || type == kExtEntityType || type == kFlowType;
}

void TDFDAttrCmd::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fDFDDoc.ShapeApi());
    if (!fShape && fDFDDoc.SingleSelected)
        fShape = fDFDDoc.SelectedShape;
    if (!fShape || !OwnsDialog(fShape->Typ)) {
        TAttrCmd::Doit();
        return;
    }
    LastError = 0;
    Changed = false;
    PresetNamespace();
    Old = New = readValues(*fShape);
    Before.EntryName = After.EntryName = Old.EntryName;
    Before.DisplayName = After.DisplayName = Old.DisplayName;
    if (const auto *flow = dynamic_cast<const TFlow *>(fShape))
        FlowBoxWidth = static_cast<std::int16_t>(flow->fTextRect.Right - flow->fTextRect.Left);

    TAttrCmd *previous = CurrentAttrCmd;
    CurrentAttrCmd = this;
    std::unique_ptr<QDialog> dialog = MakeDFDShapeDialog(*this);
    if (dialog) {
        SetUpCreatedDialog(dialog.get());
        RunDFDDialog(*dialog);
    }
    CurrentAttrCmd = previous;

    if (fShape->fFirstTime && !Changed)
        fShape->fCancelNewShape = true;
    RedrawView();
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
    fDFDDoc.UpdateSelectionState();
    if (!Changed) {
        fCanUndo = false;
        return;
    }
    fDFDDoc.BumpChangeCount();
    if (fDFDDoc.fViewLink)
        fDFDDoc.fViewLink->ShowCurrentDiagramInContents();
}

bool TDFDAttrCmd::Accept()
{
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    const int scope = CheckNameAndScope();
    if (scope == kRenameCancelled)
        return false;
    if (New.DataControl != Old.DataControl)
        Old.Color = fShape->fColor;
    apply(New, true);
    if (auto *flow = dynamic_cast<TFlow *>(fShape); flow && New.EntryName.empty()) {
        nameFromStore(*flow);
        New.EntryName = After.EntryName = flow->EntryName();
        New.VisibleName = flow->fVisibleName;
    }
    Changed = true;
    SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        RenameSameNamedShapes();
    return true;
}

void TDFDAttrCmd::nameFromStore(TFlow &flow)
{
    // A flow out of a store carries what the store holds; the name would only repeat it.
    const TDgmShape *first = fDFDDoc.ShapeByID(flow.fNode1ID);
    const TDgmShape *second = fDFDDoc.ShapeByID(flow.fNode2ID);
    const TDgmShape *store = nullptr;
    if (first && first->Typ == kStoreType && isArrow(flow.fNode2Head))
        store = first;
    if (second && second->Typ == kStoreType && isArrow(flow.fNode1Head))
        store = second;
    if (!store)
        return;
    flow.SetEntryName(store->EntryName());
    flow.fVisibleName = false;
}

void TDFDAttrCmd::apply(const DFDShapeValues &v, bool redo)
{
    TDgmShape &shape = *fShape;
    shape.SetEntryName(v.EntryName);
    shape.SetDisplayName(v.DisplayName);
    const bool kindChanged = Old.DataControl != New.DataControl;
    if (auto *process = dynamic_cast<TProcessShape *>(&shape)) {
        process->fDataControl = v.DataControl;
        process->fNumber = v.Number;
    } else if (auto *store = dynamic_cast<TStore *>(&shape)) {
        store->fDataControl = v.DataControl;
        store->fBorderType = v.BorderType;
    } else if (auto *entity = dynamic_cast<TExtEntity *>(&shape)) {
        entity->fBorder = v.Border;
    } else if (auto *flow = dynamic_cast<TFlow *>(&shape)) {
        flow->fDataControl = v.DataControl;
        flow->fVisibleName = v.VisibleName;
        flow->fDisplayedFlow = v.DisplayName;
        flow->AdjustExtentForText(FlowBoxWidth > 0 ? FlowBoxWidth : 1000);
        flow->CalcExtent();
        flow->CenterName();
    }
    if (kindChanged) {
        if (redo)
            fDFDDoc.SetDefaultColors(shape);
        else
            shape.fColor = Old.Color;
    }
    shape.CalcExtent();
}

void TDFDAttrCmd::Undoit()
{
    if (!fShape || !OwnsDialog(fShape->Typ)) {
        TAttrCmd::Undoit();
        return;
    }
    if (!Changed)
        return;
    CurrentShapeDocumentScope shapesAsk(&fDFDDoc.ShapeApi());
    apply(Old, false);
    RedrawView();
    fDFDDoc.UpdateSelectionState();
}

void TDFDAttrCmd::Redoit()
{
    if (!fShape || !OwnsDialog(fShape->Typ)) {
        TAttrCmd::Redoit();
        return;
    }
    if (!Changed)
        return;
    CurrentShapeDocumentScope shapesAsk(&fDFDDoc.ShapeApi());
    apply(New, true);
    RedrawView();
    fDFDDoc.UpdateSelectionState();
}

void RegisterDFDPropertiesCommand()
{
    const auto maker = [](TDFDView &view, CommandNumber number) -> std::unique_ptr<TCommand> {
        return std::make_unique<TDFDAttrCmd>(number, view);
    };
    RegisterDFDViewCommand(kPropertiesCommand, maker);
    RegisterDFDViewCommand(kCollapsePropertiesCommand, maker);
}
