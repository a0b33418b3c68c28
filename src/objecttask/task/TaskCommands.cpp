/*
 * Runs the task editor's commands: drawing, cutting, copying, deleting and pasting shapes, two
 * settings dialogs, and bringing a parent diagram's connections down into the current one. Some
 * commands do their work in Doit, while drawing and the paste checks fill in hooks of shared base
 * commands. One size table serves both to size new nodes and to decide which shapes count as task
 * nodes when copying, prompting and naming ends. Cut and copy leave their shift in
 * LastTaskCopyOffset, which the next paste hands to the shared paste code.
 */
#include "objecttask/task/TaskCommands.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/ClipboardCopy.h"
#include "diagram/commands/CommandCoordinates.h"
#include "diagram/commands/CommandView.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/PasteSizeChecks.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "objecttask/task/TTaskAttrCmd.h"
#include "objecttask/task/TTaskDoc.h"
#include "objecttask/task/TTaskDocumentDefaults.h"
#include "objecttask/task/TTaskView.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <string>

SPoint LastTaskCopyOffset{0, 0};

namespace {

std::int16_t width(const SRect &r)
{
    return NarrowCoordinate(r.Right - r.Left);
}

// Each task node is made at the size the document's settings keep for it.
using R = TaskSettingsRec;
// Member pointers let one row serve any document's settings record. A type gets a row only if it
// is a task node, because IsTaskNodeType tests for a row; adding one also changes prompting and
// copying.
struct NewNodeSize {
    std::int16_t type;
    std::int16_t R::*height;
    std::int16_t R::*width;
};
constexpr NewNodeSize kNewNodeSizes[] = {
    {kPageShapeType, &R::SubdiagramHeight, &R::SubdiagramWidth}, {kTaskType, &R::TaskHeight, &R::TaskWidth},
    {kSimpleModuleType, &R::ModuleHeight, &R::ModuleWidth},      {kDeviceType, &R::DeviceHeight, &R::DeviceWidth},
    {kProcessorType, &R::ProcessorHeight, &R::ProcessorWidth},   {kISRType, &R::ISRSize, &R::ISRSize},
    {kResourceType, &R::ResourceHeight, &R::ResourceWidth},
};

// Serves as lookup and membership test alike: null means the type has no size in the settings. The
// result points into a constant table, so it stays valid.
const NewNodeSize *newNodeSize(std::int16_t type)
{
    for (const NewNodeSize &size : kNewNodeSizes)
        if (size.type == type)
            return &size;
    return nullptr;
}

bool promptsOnCreation(std::int16_t type)
{
    return type == kUserSymbolType || type == kPathType || IsTaskNodeType(type);
}

// Detaches the ends of a copied connection whose shapes stay behind; in an internal transfer the
// shape left behind names the end.
void detachUncopiedEnds(TMultiDoc &doc, TTaskConnect &connection, bool transfer)
{
    // The copy's ends still hold the source document's shape numbers, so the selection is asked of
    // that document. Walking pointers to both fields lets the loop clear them in place.
    bool changed = false;
    for (std::int16_t *end : {&connection.fNode1ID, &connection.fNode2ID}) {
        if (*end == 0 || IsShapeSelected(doc, *end))
            continue;
        // The name has to be fetched before the end is set to 0, as the number is the only way
        // back to the shape. If both ends stay behind, the second end's name is set last.
        if (transfer)
            if (const TDgmShape *left = doc.ShapeByID(*end))
                connection.SetTerminationName(left->EntryName());
        *end = 0;
        changed = true;
    }
    // A connection whose ends were both copied, or were free already, keeps its geometry
    // untouched.
    if (!changed)
        return;
    connection.PosTermination();
    // The name keeps its present width where it has one: Left 40 and Right 100 give 60, while an
    // empty rectangle gives 1000. The termination text is always offered 1000.
    if (transfer)
        connection.AdjustExtentForText(width(connection.fDisplayNameRect) > 0 ? width(connection.fDisplayNameRect)
                                                                              : std::int16_t(1000),
                                       1000);
    connection.CalcExtent();
}

} // namespace

bool IsTaskNodeType(std::int16_t type)
{
    return newNodeSize(type) != nullptr;
}

// The base ------------------------------------------------------------------------------------------

