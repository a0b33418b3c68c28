#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <vector>

class TDgmShape;
class TERDCommand;
class TMultiDoc;

// The layout the model generators share: class boxes on a grid of one-inch cells, each family of
// connected classes growing around the box where it was entered.

constexpr int kArrangeCellSize = 72;
constexpr int kArrangeRows = 500;
// The grid never has more columns than this, however wide the pages make it.
constexpr int kArrangeMaxColumns = 500;
constexpr int kArrangeMaxCandidates = 500;
// Where the first box of a run is put before the arrangement, and the step to the next one.
constexpr std::int16_t kGeneratedFirstX = 125;
constexpr std::int16_t kGeneratedFirstY = 175;
constexpr std::int16_t kGeneratedStepX = 250;
constexpr std::int16_t kGeneratedStepY = 350;

// How many pages across a diagram of `count` generated boxes gets; 0 when they would need more
// than 18 by 18 pages. A page smaller than one box counts as one box, so the rule never divides
// by zero.
std::int16_t PagesAcrossFor(int count, int pageWide, int pageHigh);
// The same for the document's page size; shows `tooMany` (2681, or 2777 for picked classes) and
// answers 0 when there are too many.
std::int16_t PagesAcross(const TMultiDoc &document, int count, MessageNumber tooMany = 2681);

// The occupancy grid of one arrangement: `columns` cells across (at most 500) and 500 down.
class ArrangementGrid {
public:
    ArrangementGrid(int columns, std::int16_t whitespace);

    int Columns() const { return fColumns; }
    // Puts the shape in the free block of cells nearest to `near` and takes the block. A shape
    // wider or taller than the grid is given the whole width or height; when no block is free
    // the shape stays where it is. True when a block was taken.
    bool PlaceNode(TDgmShape &shape, SPoint near);
    bool CellFree(int column, int row) const;

private:
    bool blockFree(int column, int row, int w, int h) const;
    void take(int column, int row, int w, int h);

    int fColumns;
    std::int16_t fWhitespace;
    std::vector<std::uint8_t> fCells; // row-major, 1 = taken
    std::vector<int> fFreeInRow;      // free cells per row, to pass over rows quickly
};

// Arranges every class box of the current diagram: each box not yet placed is put at the nearest
// free block to the top left corner, then its neighbours along its connections, depth first,
// each near the box it was reached from. Long chains and cycles of connections are walked with a
// stack and a placed mark, never by recursion. `whitespace` (pixels, the dictionary's
// DiagramWhitespace) widens each box's block. Re-attaches the lines and sets the page counts.
void ArrangeOnGrid(TERDCommand &command, std::int16_t pagesAcross, std::int16_t whitespace);
