/*
 * Edits the properties of data flow shapes as an undoable command. Doit reads the shape into Old
 * and New and shows its dialog; the dialog changes New and calls Accept, or AcceptControlBar for a
 * control bar. Both write to the shape through apply, and WriteOwnValues uses the same method to
 * go back to Old or forward to New. A value a dialog can edit therefore has to be read in
 * readValues and written in apply, or undo would not restore it.
 */
#include "structured/dfd/TDFDAttrCmd.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/LineGeometry.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/TMultiCmd.h"
#include "shapes/common/TCBar.h"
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

// The shared reader runs first and the branches add what belongs to one kind of shape. A control
// bar has no branch, so it gets the shared values only.
DFDShapeValues readValues(const TDgmShape &shape)
{
    DFDShapeValues v;
    ReadShapeDialogValues(shape, v);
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
        // A flow without a displayed text keeps the display name the shared reader found.
        v.DisplayName = flow->fDisplayedFlow.empty() ? v.DisplayName : flow->fDisplayedFlow;
        flow->GetNodeHeads(v.Head1, v.Head2); // as drawn: the left end's head first
        v.Rotate = flow->fRotate;
        v.DataFromDictionary = flow->fDataFromDictionary;
        v.FormatNamePerLine = flow->fFormatNamePerLine;
        v.FullDecomposition = flow->fFullDecomposition;
        v.LeftJustifyPerLine = flow->fLeftJustifyPerLine;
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
    return type == kProcessType || type == kStoreType || type == kExtEntityType || type == kFlowType
           || type == kCBarType;
}

void TDFDAttrCmd::Doit()
{
    // The scope object lives until Doit returns, so it also covers the dialog and the icon
    // rollback below.
    CurrentShapeDocumentScope shapesAsk(&fDFDDoc.ShapeApi());
    if (!StartOwnDialog())
        return;
    PresetNamespace();
    // Both copies start equal, so a field the dialog leaves alone is written back unchanged and
    // does not count as a difference in Accept or apply.
    Old = New = readValues(*fShape);
    StartSets(Old.EntryName, Old.DisplayName, false);
    // Measured before the dialog because apply lays the text out again; undo and redo then wrap
    // the name to the same width. It stays 0 for other shapes.
    if (const auto *flow = dynamic_cast<const TFlow *>(fShape))
        FlowBoxWidth = static_cast<std::int16_t>(flow->fTextRect.Right - flow->fTextRect.Left);
    RunOwnDialog([this] { return MakeDFDShapeDialog(*this); }, RunDFDDialog);

    // The Icon Manager changes the entity at once; a dialog cancelled afterwards takes it back.
    if (!Changed && (fShape->fIconNum != Old.IconNumber || fShape->fIsLargeIcon != Old.LargeIcon)) {
        fShape->fIconNum = Old.IconNumber;
        fShape->fIsLargeIcon = Old.LargeIcon;
        fShape->CalcExtent();
    }
    if (!FinishDoit())
        fCanUndo = false;
}

bool TDFDAttrCmd::Accept()
{
    // The names go into After before the name check. The shape is still untouched here, so a
    // cancelled scope question needs no rollback.
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    const int scope = CheckNameAndScope();
    if (scope == kRenameCancelled)
        return false;
    // Kept just before apply gives the shape the default colours of its new kind; undo puts this
    // colour back.
    if (New.DataControl != Old.DataControl)
        Old.Color = fShape->fColor;
    LastError = 0;
    apply(New, true);
    if (LastError != 0) {
        // The explosion could not be made (too deep, no room for another diagram): nothing of
        // the dialog stays.
        const MessageNumber refused = LastError;
        // applyExplosion records an external kind only while LastError is 0, so a standing error
        // would keep the rollback from restoring it. The error is put back afterwards for the
        // caller.
        LastError = 0;
        apply(Old, false);
        LastError = refused;
        return false;
    }
    // The dialog asks for a new child diagram with -1. Reading back the number it really got, say
    // 5, lets a later redo name that diagram instead of asking for another.
    if (const auto *node = dynamic_cast<const TExplodeNode *>(fShape)) {
        New.ExplosionType = node->fExplosionType;
        New.ChildDiagram = node->fChildDgm;
    }
    if (fShape->Typ == kFlowType) {
        // New flows start with the dictionary text switches last chosen.
        Options().LastDataFromDictionary = New.DataFromDictionary;
        Options().LastFormatNamePerLine = New.FormatNamePerLine;
        Options().LastFullDecomposition = New.FullDecomposition;
        Options().LastLeftJustifyPerLine = New.LeftJustifyPerLine;
    }
    // An unnamed flow may take its name from a store. New and After were filled earlier, so both
    // must follow, and the hidden name too, or redo would show it again.
    if (auto *flow = dynamic_cast<TFlow *>(fShape); flow && New.EntryName.empty()) {
        nameFromStore(*flow);
        New.EntryName = After.EntryName = flow->EntryName();
        New.VisibleName = flow->fVisibleName;
    }
    AcceptName(scope);
    return true;
}

