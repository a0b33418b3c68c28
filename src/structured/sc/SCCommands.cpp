/*
 * Carries out three edits of a structure chart: placing a new shape, dragging the selection and
 * deleting it. While the mouse is down, the tracking methods work on the new shape or the pointer;
 * the chart changes in Doit, which checks a module's place or the whole move first. The explosion
 * chosen in a module's dialog is kept by Doit, so that Undoit can drop it and Redoit set it again.
 * A delete hides the shapes first and lets go of their references at Commit. Refusals pass through
 * LastError, which is cleared once the message was shown.
 */
#include "structured/sc/SCCommands.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCClipboardCommands.h"
#include "structured/sc/SCCouples.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCAttrCmd.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <algorithm>

namespace {

constexpr MessageNumber kOverwriteConflict = 1;
constexpr MessageNumber kOffPaper = 5;
constexpr std::int16_t kArrowHead = 2;

// Coordinates are 16 bits wide; 40000 becomes 32767 here, where a plain cast would wrap to -25536.
std::int16_t narrow(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

bool inExtent(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace

// Another module counts by its fPos alone, not by its rectangle. The walk goes on to its end after
// a hit, and the test of found keeps the first one.
TDgmShape *FindModuleInExtent(TSCDoc &document, const SRect &extent, const TDgmShape *skip)
{
    if (!document.CurrentShapeList())
        return nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    TDgmShape *found = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (!found && shape != skip && shape->Typ == kModuleType && inExtent(extent, shape->fPos))
            found = shape;
    return found;
}

TSCSketch::TSCSketch(TSCView &view, std::unique_ptr<TDgmShape> newShape)
    : TDgmSketchCmd(view, std::move(newShape), kLinkType), fSCView(view), fSCDoc(view.SCDoc())
{
    LastError = 0;
}

// Keeps a link running downward: with its first point at Y 100, a pointer at Y 90 is moved to 102.
// The press itself is not limited, and while the line has no point yet the anchor's Y is used
// instead.
SPoint TSCSketch::trackedPoint(TrackPhase phase, SPoint anchor, SPoint point)
{
    if (fShape->Typ == kLinkType && phase != TrackPress) {
        auto *line = static_cast<TLine *>(fShape);
        const std::int16_t top = line->CountPoints() > 0 ? line->GetPointY(1) : anchor.Y;
        point.Y = std::max<std::int16_t>(point.Y, narrow(top + 2));
    }
    return point;
}

void TSCSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    switch (shape.Typ) {
    case kCaptionType:
        shape.SetExtentRect(100, 100);
        break;
    case kModuleType:
        if (auto *module = dynamic_cast<TModule *>(&shape)) {
            SnapModuleToGrid(fSCDoc, *module, point);
            if (fSCDoc.AutoNumbering)
                module->fNumber = NextFreeModuleNumber(fSCDoc);
        }
        break;
    case kStubType:
        if (auto *stub = dynamic_cast<TStub *>(&shape)) {
            const std::int16_t half = static_cast<std::int16_t>(fSCDoc.Rec.StubWidth / 2);
            shape.SetExtentRect(half, half);
            stub->fStubRect = shape.fExtentRect;
        }
        break;
    case kLinkType:
    case kLineSegmentType:
        shape.fExtentRect = spanned(anchor, point);
        // The chart's default style is taken at the press that starts a line; a press that
        // continues the line leaves its style alone.
        if (phase == TrackPress && !ContinuesLine)
            static_cast<TLine &>(shape).fStyle = fSCDoc.LineStyleDefault;
        break;
    default:
        setSharedExtent(phase, anchor, point);
        break;
    }
}

bool TSCSketch::endsAtRelease(const TLine &line, SPoint point)
{
    // A press without a drag goes on point by point.
    TDgmShape *node = nullptr;
    if (!fSCView.LineInProgress || !FindNodeAtPoint(*this, point, node) || node->fIdentifier == line.fNode1ID)
        return false;
    // A calling end the chart refused (a module that explodes) stays loose where it was pressed: a
    // release on that same module is no called end.
    TDgmShape *pressed = nullptr;
    // A refused calling end leaves fNode1ID at 0, so the pressed node can be known only by looking
    // again at what lies under the link's first point.
    if (line.fNode1ID == 0 && line.CountPoints() > 0
        && FindNodeAtPoint(*this, SPoint{line.GetPointX(1), line.GetPointY(1)}, pressed) && pressed == node)
        return false;
    return true;
}

void TSCSketch::connectorDrawingEnded(TLine &line)
{
    // The drawing ends when the last end joins its node (the shared line code has already
    // cleared the line's drawing mark then) or when the view finishes it.
    if (fLinkEnded)
        return;
    // The mark is set before the rest, so a second call in the same command neither selects the
    // line again nor works out its arrow again.
    fLinkEnded = true;
    line.fLineDrawing = false;
    if (fSCDoc.Rec.ArrowsOnLinks) {
        line.fNode2Head = kArrowHead;
        line.CalcArrows(line.fSmoothing);
    }
    fSCView.SelectShape(line, true);
    fSCDoc.SelectedShape = &line;
}

// The overlap is tested first, so its message wins when both rules are broken. The paper counts in
// whole grid cells: one page of 720 with a grid of 126 reaches 630, so a position of 630 passes
// and 631 is refused. A diagram without a record sets no limit.
bool TSCSketch::moduleFits()
{
    if (FindModuleInExtent(fSCDoc, fShape->GetExtent(), fShape)) {
        LastError = kOverwriteConflict;
        return false;
    }
    const DgmRec *current = fSCDoc.UsedDiagram(fSCDoc.CurrentLevel);
    if (!current)
        return true;
    const int gridX = std::max<int>(fSCDoc.Rec.GridWidth, 1);
    const int gridY = std::max<int>(fSCDoc.Rec.GridHeight, 1);
    const int wide = fSCDoc.PageWide * current->HPages / gridX * gridX;
    const int high = fSCDoc.PageHigh * current->VPages / gridY * gridY;
    if (fShape->fPos.X > wide || fShape->fPos.Y > high) {
        LastError = kOffPaper;
        return false;
    }
    return true;
}

// A cancelled dialog in Doit and Undoit both reverse this entry with RemoveStubFromList.
void TSCSketch::newShapeAdded(TDgmShape &shape)
{
    if (auto *stub = dynamic_cast<TStub *>(&shape))
        EnterStubInList(fSCDoc, *stub);
}

void TSCSketch::Doit()
{
    CurrentShapeDocumentScope shapesAsk(&fSCDoc.ShapeApi());
    if (!fShape)
        return;
    const std::int16_t type = fShape->Typ;
    if (!isLine())
        fSCView.MoveShapeIntoView(*fShape);
    if (type == kModuleType) {
        if (auto *module = dynamic_cast<TModule *>(fShape)) {
            // Snapped after MoveShapeIntoView, so that moduleFits judges the place on the grid
            // that the module will really have.
            SnapModuleToGrid(fSCDoc, *module, fShape->fPos);
            module->fModuleType = fSCDoc.Rec.ModuleType;
        }
        if (!moduleFits()) {
            // Nothing was added to the chart, so there is nothing to undo.
            fCanUndo = false;
            DropNewShape();
            fSCDoc.SingleSelected = false;
            ShowLastError();
            LastError = 0;
            return;
        }
    }
    if (isLine())
        fShape->CalcExtent();
    // A continued line is already on the chart from its first press and must not be added twice.
    if (ContinuesLine)
        RedrawView();
    else
        addNewShape();
    if (fShape && !fCancelled && !ContinuesLine && PromptsOnPlacement(type) && fSCView.PromptForAttributes()) {
        fSCDoc.UpdateSelectionState();
        if (RunNewShapeProperties(fSCView, *fShape)) {
            if (const auto *module = dynamic_cast<const TModule *>(fShape)) {
                // Kept for Redoit, because Undoit clears the explosion on the module.
                KeptExplosionKind = module->fExplosionType;
                KeptExplosionTarget = module->fChildDgm;
            }
        } else {
            if (auto *stub = dynamic_cast<TStub *>(fShape))
                RemoveStubFromList(fSCDoc, *stub);
            DropNewShape();
            RedrawView();
        }
    }
    fSCDoc.UpdateSelectionState();
    if (fShape && !fCancelled)
        fSCDoc.BumpChangeCount();
    fSCView.SetHighlight(hlOff, hlOn);
}

// The explosion is released while the module is still on the chart. The removed shape then goes to
// fNewShape, which holds it until Redoit adds it again.
void TSCSketch::Undoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    if (auto *module = dynamic_cast<TModule *>(fShape); module && module->fExplosionType != 0)
        SetNodeExplosion(*this, 0, 0);
    fSCView.DeselectAll();
    if (auto *stub = dynamic_cast<TStub *>(fShape))
        RemoveStubFromList(fSCDoc, *stub);
    fNewShape = RemoveShapeAndRedraw();
    fSCDoc.UpdateSelectionState();
}

void TSCSketch::Redoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    if (fShape->Typ == kModuleType && KeptExplosionKind != 0)
        SetNodeExplosion(*this, KeptExplosionKind, KeptExplosionTarget);
    fSCView.DeselectAll();
    addNewShape();
    fSCDoc.UpdateSelectionState();
}