TTaskCommand::TTaskCommand(CommandNumber number, TTaskView &view)
    : TMultiCmd(number, &view), fTaskView(view), fTaskDoc(view.TaskDoc())
{}

// Sketch ----------------------------------------------------------------------------------------------

TTaskSketch::TTaskSketch(TTaskView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kTaskConnectType, kPageShapeType, kTaskExplosion), fTaskView(view),
      fTaskDoc(static_cast<TTaskDoc &>(*fMultiDoc))
{}

// Captions and task nodes ignore the mouse points, so dragging does not change their size; other
// types go to the shared tracking. SetExtentRect takes height before width, and both are passed as
// halves. A stored size below 1 is replaced by the default through UsableTaskSize.
void TTaskSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    if (shape.Typ == kCaptionType) {
        shape.SetExtentRect(100, 100);
        return;
    }
    if (const NewNodeSize *size = newNodeSize(shape.Typ)) {
        const TaskSettingsRec &rec = fTaskDoc.Rec;
        shape.SetExtentRect(HalfSize(UsableTaskSize(rec, size->height)), HalfSize(UsableTaskSize(rec, size->width)));
        return;
    }
    setSharedExtent(phase, anchor, point);
}

// The properties command receives the view and not the new shape, so the selection state is
// brought up to date first. RememberConnectionStyle comes after Doit so that it follows the
// dialog. The command is local and ends with this call.
void TTaskSketch::promptForProperties()
{
    if (!fShape || !fTaskView.PromptForAttributes())
        return;
    fTaskDoc.UpdateSelectionState();
    TTaskAttrCmd properties(kPropertiesCommand, fTaskView);
    properties.Doit();
    properties.RememberConnectionStyle();
}

bool TTaskSketch::promptsOnCreation(std::int16_t type) const
{
    // The leading :: picks the free function of the same name; without it the method would call
    // itself without end.
    return ::promptsOnCreation(type);
}

std::int16_t TTaskSketch::nextNodeNumber()
{
    return fTaskDoc.NextPageNumber();
}

// Cut, copy and delete -------------------------------------------------------------------------------

TTaskCutCopyCmd::TTaskCutCopyCmd(CommandNumber number, TTaskView &view)
    : TReplaceCmd(number, &view), fTaskView(view), fTaskDoc(view.TaskDoc())
{}

