#pragma once

#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmSketchCmd.h"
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
class TSCSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TSCSketch(TSCView &view, std::unique_ptr<TDgmShape> newShape);

    // A module is checked for its place before it is added, asks for its properties in the
    // chart's own way and keeps the explosion of any kind its dialog gave it.
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    // Links flow down the page: the pointer stays below where the link began.
    SPoint trackedPoint(TrackPhase phase, SPoint anchor, SPoint point) override;
    // A link dragged from its caller onto another module or stub ends there.
    bool endsAtRelease(const TLine &line, SPoint point) override;
    // Once per link: with the chart's arrows on links it gets its arrow at the called end.
    void connectorDrawingEnded(TLine &line) override;
    void newShapeAdded(TDgmShape &shape) override;
    // The placement check of a module; false (LastError set) when it may not go there.
    bool moduleFits();

    TSCView &fSCView;
    TSCDoc &fSCDoc;
    bool fLinkEnded = false;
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
