/*
 * Runs the properties command for task diagram shapes. Doit reads the shape into Old and New and
 * opens the dialog, which is handed the command; Accept writes New into the shape, and undo and
 * redo write Old or New through the same apply. Values that the shape settles itself while being
 * written, such as fitted widths or a new diagram's number, are read back into New so that redo
 * repeats the result and not the request.
 */
#include "objecttask/task/TTaskAttrCmd.h"

#include "objecttask/task/TaskShapeDialogs.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "objecttask/task/TTaskDoc.h"
#include "objecttask/task/TTaskView.h"
#include "runtime/messages/MsgB.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <QDialog>

#include <memory>

namespace {

std::int16_t width(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

// Each cast fills the fields of one class, so fields that do not fit the shape keep their
// defaults. Several casts can succeed for one shape.
TaskShapeValues readValues(const TDgmShape &shape)
{
    TaskShapeValues v;
    v.EntryName = shape.EntryName();
    v.DisplayName = shape.DisplayName();
    if (const auto *node = dynamic_cast<const TNode *>(&shape))
        v.Border = node->fBorder;
    if (const auto *node = dynamic_cast<const TExplodeNode *>(&shape)) {
        v.ExplosionKind = node->fExplosionType;
        // The child number counts only for a task explosion; for any other kind it reads as 0,
        // which apply takes as no child.
        v.ChildDiagram = node->fExplosionType == kTaskExplosion ? node->fChildDgm : 0;
    }
    if (const auto *processor = dynamic_cast<const TProcessor *>(&shape))
        v.UMLNode = processor->fUMLNode;
    if (const auto *resource = dynamic_cast<const TResource *>(&shape))
        v.ResourceStyle = resource->fResourceStyle;
    if (const auto *connection = dynamic_cast<const TTaskConnect *>(&shape)) {
        connection->GetNodeHeads(v.Head1, v.Head2);
        v.TimePeriod = connection->fTimePeriod;
        v.TimeUnits = connection->fTimeUnits;
        v.TerminationName = connection->TerminationName();
        v.NameWidth = width(connection->fDisplayNameRect);
        v.TerminationWidth = width(connection->fTerminationNameRect);
    }
    return v;
}

} // namespace

TTaskAttrCmd::TTaskAttrCmd(CommandNumber number, TTaskView &view)
    : TAttrCmd(number, &view), fTaskView(view), fTaskDoc(view.TaskDoc())
{}

bool TTaskAttrCmd::OwnsDialog(std::int16_t type)
{
    switch (type) {
    case kTaskType:
    case kISRType:
    case kDeviceType:
    case kProcessorType:
    case kResourceType:
    case kTaskConnectType:
        return true;
    default:
        return false;
    }
}

void TTaskAttrCmd::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fTaskDoc.ShapeApi());
    if (!StartOwnDialog())
        return;
    if (fShape->Typ != kDeviceType && fShape->Typ != kTaskConnectType)
        PresetNamespace();
    // Both start equal, so a value the dialog leaves alone is written back unchanged.
    Old = New = readValues(*fShape);
    StartSets(Old.EntryName, Old.DisplayName, true);
    RunOwnDialog([this] { return MakeTaskShapeDialog(*this); }, RunTaskDialog);
    if (!FinishDoit())
        fCanUndo = false;
}

// Connections are written at once, without the name check and rename scope of the other shapes.
// For those, a cancelled scope question returns false before anything is written.
bool TTaskAttrCmd::Accept()
{
    if (fShape->Typ == kTaskConnectType) {
        apply(New);
        // The fitted widths are what redo and undo give back.
        if (const auto *connection = dynamic_cast<const TTaskConnect *>(fShape)) {
            New.NameWidth = width(connection->fDisplayNameRect);
            New.TerminationWidth = width(connection->fTerminationNameRect);
        }
        Changed = true;
        return true;
    }
    // CheckNameAndScope takes no arguments, so the new names have to be in After before it is
    // called.
    After.EntryName = New.EntryName;
    After.DisplayName = New.DisplayName;
    const int scope = CheckNameAndScope();
    if (scope == kRenameCancelled)
        return false;
    apply(New);
    if (fShape->Typ == kProcessorType)
        if (const auto *processor = dynamic_cast<const TExplodeNode *>(fShape)) {
            // "New Diagram" has become a diagram number: redo gives back that diagram.
            New.ExplosionKind = processor->fExplosionType;
            New.ChildDiagram = processor->fChildDgm;
        }
    AcceptName(scope);
    return true;
}

void TTaskAttrCmd::apply(const TaskShapeValues &v)
{
    TDgmShape &shape = *fShape;
    if (auto *connection = dynamic_cast<TTaskConnect *>(&shape)) {
        connection->SetEntryName(v.EntryName);
        connection->SetTerminationName(v.TerminationName);
        connection->fTimePeriod = v.TimePeriod;
        connection->SetTimeUnits(v.TimeUnits);
        // A box narrower than a word would wrap the text letter by letter: the text takes its
        // own width then.
        const auto fit = [](std::int16_t kept) { return kept >= 20 ? kept : std::int16_t(1000); };
        connection->AdjustExtentForText(fit(v.NameWidth), fit(v.TerminationWidth));
        connection->CalcExtent();
        connection->SetNodeHeads(v.Head1, v.Head2);
        return;
    }
    shape.SetEntryName(v.EntryName);
    shape.SetDisplayName(v.DisplayName);
    // Although readValues takes the border from any TNode, it is written to devices and processors
    // only.
    if (auto *node = dynamic_cast<TNode *>(&shape); node && (shape.Typ == kDeviceType || shape.Typ == kProcessorType))
        node->fBorder = v.Border;
    if (auto *processor = dynamic_cast<TProcessor *>(&shape)) {
        processor->fUMLNode = v.UMLNode;
        // The kind follows from the child number, not from ExplosionKind. SetNodeExplosion runs
        // only on a difference: child 4 on a processor already exploding to 4 does nothing, while
        // 0 on it takes the explosion away.
        const std::int16_t kind = v.ChildDiagram != 0 ? std::int16_t(kTaskExplosion) : std::int16_t(0);
        if (kind != processor->fExplosionType || (kind != 0 && v.ChildDiagram != processor->fChildDgm))
            SetNodeExplosion(*this, kind, v.ChildDiagram);
    }
    if (auto *resource = dynamic_cast<TResource *>(&shape))
        resource->fResourceStyle = v.ResourceStyle;
    // The extent is worked out last, from the names and styles just set.
    shape.CalcExtent();
}

void TTaskAttrCmd::RememberConnectionStyle()
{
    if (const auto *connection = dynamic_cast<const TTaskConnect *>(fShape))
        RememberLineStyle(*connection);
}

bool TTaskAttrCmd::UsesOwnDialog() const
{
    return OwnsDialog(fShape->Typ);
}

// Without an accepted change there is nothing to restore, and a pending error holds undo and redo
// back.
bool TTaskAttrCmd::OwnValuesRestorable() const
{
    return Changed && LastError == 0;
}

void TTaskAttrCmd::WriteOwnValues(bool redo)
{
    apply(redo ? New : Old);
    RestoreIcon(redo);
}