// Dragging ------------------------------------------------------------------------------------------

TSCDragger::TSCDragger(TSCView &view) : TDgmShapeDragger(&view), fSCDoc(view.SCDoc()) {}

TCommand *TSCDragger::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TCommand *result = TDgmShapeDragger::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    if (phase == TrackRelease && result)
        SnapOffsetToModuleGrid();
    return result;
}

bool TSCDragger::moduleSelected()
{
    if (!fSCDoc.CurrentShapeList())
        return false;
    bool module = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fSCDoc, walk, shape))
        if (shape->fIsSelected && shape->Typ == kModuleType)
            module = true;
    return module;
}

// The offset and the paper are cut to whole cells, then the offset shrinks one cell at a time.
// With a grid of 126, paper 720 wide and an extent ending at 500, an offset of 300 becomes 252 and
// the paper 630; 500 + 252 is too far, so 126 is left. The loops stop at 0, so a selection that
// already sticks out is not pulled back, just kept from moving further out.
SPoint TSCDragger::LimitModuleOffset(const SRect &extent, int dx, int dy) const
{
    const int gridX = std::max<int>(fSCDoc.Rec.GridWidth, 1);
    const int gridY = std::max<int>(fSCDoc.Rec.GridHeight, 1);
    dx = dx / gridX * gridX;
    dy = dy / gridY * gridY;
    const SRect paper = PaperRect(*this);
    const int wide = paper.Right / gridX * gridX;
    const int high = paper.Bottom / gridY * gridY;
    while (dx > 0 && extent.Right + dx > wide)
        dx -= gridX;
    while (dx < 0 && extent.Left + dx < paper.Left)
        dx += gridX;
    while (dy > 0 && extent.Bottom + dy > high)
        dy -= gridY;
    while (dy < 0 && extent.Top + dy < paper.Top)
        dy += gridY;
    return {narrow(dx), narrow(dy)};
}

