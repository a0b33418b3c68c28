/*
 * Lines up, spreads out or equalises the shapes of the current diagram, and can reverse this. Both
 * commands follow one path: the constructor's record() lists the eligible identifiers and stores
 * the old position or extent in the shapes themselves, Doit works out a target from the body
 * rectangles and applies it, and finish() reattaches lines and redraws. Undo swaps the current
 * geometry with the stored one, so redo is simply the same swap again. As the old values live in
 * the shapes and not in the command, it must be constructed before anything is moved.
 */
#include "diagram/commands/TDoAlignment.h"

#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramCommandServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "runtime/records/IDList.h"

#include <algorithm>
#include <utility>

namespace {

constexpr MessageNumber kNoResizableObjects = 2866;
// Starting value when looking for the least coordinate or size; the first smaller one replaces it.
constexpr std::int16_t kNoLeast = 30000;

// Brings int arithmetic back into a 16-bit coordinate by clamping: 40000 becomes 32767, where a
// plain cast would wrap to -25536.
std::int16_t narrow(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The eligible shapes of the current diagram, in list order.
template <class Eligible>
std::vector<std::int16_t> eligibleShapes(TMultiDoc &doc, Eligible eligible)
{
    // Identifiers are kept instead of pointers, so Doit and Undoit can look each shape up again
    // and skip one that is no longer found.
    std::vector<std::int16_t> ids;
    if (!doc.CurrentShapeList())
        return ids;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        if (shape->fIdentifier > 0 && eligible(*shape))
            ids.push_back(shape->fIdentifier);
    return ids;
}

// Common ending of both commands for do, undo and redo. Lines are reattached before operation
// connections are aligned, and the redraw comes last so that it shows the result of both.
void afterChange(TMultiCmd &command)
{
    TMultiDoc &doc = *command.fMultiDoc;
    ReattachAllNodeLines(command, true);
    if (doc.itsFileType == "MOBJ" && DiagramCommandHooks.AlignOperationConnections.Available()
        && doc.CurrentShapeList()) {
        // Collected before the hook runs, so that a hook which changes the shape list cannot upset
        // the loop over it.
        std::vector<TDgmShape *> objects;
        for (const auto &shape : doc.CurrentShapeList()->Shapes())
            if (const ShapeLineRules *rules = ShapeLineRulesOf(shape->Typ); rules && rules->operationConnectionsAligned)
                objects.push_back(shape.get());
        for (TDgmShape *object : objects)
            DiagramCommandHooks.AlignOperationConnections(doc, *object);
    }
    command.RedrawView();
}

} // namespace

void MoveLollipopLineEnds(TMultiCmd &command, TDgmShape &shape, SPoint offset)
{
    auto *box = dynamic_cast<TEntity *>(&shape);
    if (!box || !command.fMultiDoc || (offset.X == 0 && offset.Y == 0))
        return;
    const std::int16_t count = box->InterfaceCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        // The box already has its new geometry while the line ends still have their old one, so
        // the symbol is shifted back by the offset to find them. With offset.X 30 and a symbol now
        // at 130 to 140, ends from 100 up to but not including 110 match, and one at 105 goes to
        // 135.
        SRect symbol = box->InterfaceRect(n);
        MoveRect(symbol, static_cast<std::int16_t>(-offset.X), static_cast<std::int16_t>(-offset.Y));
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, box->fLinelst, id)) {
            auto *line = dynamic_cast<TLine *>(command.fMultiDoc->ShapeByID(id));
            if (!line)
                continue;
            auto inSymbol = [&](SPoint p) {
                return p.X >= symbol.Left && p.X < symbol.Right && p.Y >= symbol.Top && p.Y < symbol.Bottom;
            };
            if (line->fNode1ID == box->fIdentifier && inSymbol(line->PrntNodePos())) {
                const SPoint p = line->PrntNodePos();
                line->SetPrntNodePos({narrow(p.X + offset.X), narrow(p.Y + offset.Y)});
                line->DropSmoothPoints();
                line->CalcArrows(line->fSmoothing);
            }
            // Tested apart from the first end, because one line may have both ends on this box.
            if (line->fNode2ID == box->fIdentifier && inSymbol(line->ChldNodePos())) {
                const SPoint p = line->ChldNodePos();
                line->SetChldNodePos({narrow(p.X + offset.X), narrow(p.Y + offset.Y)});
                line->DropSmoothPoints();
                line->CalcArrows(line->fSmoothing);
            }
        }
    }
}