// Any number other than kCopyCmd follows the cut path, which matters when another command number
// is used for an internal transfer. fInternalTransfer must be set before this runs, because the
// callback below reads it.
void TTaskCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fTaskView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    std::unique_ptr<TTaskDoc> clip = TTaskDoc::MakeClipboardCopy(fTaskDoc);
    // The plain pointer is taken before clip is moved away, since the callback still needs the
    // clipboard document to receive images.
    TTaskDoc *clipDoc = clip.get();
    std::unique_ptr<TTaskView> clipView = clipDoc->MakeView();
    LastTaskCopyOffset =
        CopySelectionToClipboard(fTaskDoc, fTaskView, std::move(clip), std::move(clipView), "MTSK",
                                 [this, clipDoc](const TDgmShape &source, TDgmShape &copyOf) {
                                     // Task nodes are tested first because they need both their
                                     // line list trimmed and their image copied. Symbols and
                                     // pictures need the image alone, and connections need their
                                     // ends checked against the source selection.
                                     if (IsTaskNodeType(copyOf.Typ)) {
                                         if (auto *node = dynamic_cast<TNode *>(&copyOf))
                                             KeepCopiedLines(fTaskDoc, *node);
                                         CopyShapeImage(source, *clipDoc);
                                     } else if (copyOf.Typ == kUserSymbolType || copyOf.Typ == kPictType) {
                                         CopyShapeImage(source, *clipDoc);
                                     } else if (auto *connection = dynamic_cast<TTaskConnect *>(&copyOf)) {
                                         detachUncopiedEnds(fTaskDoc, *connection, fInternalTransfer);
                                     }
                                 });
    // This step follows the filling of the clipboard and runs for copies too. Only a cut goes on
    // to redraw and to count a document change.
    BeginReplace();
    if (!copy) {
        RedrawView();
        fTaskDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TTaskClearCmd::TTaskClearCmd(TTaskView &view) : TDgmClearCmd(view), fTaskView(view) {}

// Paste -------------------------------------------------------------------------------------------------

TTaskPasteCmd::TTaskPasteCmd(TTaskView &view, bool internalTransfer)
    : TDgmPasteCmd(&view, !internalTransfer), fTaskView(view), fTaskDoc(view.TaskDoc())
{
    // Combined with the base's value so that a transfer already marked internal there is not
    // turned back into an ordinary paste.
    fInternalTransfer = fInternalTransfer || internalTransfer;
    fPastedSubdiagramExplosion = kTaskExplosion;
}

// Nothing here clears LastError, so a value left from before also refuses the paste. Internal
// transfers skip all comparisons and answer from that value alone.
bool TTaskPasteCmd::CheckPasteCompatible(TMultiDoc &clipboardDocument)
{
    auto *clip = dynamic_cast<TTaskDoc *>(&clipboardDocument);
    if (!clip || fInternalTransfer)
        return LastError == 0;
    const TaskSettingsRec &c = clip->Rec;
    const TaskSettingsRec &d = fTaskDoc.Rec;
    // The first difference in this chain wins. If the clipboard confines objects and the document
    // does not, the answer is 205 and neither smoothing nor sizes are compared. Sizes are reached
    // only when both documents confine objects.
    if (clip->ConfineObjects != fTaskDoc.ConfineObjects) {
        LastError = 205;
    } else if (clip->Smoothing != fTaskDoc.Smoothing) {
        LastError = 112;
    } else if (clip->ConfineObjects) {
        using R = TaskSettingsRec;
        static constexpr PasteSizeCheck<R> kChecks[] = {
            {&R::TaskHeight, 428}, {&R::TaskWidth, 429},        {&R::ModuleHeight, 28},
            {&R::ModuleWidth, 27}, {&R::SubdiagramHeight, 155}, {&R::SubdiagramWidth, 156},
        };
        if (const MessageNumber mismatch = SizeMismatchMessage(c, d, kChecks))
            LastError = mismatch;
    }
    // Asked last and only without an earlier error, so the size message does not overwrite a more
    // specific one.
    if (LastError == 0 && TooManyObjects(clipboardDocument))
        LastError = 36;
    return LastError == 0;
}

void TTaskPasteCmd::Doit()
{
    PasteKindDocument("MTSK", LastTaskCopyOffset, false, [this](TDgmShape &shape) {
        FixUpPastedSubdiagram(shape, {kPageShapeType, kProcessorType});
    });
}

// Document Defaults, Customize Verify Reports -------------------------------------------------------------

TTaskDefaults::TTaskDefaults(TTaskView &view) : TTaskCommand(kDocumentDefaultsCmd, view)
{
    fCanUndo = false;
}

// The form is filled from the document by Init before it is shown. Its values are applied by
// OKBtnClick only when the dialog returns 1; with any other result that step is skipped. The form
// belongs to this method, which deletes it either way.
void TTaskDefaults::Doit()
{
    TTaskDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, fTaskDoc.fMainForm);
    dialog->Init(fTaskDoc, *this);
    if (RunTaskDialog(*dialog) == 1)
        dialog->OKBtnClick();
    delete dialog;
}

TTaskErrDlog::TTaskErrDlog(TTaskView &view) : TTaskCommand(kCustomizeReportsCmd, view)
{
    fCanUndo = false;
}

void TTaskErrDlog::Doit()
{
    RunTaskCustomizeVerifyReports(fTaskDoc);
}

// Parent Attachments ------------------------------------------------------------------------------------

TTaskConnectsFromParent::TTaskConnectsFromParent(TTaskView &view) : TTaskCommand(kParentAttachmentsCommand, view)
{
    fCanUndo = false;
}