// Sets Changed itself because it does not pass through AcceptName.
void TDFDAttrCmd::AcceptControlBar()
{
    apply(New, true);
    fDFDView.MoveShapeIntoView(*fShape);
    Changed = true;
}

void TDFDAttrCmd::nameFromStore(TFlow &flow)
{
    // A flow out of a store carries what the store holds; the name would only repeat it.
    const TDgmShape *first = fDFDDoc.ShapeByID(flow.fNode1ID);
    const TDgmShape *second = fDFDDoc.ShapeByID(flow.fNode2ID);
    const TDgmShape *store = nullptr;
    // The head at the far end decides: with the store at node 1, a head of 2 or 3 at node 2 means
    // the flow leaves the store. A head of 1 there gives no name.
    if (first && first->Typ == kStoreType && isArrow(flow.fNode2Head))
        store = first;
    // Tested last, so between two stores with arrows at both ends the second node's name wins.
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
    // Compares Old with New, not the shape with v, so the answer is the same for undo and redo.
    const bool kindChanged = Old.DataControl != New.DataControl;
    if (auto *process = dynamic_cast<TProcessShape *>(&shape)) {
        process->fDataControl = v.DataControl;
        process->fNumber = v.Number;
        applyExplosion(*process, v);
    } else if (auto *bar = dynamic_cast<TCBar *>(&shape)) {
        bar->SetFileName(v.FileName);
        bar->SetKey(v.Key);
        bar->SetFileType(v.FileType);
        // A new bar may grow to a text width of 1000; a later edit keeps the present width, so a
        // box from 40 to 160 stays 120 wide.
        const bool fresh = bar->fFirstTime;
        bar->AdjustExtentForText(fresh ? 1000 : static_cast<std::int16_t>(bar->fTextRect.Right - bar->fTextRect.Left));
        bar->CenterName();
    } else if (auto *store = dynamic_cast<TStore *>(&shape)) {
        store->fDataControl = v.DataControl;
        store->fBorderType = v.BorderType;
    } else if (auto *entity = dynamic_cast<TExtEntity *>(&shape)) {
        entity->fBorder = v.Border;
        entity->fIconNum = v.IconNumber;
        entity->fIsLargeIcon = v.LargeIcon;
    } else if (auto *flow = dynamic_cast<TFlow *>(&shape)) {
        flow->fDataControl = v.DataControl;
        flow->fVisibleName = v.VisibleName;
        // The values are in drawn order, as GetNodeHeads gave them, so they go back through its
        // counterpart and not straight into the node fields.
        flow->SetNodeHeads(v.Head1, v.Head2);
        flow->fRotate = static_cast<std::int8_t>(v.Rotate);
        flow->fDataFromDictionary = v.DataFromDictionary;
        flow->fFormatNamePerLine = v.FormatNamePerLine;
        flow->fFullDecomposition = v.FullDecomposition;
        flow->fLeftJustifyPerLine = v.LeftJustifyPerLine;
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

void TDFDAttrCmd::applyExplosion(TProcessShape &process, const DFDShapeValues &v)
{
    // An unchanged explosion is left alone, so editing only the name or key does not touch the
    // child diagram.
    if (v.ExplosionType != process.fExplosionType || v.ChildDiagram != process.fChildDgm) {
        SetNodeExplosion(*this, v.ExplosionType, v.ChildDiagram);
        // Another kind (another document's diagram, a description): the framework let go of a
        // child diagram; the kind is recorded here.
        if (v.ExplosionType != kDFDChildExplosion && v.ExplosionType != 0 && LastError == 0) {
            process.fExplosionType = v.ExplosionType;
            process.fChildDgm = 0;
        }
    }
    // Stands outside the test above, so it also runs when only the process's number was edited.
    // Values of 0 and -1 name no existing diagram and are skipped.
    if (process.fExplosionType == kDFDChildExplosion && process.fChildDgm > 0)
        fDFDDoc.GetDiagramNumberText(process.fChildDgm, process.fNumber);
    process.SetFileName(v.FileName);
    process.SetKey(v.Key);
    process.SetFileType(v.FileType);
}

bool TDFDAttrCmd::UsesOwnDialog() const
{
    return OwnsDialog(fShape->Typ);
}

void TDFDAttrCmd::WriteOwnValues(bool redo)
{
    apply(redo ? New : Old, redo);
}

void RegisterDFDPropertiesCommand()
{
    // One maker serves both commands; the number it passes on tells the command which of them it
    // was made for.
    const auto maker = [](TDFDView &view, CommandNumber number) -> std::unique_ptr<TCommand> {
        return std::make_unique<TDFDAttrCmd>(number, view);
    };
    RegisterDFDViewCommand(kPropertiesCommand, maker);
    RegisterDFDViewCommand(kCollapsePropertiesCommand, maker);
}