// Alignment ------------------------------------------------------------------------------------------

TDoAlignment::TDoAlignment(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    record();
}

TDoAlignment::TDoAlignment(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    record();
}

void TDoAlignment::record()
{
    if (!fMultiDoc)
        return;
    fShapes = eligibleShapes(*fMultiDoc, [](const TDgmShape &shape) { return shape.CanAlign(); });
    // fWasPos serves twice: undo returns to it, and Doit compares with it to see whether anything
    // moved.
    for (std::int16_t id : fShapes)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            shape->fWasPos = shape->fPos;
}

// Do and undo both move shapes through here, so line ends sitting on interface symbols follow by
// the same offset in either direction.
void TDoAlignment::moveShape(TDgmShape &shape, SPoint offset)
{
    shape.Move(offset);
    MoveLollipopLineEnds(*this, shape, offset);
    shape.CalcExtent();
}

void TDoAlignment::Doit()
{
    if (!fMultiDoc)
        return;
    std::vector<TDgmShape *> shapes;
    for (std::int16_t id : fShapes)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            shapes.push_back(shape);
    // An unknown number or an empty list skips the moves but still reaches finish().
    const bool known = fCommandNumber >= kFirstAlignCommand && fCommandNumber <= kLastAlignCommand;
    if (known && !shapes.empty()) {
        if (fCommandNumber == 2016 || fCommandNumber == 2017) {
            distribute(fCommandNumber == 2016);
        } else {
            // Two passes are needed: the target edge or position is known only when the last shape
            // has been measured, and no shape may move before that.
            int least = kNoLeast, greatest = 0, leastPos = kNoLeast, greatestPos = 0;
            for (TDgmShape *shape : shapes) {
                const SRect body = shape->CalcBodyRect();
                switch (fCommandNumber) {
                case 2010:
                    least = std::min<int>(least, body.Top);
                    break;
                case 2011:
                    least = std::min<int>(least, body.Left);
                    break;
                case 2014:
                    greatest = std::max<int>(greatest, body.Bottom);
                    break;
                case 2015:
                    greatest = std::max<int>(greatest, body.Right);
                    break;
                case 2012:
                    leastPos = std::min<int>(leastPos, shape->fPos.Y);
                    greatestPos = std::max<int>(greatestPos, shape->fPos.Y);
                    break;
                default: // 2013
                    leastPos = std::min<int>(leastPos, shape->fPos.X);
                    greatestPos = std::max<int>(greatestPos, shape->fPos.X);
                    break;
                }
            }
            // Halfway between the two extremes, not the mean of the positions: 10, 20 and 90 give
            // 50, not 40.
            const int middle = (leastPos + greatestPos) / 2;
            for (TDgmShape *shape : shapes) {
                const SRect body = shape->CalcBodyRect();
                SPoint offset{0, 0};
                switch (fCommandNumber) {
                case 2010:
                    // With tops at 20, 50 and 35, least is 20 and the offsets are 0, -30 and -15.
                    offset.Y = narrow(least - body.Top);
                    break;
                case 2011:
                    offset.X = narrow(least - body.Left);
                    break;
                case 2014:
                    offset.Y = narrow(greatest - body.Bottom);
                    break;
                case 2015:
                    offset.X = narrow(greatest - body.Right);
                    break;
                case 2012:
                    offset.Y = narrow(middle - shape->fPos.Y);
                    break;
                default:
                    offset.X = narrow(middle - shape->fPos.X);
                    break;
                }
                moveShape(*shape, offset);
            }
        }
        // Moved shapes are a change the document must be saved for.
        bool moved = false;
        for (TDgmShape *shape : shapes)
            moved = moved || shape->fPos.X != shape->fWasPos.X || shape->fPos.Y != shape->fWasPos.Y;
        if (moved)
            fMultiDoc->BumpChangeCount();
    }
    finish();
}

