/*
 * Chooses how many pages wide a generated diagram is and lays out its class boxes on a grid of
 * cells. ArrangeOnGrid first has the view size the boxes, then places each unplaced box near the
 * top left and follows its connections so that related boxes land close together. The grid records
 * the taken cells, and a mark per shape identifier keeps a box from being placed twice. Lines and
 * page counts are brought up to date only after the boxes have moved.
 */
#include "classmodel/generation/ModelArrangement.h"

#include "classmodel/commands/TERDCommand.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxPagesAcross = 18;
constexpr double kFarthestCandidate = 30000.0;

} // namespace

std::int16_t PagesAcrossFor(int count, int pageWide, int pageHigh)
{
    // A page of 540 by 720 holds 2 * 2 = 4 boxes. For 20 boxes b is 5, and the search below stops
    // at c = 3, since 2 * 2 is less than 5 and 3 * 3 is not.
    const int perPage = std::max(1, pageWide / kGeneratedStepX) * std::max(1, pageHigh / kGeneratedStepY);
    const int b = std::max(0, count) / perPage;
    // Up to 324 pages are accepted, which gives 18 across.
    if (b > kMaxPagesAcross * kMaxPagesAcross)
        return 0;
    if (b == 1)
        return 1;
    int c = 2;
    while (c * c < b)
        ++c;
    return static_cast<std::int16_t>(c);
}

std::int16_t PagesAcross(const TMultiDoc &document, int count, MessageNumber tooMany)
{
    const std::int16_t across = PagesAcrossFor(count, document.PageWide, document.PageHigh);
    if (across == 0) {
        LastError = tooMany;
        ShowLastError();
        // The error has been shown, so it is cleared here; the caller learns of the refusal from
        // the answer 0.
        LastError = 0;
    }
    return across;
}

// fColumns must stay the first member declared: the cell array and the row counters are sized from
// its clamped value, and members are initialised in order of declaration.
ArrangementGrid::ArrangementGrid(int columns, std::int16_t whitespace)
    : fColumns(std::clamp(columns, 1, kArrangeMaxColumns)), fWhitespace(std::max<std::int16_t>(0, whitespace)),
      fCells(static_cast<std::size_t>(fColumns) * kArrangeRows, 0), fFreeInRow(kArrangeRows, fColumns)
{}

// Columns and rows count from 1. A cell outside the grid is reported as not free.
bool ArrangementGrid::CellFree(int column, int row) const
{
    if (column < 1 || column > fColumns || row < 1 || row > kArrangeRows)
        return false;
    return fCells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(fColumns)
                  + static_cast<std::size_t>(column - 1)]
           == 0;
}

// Has no range check of its own, so the whole block must lie inside the grid. The loop bounds in
// PlaceNode see to that.
bool ArrangementGrid::blockFree(int column, int row, int w, int h) const
{
    for (int r = row; r < row + h; ++r) {
        const std::uint8_t *cells = &fCells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(fColumns)];
        for (int c = column; c < column + w; ++c) {
            if (cells[c - 1] != 0)
                return false;
        }
    }
    return true;
}

void ArrangementGrid::take(int column, int row, int w, int h)
{
    for (int r = row; r < row + h; ++r) {
        std::uint8_t *cells = &fCells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(fColumns)];
        for (int c = column; c < column + w; ++c) {
            // Only a cell that was free lowers the row's counter, which keeps the counter equal to
            // the number of free cells.
            if (cells[c - 1] == 0) {
                cells[c - 1] = 1;
                --fFreeInRow[static_cast<std::size_t>(r - 1)];
            }
        }
    }
}

bool ArrangementGrid::PlaceNode(TDgmShape &shape, SPoint near)
{
    const SRect extent = shape.GetExtent();
    const int width = std::max(0, extent.Right - extent.Left);
    const int height = std::max(0, extent.Bottom - extent.Top);
    // A width of 100 with whitespace 10 takes 110 / 72 + 1 = 2 cells. An exact multiple also gets
    // the extra cell: 72 gives 2.
    const int w = std::min(fColumns, (width + fWhitespace) / kArrangeCellSize + 1);
    const int h = std::min(kArrangeRows, (height + fWhitespace) / kArrangeCellSize + 1);

    // The first free blocks in row order; the nearest of them wins, the earlier on a tie.
    int found = 0;
    int bestColumn = 0;
    int bestRow = 0;
    // A block 30000 or more away from `near` is never chosen, even if it is free.
    double bestDistance = kFarthestCandidate;
    // The search runs from the top row and stops after 500 free blocks, so the winner is the
    // nearest of those and not necessarily of the whole grid.
    for (int i = 1; i <= kArrangeRows - h + 1 && found < kArrangeMaxCandidates; ++i) {
        bool roomy = true;
        // A quick refusal: a row with fewer than w free cells cannot hold the block. Enough free
        // cells may still be scattered, so blockFree decides.
        for (int r = i; r < i + h && roomy; ++r)
            roomy = fFreeInRow[static_cast<std::size_t>(r - 1)] >= w;
        if (!roomy)
            continue;
        for (int j = 1; j <= fColumns - w + 1 && found < kArrangeMaxCandidates; ++j) {
            if (!CellFree(j, i) || !blockFree(j, i, w, h))
                continue;
            ++found;
            // The distance is measured from the centre of the block: column 3 with w = 2 gives 2 *
            // 72 + 2 * 36 = 216.
            const int x = std::min(32767, (j - 1) * kArrangeCellSize + w * (kArrangeCellSize / 2));
            const int y = std::min(32767, (i - 1) * kArrangeCellSize + h * (kArrangeCellSize / 2));
            const double dx = static_cast<double>(x - near.X);
            const double dy = static_cast<double>(y - near.Y);
            const double distance = std::round(std::sqrt(dx * dx + dy * dy));
            if (distance < bestDistance) {
                bestDistance = distance;
                bestColumn = j;
                bestRow = i;
            }
        }
    }
    if (bestColumn == 0)
        return false;
    take(bestColumn, bestRow, w, h);
    // The box sits 18 in from the corner of its block, so column 3 starts it at 162. Boxes in
    // other blocks get the same inset, so the gap between side-by-side boxes stays larger than the
    // whitespace.
    const int left = (bestColumn - 1) * kArrangeCellSize + 18;
    const int top = (bestRow - 1) * kArrangeCellSize + 18;
    const SPoint delta{static_cast<std::int16_t>(std::clamp(left - extent.Left, -32000, 32000)),
                       static_cast<std::int16_t>(std::clamp(top - extent.Top, -32000, 32000))};
    shape.Move(delta);
    return true;
}

