#pragma once

#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TSCDoc;
class TSCView;

// Placing a new structure chart shape (1010): a module snaps to the module grid and must not land
// on another module (1) nor off the paper (5); a stub takes the chart's stub size; links and
// polygons are drawn point by point, one command per press, and a link's first end joins the
// calling module or stub under it and its last end the called one, by the connection rules.
// Links and polygons cannot be undone; other shapes can.
class TSCSketch : public TMultiCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TSCSketch(TSCView &view, std::unique_ptr<TDgmShape> newShape);
    ~TSCSketch() override;
    TSCSketch(const TSCSketch &) = delete;
    TSCSketch &operator=(const TSCSketch &) = delete;

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    bool ContinuesLine = false;
    // The explosion a new module's dialog gave it: undo takes it away, redo gives it back.
    std::int16_t KeptExplosionKind = 0;
    std::int16_t KeptExplosionTarget = 0;

private:
    bool isLine() const;
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point);
    void trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point);
    void toggleOutline();
    void addNewShape();
    // The placement check of a module; false (LastError set) when it may not go there.
    bool moduleFits();

    TSCView &fSCView;
    TSCDoc &fSCDoc;
    bool fOutlineShown = false;
    SRect fOutlineRect{};
    std::vector<SPoint> fOutlinePoints;
};

// The first module of the current diagram whose position lies in the extent (left and top
// inclusive), other than `skip` and the shapes a pending cut took away; null when none.
TDgmShape *FindModuleInExtent(TSCDoc &document, const SRect &extent, const TDgmShape *skip);

// Dragging the selection (1011): while a module is selected the offset is whole grid columns and
// rows; the move is checked against the shapes that stay before anything moves, and a refused
// move shows its message and does nothing, also on undo and redo.
class TSCDragger : public TDgmShapeDragger {
public:
    explicit TSCDragger(TSCView &view);

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    // While a module is among the selection the pointer moves the selection by whole grid cells,
    // and no further than the last whole column and row of the paper.
    void TrackConstrain(TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool mouseDidMove) override;
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // Cuts the offset to whole grid cells when a module is among the selection.
    void SnapOffsetToModuleGrid();
    // The offset (dx, dy) cut back, cell by cell, until the selection `extent` moved by it stays on
    // the paper's whole grid cells.
    SPoint LimitModuleOffset(const SRect &extent, int dx, int dy) const;

    bool fRefused = false;

private:
    bool moduleSelected();
    void repositionCouples();

    TSCDoc &fSCDoc;
};

// Delete (106): the selection is hidden until the command is committed; then the calls, stub
// lists and couple lists let go of the removed shapes before they are freed.
class TSCClearCmd : public TReplaceCmd {
public:
    explicit TSCClearCmd(TSCView &view);
    void Doit() override;
    void Commit() override;

private:
    TSCView &fSCView;
    TSCDoc &fSCDoc;
};