// Keeps the two outermost shapes where they are and gives those between them equal gaps along one
// axis, working from the first towards the last.
void TDoAlignment::distribute(bool horizontal)
{
    std::vector<TDgmShape *> order;
    int sum = 0;
    for (std::int16_t id : fShapes) {
        TDgmShape *shape = fMultiDoc->ShapeByID(id);
        if (!shape)
            continue;
        shape->CalcCenter();
        const SRect body = shape->CalcBodyRect();
        sum += horizontal ? body.Right - body.Left : body.Bottom - body.Top;
        order.push_back(shape);
    }
    // Equal positions keep the order of the diagram's list.
    std::stable_sort(order.begin(), order.end(), [horizontal](const TDgmShape *a, const TDgmShape *b) {
        return horizontal ? a->fPos.X < b->fPos.X : a->fPos.Y < b->fPos.Y;
    });
    const int n = static_cast<int>(order.size());
    // With both outer shapes fixed, fewer than three leave nothing to move; this also keeps the
    // division below away from zero.
    if (n < 3)
        return;
    const SRect first = order.front()->CalcBodyRect();
    const SRect last = order.back()->CalcBodyRect();
    const int span = horizontal ? last.Right - first.Left : last.Bottom - first.Top;
    // Widths 20, 40 and 20 spanning 0 to 200 give (200 - 80) / 2 = 60, so the middle shape goes to
    // 80 to 120. A remainder of the division ends up in the last gap. Shapes wider together than
    // the span give a negative gap and overlap evenly.
    const int gap = (span - sum) / (n - 1);
    for (int k = 1; k < n - 1; ++k) {
        // Read afresh in each round, because the shape before may just have been moved by the
        // previous one.
        const SRect before = order[static_cast<std::size_t>(k - 1)]->CalcBodyRect();
        TDgmShape &shape = *order[static_cast<std::size_t>(k)];
        const SRect body = shape.CalcBodyRect();
        if (horizontal) {
            const int size = body.Right - body.Left;
            // The wanted centre is the previous right edge plus the gap plus half the width; the
            // offset is measured from fPos, which is taken as the present centre.
            moveShape(shape, {narrow(before.Right + gap + size / 2 - shape.fPos.X), 0});
        } else {
            const int size = body.Bottom - body.Top;
            moveShape(shape, {0, narrow(before.Bottom + gap + size / 2 - shape.fPos.Y)});
        }
    }
}

void TDoAlignment::finish()
{
    afterChange(*this);
}

// Swaps positions: each shape moves back by the difference to fWasPos, and the position it left
// becomes the new fWasPos.
void TDoAlignment::Undoit()
{
    if (!fMultiDoc)
        return;
    for (std::int16_t id : fShapes) {
        TDgmShape *shape = fMultiDoc->ShapeByID(id);
        if (!shape)
            continue;
        // Saved first, since moveShape changes fPos.
        const SPoint before = shape->fPos;
        moveShape(*shape, {narrow(shape->fWasPos.X - shape->fPos.X), narrow(shape->fWasPos.Y - shape->fPos.Y)});
        shape->fWasPos = before;
    }
    finish();
}

void TDoAlignment::Redoit()
{
    // Undoit left the aligned positions in fWasPos, so a second swap brings them back.
    Undoit();
}

// Object size ------------------------------------------------------------------------------------------

TDoObjectSize::TDoObjectSize(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    record();
}

TDoObjectSize::TDoObjectSize(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    record();
}

