/*
 * Carries out the state diagram's editing commands: placing shapes, cutting and copying, pasting,
 * and bringing a parent diagram's lines down into its child. Sketching keeps its shape between
 * Undo and Redo, together with the child diagram link chosen for a box. Cut and Copy build a
 * second document for the clipboard and leave the offset they get back in a global, from which
 * Paste takes it. Commands that change the diagram here raise the document's change count near
 * their end, after the shapes are in place.
 */
#include "statemodel/window/STDCommands.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "diagram/commands/ClipboardCopy.h"
#include "diagram/commands/CommandView.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <string>

// Starts as no offset. A cut or copy that gives up early leaves the previous value, since the
// assignment comes after its checks.
SPoint LastStateCopyOffset{0, 0};

namespace {

// Gives at least 1: sizes below 2 count as 2, and odd sizes round down, so 45 gives 22.
std::int16_t half(std::int16_t size)
{
    return static_cast<std::int16_t>(std::max<int>(size, 2) / 2);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would turn it negative.
std::int16_t narrow(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

std::int16_t width(const SRect &r)
{
    return narrow(r.Right - r.Left);
}

// Each edge is clamped by itself, so a rectangle pushed past the coordinate range is squeezed
// against the limit.
SRect moved(SRect r, int dx, int dy)
{
    return {narrow(r.Left + dx), narrow(r.Top + dy), narrow(r.Right + dx), narrow(r.Bottom + dy)};
}

// The shapes whose properties are asked for as they are placed.
bool promptsOnPlacing(std::int16_t type)
{
    return type == kStateType || type == kPageShapeType || type == kPathType || type == kUserSymbolType;
}

bool isStateNode(std::int16_t type)
{
    return type == kStateType || type == kPageShapeType;
}

} // namespace

// Detaches the ends of a copied line whose shapes stay behind; with `nameEnds` the shape left
// behind names the end.
void DetachUncopiedTransitionEnds(TMultiDoc &doc, TLineWithTermination &line, bool nameEnds)
{
    bool changed = false;
    // The line is the copy, but its ends still hold the source document's IDs, so selection and
    // names are looked up in `doc`. Pointers let the loop clear the fields themselves.
    for (std::int16_t *end : {&line.fNode1ID, &line.fNode2ID}) {
        if (*end == 0 || IsShapeSelected(doc, *end))
            continue;
        // The name must be read before the ID is cleared, because the lookup needs the ID. Names
        // are cut to 200 bytes.
        if (nameEnds)
            if (const TDgmShape *left = doc.ShapeByID(*end))
                line.SetTerminationName(left->EntryName().substr(0, 200));
        *end = 0;
        changed = true;
    }
    if (!changed)
        return;
    // A new name can need a different text extent, so this comes before the termination is placed
    // and the whole extent is worked out.
    if (auto *transition = dynamic_cast<TTransition *>(&line); transition && nameEnds)
        transition->AdjustExtentForText(width(transition->fDisplayNameRect), 1000);
    line.PosTermination();
    line.CalcExtent();
}

// The base ------------------------------------------------------------------------------------------

TSTDCommand::TSTDCommand(CommandNumber number, TSTDView &view)
    : TMultiCmd(number, &view), fStateView(view), fStateDoc(view.StateDoc())
{}

// Sketch ----------------------------------------------------------------------------------------------

TSTDSketch::TSTDSketch(TSTDView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kTransitionType), fStateView(view),
      fStateDoc(static_cast<TSTDDoc &>(*fMultiDoc))
{
    fStateDoc.fPromptedNewShape = 0;
}

// States and subdiagram boxes ignore the drag distance: their extent is half the height, then half
// the width, set in the document. A StateWidth of 100 passes 50.
void TSTDSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    const StateModelRec &rec = fStateDoc.Rec;
    switch (shape.Typ) {
    case kPageShapeType:
        shape.SetExtentRect(half(rec.SubdiagramHeight), half(rec.SubdiagramWidth));
        break;
    case kStateType:
        shape.SetExtentRect(half(rec.StateHeight), half(rec.StateWidth));
        break;
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

bool TSTDSketch::endsAtRelease(const TLine &line, SPoint point)
{
    // A drag from one node to another makes the transition between them at once, as a click on
    // each does; a press without a drag (or a drag back onto its own node) goes on point by point.
    TDgmShape *node = nullptr;
    // `node` is read last because it is null until a node is found under the point. A line begun
    // on node 5 ends when released on node 9, but not on node 5 or on empty ground.
    return fStateView.LineInProgress && FindNodeAtPoint(*this, point, node) && node->fIdentifier != line.fNode1ID;
}

void TSTDSketch::Doit()
{
    // Stays in force until the method returns, so the property dialogs below run under it too.
    CurrentShapeDocumentScope shapesAsk(&fStateDoc.ShapeApi());
    if (!fShape)
        return;
    // Kept in a local because `fShape` is tested again after the shape is added and after the
    // dialogs, while the type is still needed.
    const std::int16_t type = fShape->Typ;
    if (isLine()) {
        fShape->CalcExtent();
    } else if (type == kPageShapeType && fStateDoc.AutoNumbering) {
        if (auto *page = dynamic_cast<TExplodeNode *>(fShape))
            page->fNumber = fStateDoc.NextPageNumber();
    } else if (type == kStateType && fStateDoc.Method == kCausalLoopMethod) {
        if (auto *state = dynamic_cast<TState *>(fShape))
            state->fStateType = 21;
    }
    if (type != kTransitionType)
        fStateView.MoveShapeIntoView(*fShape);
    // Only the press that brings a new shape adds it; later presses extend the same line, which
    // just needs redrawing.
    if (ContinuesLine)
        RedrawView();
    else
        addNewShape();

    // A new state, subdiagram box, path or symbol asks for its properties at once when the
    // document prompts for them (captions and closed shapes ask where the view makes them); a box
    // keeps the explosion its dialog chose for Redo.
    if (fShape && !fCancelled && !ContinuesLine && promptsOnPlacing(type)) {
        PromptForNewShapeProperties(fStateView, *fShape);
        // Tested again because the dialog has run in between. The choice is copied into the
        // command since Undo clears a state diagram link on the box itself.
        if (fShape && type == kPageShapeType)
            if (auto *page = dynamic_cast<TExplodeNode *>(fShape)) {
                KeptExplosionKind = page->fExplosionType;
                KeptExplosionTarget = page->fChildDgm;
            }
    }
    // Reached once the transition has its last point, when neither the view nor the line is still
    // drawing. The casts to TLine rest on the type test. A PERT line gets its head here and asks
    // for nothing.
    if (fShape && !fCancelled && type == kTransitionType && !fStateView.LineInProgress
        && !static_cast<TLine *>(fShape)->fLineDrawing) {
        auto *line = static_cast<TLine *>(fShape);
        if (fStateDoc.Method == kPertChartMethod)
            line->fNode2Head = 2;
        else
            PromptForNewShapeProperties(fStateView, *fShape);
        fShape->CenterName();
        fShape->CalcExtent();
        // With smoothing on, a line of three or more points is passed over here; a two-point line
        // has its arrows worked out either way.
        if (!fStateDoc.Smoothing || line->CountPoints() == 2)
            fShape->CalcArrows(fStateDoc.Smoothing);
        RedrawView();
    }
    fStateDoc.UpdateSelectionState();
    if (fShape && !fCancelled) {
        // The shape went in before its dialog ran, so a refusal has to take it out again and
        // refresh the selection a second time. The change count then stays as it was.
        if (fShape->fCancelNewShape) {
            DropNewShape();
            fStateDoc.UpdateSelectionState();
            RedrawView();
        } else {
            fStateDoc.BumpChangeCount();
        }
    }
    fStateView.SetHighlight(hlOff, hlOn);
}

void TSTDSketch::Undoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    // The link is cleared while the box is still in the document; other kinds of explosion are
    // left on the box.
    if (auto *page = dynamic_cast<TExplodeNode *>(fShape);
        page && fShape->Typ == kPageShapeType && page->fExplosionType == kSTDExplosion)
        SetNodeExplosion(*this, 0, 0);
    fStateView.DeselectAll();
    // The removed shape goes back to `fNewShape`, which keeps it alive until Redo adds it again.
    fNewShape = RemoveShapeAndRedraw();
    fStateDoc.UpdateSelectionState();
}

void TSTDSketch::Redoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    // Undo took the box's child diagram link; the one its dialog chose comes back with it.
    if (fShape->Typ == kPageShapeType && fStateView.PromptForAttributes() && KeptExplosionKind != 0)
        SetNodeExplosion(*this, KeptExplosionKind, KeptExplosionTarget);
    fStateView.DeselectAll();
    addNewShape();
    fStateDoc.UpdateSelectionState();
}

// Cut, copy and delete -------------------------------------------------------------------------------

TSTDCutCopyCmd::TSTDCutCopyCmd(CommandNumber number, TSTDView &view)
    : TReplaceCmd(number, &view), fStateView(view), fStateDoc(view.StateDoc())
{}

// Any command number other than kCopyCmd is handled as a cut, which covers the internal transfers
// as well.
void TSTDCutCopyCmd::Doit()
{
    const bool copy = fCommandNumber == kCopyCmd;
    fStateView.SaveSelectionState(!copy);
    if (!App) {
        fCancelled = true;
        return;
    }
    DocumentMaker maker = DocumentKindMaker(kStateModelShapeClipboardKind);
    std::unique_ptr<TDocument> madeDocument = maker ? maker(&fStateDoc, kStateModelShapeClipboardKind) : nullptr;
    // For a moment two owners hold the same object, so the release below must come before either
    // is destroyed. If the cast fails, `madeDocument` alone owns the object and frees it on
    // return.
    std::unique_ptr<TSTDDoc> made(dynamic_cast<TSTDDoc *>(madeDocument.get()));
    if (!made) {
        fCancelled = true;
        return;
    }
    madeDocument.release();
    // A plain pointer is kept because `made` is moved away below, while the callback still has to
    // reach the clipboard document.
    TSTDDoc *clip = made.get();
    clip->itsFileType = "MSTD";
    clip->fDocInfo.WindowsStdTextFont = fStateDoc.fDocInfo.WindowsStdTextFont.substr(0, 31);
    clip->fDocInfo.WindowsStdTextSize = fStateDoc.fDocInfo.WindowsStdTextSize;
    auto clipView = std::make_unique<TSTDView>(clip);
    LastStateCopyOffset =
        CopySelectionToClipboard(fStateDoc, fStateView, std::move(made), std::move(clipView), "MSTD",
                                 [this, clip](const TDgmShape &source, TDgmShape &copyOf) {
                                     // Works on the copies, with the selection read from the
                                     // source document. A state has its lines trimmed and its
                                     // image copied; a subdiagram box only has its lines trimmed.
                                     if (isStateNode(copyOf.Typ)) {
                                         if (auto *node = dynamic_cast<TNode *>(&copyOf))
                                             KeepCopiedLines(fStateDoc, *node);
                                         if (copyOf.Typ == kStateType)
                                             CopyShapeImage(source, *clip);
                                     } else if (copyOf.Typ == kUserSymbolType || copyOf.Typ == kPictType) {
                                         CopyShapeImage(source, *clip);
                                     } else if (copyOf.Typ == kTransitionType) {
                                         if (auto *line = dynamic_cast<TLineWithTermination *>(&copyOf))
                                             DetachUncopiedTransitionEnds(fStateDoc, *line, fNameDanglingEnds);
                                     }
                                 });
    BeginReplace();
    // Copying leaves the document as it was, so only a cut redraws and counts a change. The
    // reference check below runs for both.
    if (!copy) {
        RedrawView();
        fStateDoc.BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}

TSTDClearCmd::TSTDClearCmd(TSTDView &view) : TDgmClearCmd(view), fStateView(view) {}

// Paste -------------------------------------------------------------------------------------------------

TSTDPasteCmd::TSTDPasteCmd(TSTDView &view, bool internalTransfer)
    : TDgmPasteCmd(&view, !internalTransfer), fStateView(view), fStateDoc(view.StateDoc())
{
    // The argument can switch the flag on but not off, so a value already set by the base class
    // survives.
    fInternalTransfer = fInternalTransfer || internalTransfer;
    fPastedSubdiagramExplosion = kSTDExplosion;
}

void TSTDPasteCmd::Doit()
{
    PasteKindDocument("MSTD", LastStateCopyOffset, false,
                      [this](TDgmShape &shape) { FixUpPastedSubdiagram(shape, {kPageShapeType}); });
}

// Parent Attachments ------------------------------------------------------------------------------------

TTransitionsFromParent::TTransitionsFromParent(TSTDView &view) : TSTDCommand(kParentAttachmentsCommand, view)
{
    fCanUndo = false;
}

void TTransitionsFromParent::Doit()
{
    TSTDDoc &doc = fStateDoc;
    const std::int16_t childLevel = doc.CurrentLevel;
    const DgmRec *child = doc.UsedDiagram(childLevel);
    if (!child || !doc.UsedDiagram(child->ParentDiagramID)) {
        RedrawView();
        return;
    }
    TExplodeNode *box = nullptr;
    // The search doesn't stop at a match: if several boxes open this diagram, the last one in the
    // list is used.
    if (const DgmRec *parent = doc.UsedDiagram(child->ParentDiagramID); parent && parent->ShapeList)
        for (const std::unique_ptr<TDgmShape> &shape : parent->ShapeList->Shapes())
            if (auto *node = dynamic_cast<TExplodeNode *>(shape.get());
                node && shape->Typ == kPageShapeType && node->fChildDgm == childLevel)
                box = node;
    if (!box) {
        RedrawView();
        return;
    }
    // The IDs are gathered first, so the walk over the box's list is finished before the loop
    // below adds shapes to the document.
    std::vector<std::int16_t> lines;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, box->fLinelst, id))
        lines.push_back(id);
    int y = 20;
    for (std::int16_t lineID : lines) {
        auto *parentLine = dynamic_cast<TTransition *>(doc.ShapeByID(lineID));
        if (!parentLine)
            continue;
        // The copy starts with the parent line's names and style; only its geometry, ends and
        // termination are redone below. `copy` remains the way to reach it after `made` is handed
        // over.
        std::unique_ptr<TDgmShape> made = parentLine->CloneShape();
        auto *copy = dynamic_cast<TTransition *>(made.get());
        if (!copy || !doc.AddShapeToDiagram(made, true))
            continue;
        const std::int16_t at = narrow(y);
        // Rows lie at y = 20, 40, 60 and so on. The x range 100 to 280 has its middle at 190, the
        // value used again for the text and `fPos`.
        copy->fPointlst = NewPointlstPair(SPoint{100, at}, SPoint{280, at});
        copy->fMyLevel = doc.CurrentLevel;
        // The old end nodes belong to the parent diagram, so the copy must not stay attached to
        // them.
        copy->fNode1ID = 0;
        copy->fNode2ID = 0;
        // Reads the parent line because the copy's ends are already 0. The box's own end is
        // skipped, so a line that both starts and ends at the box is given no name here.
        for (std::int16_t end : {parentLine->fNode1ID, parentLine->fNode2ID}) {
            if (end == 0 || end == box->fIdentifier)
                continue;
            if (const TDgmShape *other = doc.ShapeByID(end); other && isStateNode(other->Typ))
                copy->SetTerminationName(other->EntryName());
        }
        copy->AdjustExtentForText(width(copy->fDisplayNameRect), 200);
        const SRect t = copy->fDisplayNameRect;
        // Centres the name on x = 190, 5 above the row. A name from 40 to 100 has its middle at
        // 70, so dx is 120. All three rectangles move by the same amounts and keep their places
        // relative to each other.
        const int dx = 190 - (t.Left + (t.Right - t.Left) / 2);
        const int dy = (y - 5) - (t.Top + (t.Bottom - t.Top) / 2);
        copy->fTransitionRect = moved(copy->fTransitionRect, dx, dy);
        copy->fDisplayNameRect = moved(copy->fDisplayNameRect, dx, dy);
        copy->fActionNameRect = moved(copy->fActionNameRect, dx, dy);
        // A line that leaves the box has its heads switched; one that arrives keeps them.
        if (parentLine->fNode1ID == box->fIdentifier)
            copy->SwitchNodeHeads();
        copy->fPos = SPoint{190, at};
        copy->fIsSelected = copy->fWasSelected = false;
        // The derived geometry is rebuilt last, once points, name, heads and position are final.
        copy->CalcArrows(doc.Smoothing);
        copy->DropSmoothPoints();
        copy->PosTermination();
        copy->CalcExtent();
        // Advances only after a finished copy, so skipped lines leave no empty row.
        y += 20;
    }
    doc.BumpChangeCount();
    RedrawView();
}