namespace {

bool IsClassBox(const TDgmShape *shape)
{
    return shape && shape->Typ == kEntityType;
}

// The depth-first walk along connections, kept on a stack of (box, next position in its line
// list) so that a long chain cannot exhaust the call stack.
void PlaceNeighbours(TMultiDoc &doc, ArrangementGrid &grid, std::vector<std::uint8_t> &placed, TDgmShape &start)
{
    struct Step {
        TNode *node;
        std::int16_t position;
    };
    std::vector<Step> stack;
    if (auto *node = dynamic_cast<TNode *>(&start))
        stack.push_back({node, 1});
    while (!stack.empty()) {
        Step &top = stack.back();
        std::int16_t id = 0;
        // The position is advanced inside the stack entry itself, so the walk resumes at the next
        // line when it comes back to this node.
        if (!NextIDlstItem(top.position, top.node->fLinelst, id)) {
            stack.pop_back();
            continue;
        }
        TNode *node = top.node;
        const auto *line = dynamic_cast<const TLine *>(doc.ShapeByID(id));
        if (!line)
            continue;
        // Takes the end that is not this node. For a line from a node to itself this gives the
        // node again, which is already marked and so is skipped below.
        const std::int16_t other = line->fNode1ID != node->fIdentifier ? line->fNode1ID : line->fNode2ID;
        TDgmShape *neighbour = doc.ShapeByID(other);
        // The test for a positive number has to come before the lookup in `placed`, which it
        // guards.
        if (!IsClassBox(neighbour) || other <= 0 || placed[static_cast<std::size_t>(other)] != 0
            || neighbour->fMyLevel != node->fMyLevel)
            continue;
        grid.PlaceNode(*neighbour, node->fPos);
        // Marked even if no block was free, so the box is not tried again and its own neighbours
        // are still visited.
        placed[static_cast<std::size_t>(other)] = 1;
        if (auto *next = dynamic_cast<TNode *>(neighbour))
            stack.push_back({next, 1});
    }
}

} // namespace

void ArrangeOnGrid(TERDCommand &command, std::int16_t pagesAcross, std::int16_t whitespace)
{
    TERDDoc &doc = command.fERDDoc;
    TERDView &view = command.fERDView;
    doc.BumpChangeCount();
    DgmRec *current = doc.UsedDiagram(doc.CurrentLevel);
    if (!current)
        return;
    current->WorkMark = -1;
    // PlaceNode takes the number of cells from each box's extent, so the boxes must have their
    // final size before the grid is filled.
    view.UpdateClassMembers();
    view.Draw();
    view.AutoSizeClasses();
    const bool cursor = QApplication::instance() != nullptr && Interactive;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);

    // Indexed directly by shape identifier, hence the one extra element for the highest one.
    std::vector<std::uint8_t> placed(static_cast<std::size_t>(kMaxShapeID) + 1, 0);
    // A page 540 wide gives 7 columns, so 3 pages give 21. The grid raises a result of 0 to one
    // column.
    const int columns = (doc.PageWide / kArrangeCellSize) * std::max<std::int16_t>(1, pagesAcross);
    ArrangementGrid grid(columns, whitespace);

    // The boxes are collected before the first one moves, so the walk over the diagram is finished
    // when placing begins.
    std::vector<TDgmShape *> boxes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (IsClassBox(shape))
            boxes.push_back(shape);
    }
    for (TDgmShape *box : boxes) {
        const std::int16_t id = box->fIdentifier;
        if (id <= 0 || placed[static_cast<std::size_t>(id)] != 0)
            continue;
        grid.PlaceNode(*box, SPoint{0, 0});
        // The mark must be set before the neighbours are walked; otherwise a cycle would lead back
        // here and place the box again.
        placed[static_cast<std::size_t>(id)] = 1;
        PlaceNeighbours(doc, grid, placed, *box);
    }

    // Moving the boxes leaves the line ends behind, so this has to follow the last placement and
    // come before the extent is measured.
    ReattachAllNodeLines(command, false);
    std::int16_t count = 0;
    SRect extent;
    doc.GetSelectionExtent(false, count, extent);
    if (count > 0 && doc.PageWide > 0 && doc.PageHigh > 0) {
        // An extent 1300 wide on pages of 540 gives 2 + 1 = 3 pages.
        const int across = (extent.Right - extent.Left) / doc.PageWide + 1;
        const int down = (extent.Bottom - extent.Top) / doc.PageHigh + 1;
        doc.SetPageCount(static_cast<std::int16_t>(std::clamp<int>(across, kMinPages, kMaxPages)),
                         static_cast<std::int16_t>(std::clamp<int>(down, kMinPages, kMaxPages)));
    }
    // Uses the flag saved earlier, so each override cursor is matched by one restore.
    if (cursor)
        QApplication::restoreOverrideCursor();
    LastError = 0;
}