void TSCDragger::TrackConstrain(TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool mouseDidMove)
{
    TDgmShapeDragger::TrackConstrain(phase, anchor, previous, next, mouseDidMove);
    if (!moduleSelected())
        return;
    // The pointer is in zoomed coordinates and the selection extent is not, so both points are
    // unzoomed for the limit and the result is zoomed again.
    SPoint from = anchor;
    SPoint to = next;
    UnzoomPoint(from);
    UnzoomPoint(to);
    const SPoint offset = LimitModuleOffset(fSelectionExtent, to.X - from.X, to.Y - from.Y);
    to = {narrow(from.X + offset.X), narrow(from.Y + offset.Y)};
    ZoomPoint(to);
    next = to;
}

// Takes in the links of the whole current diagram, selected or not, because a link can also move
// with a module it is joined to.
void TSCDragger::repositionCouples()
{
    std::vector<TDgmShape *> links;
    if (fSCDoc.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(fSCDoc, walk, shape))
            if (shape->Typ == kLinkType)
                links.push_back(shape);
    }
    for (TDgmShape *link : links)
        RepositionLinkCouples(fSCDoc, *link);
    // The move drew the chart before its couples found their links' new places.
    if (!links.empty())
        RedrawView();
}

void TSCDragger::SnapOffsetToModuleGrid()
{
    if (!moduleSelected())
        return;
    const int gridX = std::max<int>(fSCDoc.Rec.GridWidth, 1);
    const int gridY = std::max<int>(fSCDoc.Rec.GridHeight, 1);
    // Division cuts toward zero: with a grid of 126, an offset of 200 becomes 126 and -200 becomes
    // -126.
    fDeltaX = static_cast<std::int16_t>(fDeltaX / gridX * gridX);
    fDeltaY = static_cast<std::int16_t>(fDeltaY / gridY * gridY);
}

void TSCDragger::Doit()
{
    if (SelectionMoveRefused(fSCDoc, fDeltaX, fDeltaY)) {
        // Remembered so that Undoit does not take back an offset that was never applied.
        fRefused = true;
        ShowLastError();
        LastError = 0;
        RedrawView();
        return;
    }
    TDgmShapeDragger::Doit();
    repositionCouples();
}

void TSCDragger::Undoit()
{
    if (fRefused)
        return;
    TDgmShapeDragger::Undoit();
    repositionCouples();
}

void TSCDragger::Redoit()
{
    if (fRefused)
        return;
    TDgmShapeDragger::Redoit();
    repositionCouples();
}

// Deleting ------------------------------------------------------------------------------------------

TSCClearCmd::TSCClearCmd(TSCView &view) : TReplaceCmd(kClearCmd, &view), fSCView(view), fSCDoc(view.SCDoc()) {}

void TSCClearCmd::Doit()
{
    SaveSCSelection(fSCView, true);
    BeginReplace();
    fSCDoc.AnySelected = fSCDoc.SingleSelected = false;
    RedrawView();
    fSCDoc.BumpChangeCount();
    CheckRemovedShapeReferences();
}

void TSCClearCmd::Commit()
{
    // The hidden shapes are still in the list, marked by fWasSelected or fInvisible. Other shapes
    // must let go of them before TReplaceCmd::Commit runs, or they would refer to freed shapes.
    if (Replacing()) {
        std::vector<TDgmShape *> removed;
        if (const TDgmShapeList *list = fSCDoc.CurrentShapeList())
            for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
                if (shape->fWasSelected || shape->fInvisible)
                    removed.push_back(shape.get());
        RemoveStructureShapes(fSCDoc, removed);
    }
    TReplaceCmd::Commit();
}