void TDoObjectSize::record()
{
    if (!fMultiDoc)
        return;
    // Read once, when the list is built; switching the setting later does not change which shapes
    // this command resizes.
    fAutoSizeEntities = fMultiDoc->AutoSizesClassBoxes();
    const bool autoSize = fAutoSizeEntities;
    fShapes = eligibleShapes(*fMultiDoc, [autoSize](const TDgmShape &shape) { return shape.CanResize(autoSize); });
    for (std::int16_t id : fShapes)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            shape->fWasExtentRect = shape->fExtentRect;
}

void TDoObjectSize::Doit()
{
    if (!fMultiDoc)
        return;
    std::vector<TDgmShape *> shapes;
    for (std::int16_t id : fShapes)
        if (TDgmShape *shape = fMultiDoc->ShapeByID(id))
            shapes.push_back(shape);
    const bool known = fCommandNumber >= kFirstSizeCommand && fCommandNumber <= kLastSizeCommand;
    if (known && shapes.size() < 2) {
        // LastError carries the number to ShowLastError and is cleared afterwards, so that it does
        // not linger as a pending error.
        LastError = kNoResizableObjects;
        ShowLastError();
        LastError = 0;
        fShapes.clear(); // nothing changed: nothing to undo
    } else if (known) {
        const bool width = fCommandNumber <= 2022;
        // The numbers run in two groups of three, widths then heights: 2024 is 4 past the first,
        // and 4 % 3 = 1 selects the average height.
        const int which = (fCommandNumber - kFirstSizeCommand) % 3; // 0 least, 1 average, 2 greatest
        int least = kNoLeast, greatest = 0, sum = 0;
        for (TDgmShape *shape : shapes) {
            const SRect body = shape->CalcBodyRect();
            const int size = width ? body.Right - body.Left : body.Bottom - body.Top;
            least = std::min(least, size);
            greatest = std::max(greatest, size);
            sum += size;
        }
        // The average drops its fraction: 30, 40 and 51 give 121 / 3 = 40.
        const int target = which == 0 ? least : which == 1 ? sum / static_cast<int>(shapes.size()) : greatest;
        // The extent takes the target exactly, around the shape's position; the other dimension
        // stays as it is.
        for (TDgmShape *shape : shapes) {
            SRect extent = shape->fExtentRect;
            SPoint offset{0, 0};
            if (width) {
                // The far edge is counted from the near one, not from the centre, so an odd target
                // keeps its full size: position 100 and target 45 give 78 to 123.
                const std::int16_t left = narrow(shape->fPos.X - target / 2);
                const std::int16_t right = narrow(left + target);
                // The shift of the right edge, which the line ends on interface symbols follow:
                // from 110 to 123 is 13.
                offset.X = narrow(right - extent.Right);
                extent.Left = left;
                extent.Right = right;
            } else {
                const std::int16_t top = narrow(shape->fPos.Y - target / 2);
                const std::int16_t bottom = narrow(top + target);
                offset.Y = narrow(bottom - extent.Bottom);
                extent.Top = top;
                extent.Bottom = bottom;
            }
            // Stored before the line ends are moved, since MoveLollipopLineEnds expects the box to
            // have its new geometry.
            shape->fExtentRect = extent;
            MoveLollipopLineEnds(*this, *shape, offset);
        }
    }
    finish();
    fMultiDoc->BumpChangeCount();
}

void TDoObjectSize::finish()
{
    afterChange(*this);
}

void TDoObjectSize::Undoit()
{
    if (!fMultiDoc)
        return;
    for (std::int16_t id : fShapes) {
        TDgmShape *shape = fMultiDoc->ShapeByID(id);
        if (!shape)
            continue;
        // After the swap fWasExtentRect holds the extent just replaced, so restored minus replaced
        // is the shift for the line ends: 110 - 123 = -13 undoes a growth of 13.
        std::swap(shape->fExtentRect, shape->fWasExtentRect);
        MoveLollipopLineEnds(*this, *shape,
                             {narrow(shape->fExtentRect.Right - shape->fWasExtentRect.Right),
                              narrow(shape->fExtentRect.Bottom - shape->fWasExtentRect.Bottom)});
    }
    finish();
}

void TDoObjectSize::Redoit()
{
    Undoit();
}