// Looks in the parent diagram for the box whose child is the current diagram, then copies that
// box's connections here. A diagram without a usable parent is only redrawn, with no change
// counted.
void TTaskConnectsFromParent::Doit()
{
    TTaskDoc &doc = fTaskDoc;
    const std::int16_t childLevel = doc.CurrentLevel;
    const DgmRec *child = doc.UsedDiagram(childLevel);
    if (!child || !doc.UsedDiagram(child->ParentDiagramID)) {
        RedrawView();
        return;
    }
    TExplodeNode *subdiagram = nullptr;
    // The search does not stop at a match, so if several boxes name this diagram as their child,
    // the last one is used.
    if (const DgmRec *parent = doc.UsedDiagram(child->ParentDiagramID); parent && parent->ShapeList)
        for (const std::unique_ptr<TDgmShape> &shape : parent->ShapeList->Shapes())
            if (auto *node = dynamic_cast<TExplodeNode *>(shape.get());
                node && shape->Typ == kPageShapeType && node->fChildDgm == childLevel)
                subdiagram = node;
    if (subdiagram) {
        // The line numbers are gathered before any copy is made, so adding shapes cannot disturb
        // the walk through the box's list.
        std::vector<std::int16_t> lines;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, subdiagram->fLinelst, id))
            lines.push_back(id);
        // Rows fall at 20, 70, 120 and so on. The step is taken even for an entry that is no task
        // connection, which leaves its row empty.
        int y = 20;
        for (std::int16_t lineID : lines) {
            if (TDgmShape *line = doc.ShapeByID(lineID); line && line->Typ == kTaskConnectType)
                CopyParentConnection(*line, subdiagram->fIdentifier, NarrowCoordinate(y));
            y += 50;
        }
        doc.BumpChangeCount();
    }
    RedrawView();
}

// Clones the parent's connection, then replaces its course, ends and text position while leaving
// the original as it was. The line must be a TTaskConnect; otherwise nothing is added.
void TTaskConnectsFromParent::CopyParentConnection(TDgmShape &line, std::int16_t subdiagramID, std::int16_t y)
{
    TTaskDoc &doc = fTaskDoc;
    auto *parent = dynamic_cast<TTaskConnect *>(&line);
    if (!parent)
        return;
    std::unique_ptr<TDgmShape> made = line.CloneShape();
    auto *copy = dynamic_cast<TTaskConnect *>(made.get());
    if (!copy)
        return;
    // The clone joins the document before it is adjusted, and copy keeps pointing at it from here
    // on. A refused addition ends the work.
    if (!doc.AddShapeToDiagram(made, true))
        return;
    copy->fPointlst = NewPointlstPair(SPoint{100, y}, SPoint{280, y});
    copy->fMyLevel = doc.CurrentLevel;
    // The cloned ends name shapes of the parent diagram, so they are cleared to leave the line
    // free here. The loop below therefore reads the ends from parent, not from copy.
    copy->fNode1ID = 0;
    copy->fNode2ID = 0;
    for (std::int16_t end : {parent->fNode1ID, parent->fNode2ID}) {
        if (end == 0 || end == subdiagramID)
            continue;
        if (const TDgmShape *other = doc.ShapeByID(end); other && IsTaskNodeType(other->Typ))
            copy->SetTerminationName(other->EntryName());
    }
    copy->AdjustExtentForText(width(copy->fDisplayNameRect), 200);
    // Read after the text has been fitted, because fitting may change the rectangle that is about
    // to be centred.
    const SRect t = copy->fDisplayNameRect;
    // Centres the name on x 190, the middle of 100 to 280, and 5 less than y. With y 20, a name at
    // 0 to 60 by 0 to 20 gets dx 160 and dy 5, landing at 160 to 220 by 5 to 25.
    const int dx = 190 - (t.Left + (t.Right - t.Left) / 2);
    const int dy = (y - 5) - (t.Top + (t.Bottom - t.Top) / 2);
    copy->fDisplayNameRect.Left = NarrowCoordinate(t.Left + dx);
    copy->fDisplayNameRect.Right = NarrowCoordinate(t.Right + dx);
    copy->fDisplayNameRect.Top = NarrowCoordinate(t.Top + dy);
    copy->fDisplayNameRect.Bottom = NarrowCoordinate(t.Bottom + dy);
    // The heads are switched when the box was the parent line's first end, so the copy's direction
    // depends on which end met the box.
    if (parent->fNode1ID == subdiagramID)
        copy->SwitchNodeHeads();
    copy->fPos = SPoint{190, y};
    copy->fIsSelected = copy->fWasSelected = false;
    if (!doc.Smoothing || copy->CountPoints() == 2)
        copy->CalcArrows(doc.Smoothing);
    copy->DropSmoothPoints();
    // The termination is placed and the extent computed last, once points, heads and name
    // rectangle are final.
    copy->PosTermination();
    copy->CalcExtent();
}
