#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>

class DiagramEditRules;
class TDgmShape;
class TLine;
class TMultiDoc;
class TView;

// Command numbers of the shared diagram commands.
constexpr CommandNumber kRubberBandCommand = 121;
constexpr CommandNumber kSizeNameCommand = 1012;
constexpr CommandNumber kMoveCoupleCommand = 1013;
constexpr CommandNumber kMoveVertexCommand = 1016;
constexpr CommandNumber kSizeShapeCommand = 1019;

// How far (sum of both axes) the mouse may move from the press and still count as a click.
constexpr int kStillDistance = 6;

// The base of every undoable command of the diagram editors. It keeps the view and document it
// works in, the shape it works on, the document's two line settings (the Control key inverts both
// while it is held) and the constraint of the line end or vertex being placed, and it holds the
// helpers the kinds' commands share: grid snapping, constraining tracked points, moving line
// points with their nodes and putting line ends back on their nodes' outlines.
class TMultiCmd : public TCommand {
public:
    // IMultiCmd: the view's document is the command's document.
    TMultiCmd(CommandNumber number, TView *view);
    // For commands made by code on a document that has no view (imports, tests).
    TMultiCmd(CommandNumber number, TView *view, TMultiDoc *document);

    void Commit() override;
    bool WorksOn(const TDocument *document) const override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackConstrain(TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool mouseDidMove) override;

    // The effective line flags: the document's settings, each inverted while Control is held.
    void UpdateLineFlags();

    // Takes the shape out of the document (the command keeps it) and redraws.
    std::unique_ptr<TDgmShape> RemoveShapeAndRedraw();
    // Abandons the shape being created: not undoable, cancelled, the shape freed, point-by-point
    // drawing ended.
    void DropNewShape();

    // Helpers -----------------------------------------------------------------------------------
    // The grid spacings; never 0 (a zero part takes the other, both zero give 1).
    static std::int16_t GridSpacingX(std::int16_t gridSize);
    static std::int16_t GridSpacingY(std::int16_t gridSize);
    // Moves `point` so that a drag from `anchor` puts the shape's top-left corner on the grid.
    void SnapPointToGrid(const TDgmShape &shape, SPoint &point, SPoint anchor) const;
    // Grid and line constraints for a point being sketched (fShape the shape being drawn).
    void ConstrainPoint(SPoint &point, SPoint anchor);
    void PickSegmentConstraint(SPoint a, SPoint b);
    void AlignVertexWithNeighbours(SPoint &point);
    // Moves a line's points by delta; ends attached to unselected nodes stay.
    void MoveLinePoints(TLine &line, SPoint delta);
    // Puts the ends of the node's lines back on the outlines of their nodes.
    void ReattachLinesOfNode(TDgmShape &node, bool selectedOnly, bool noRedraw);
    // Scrolls so that a point (image coordinates) shows.
    void ScrollPointIntoView(SPoint point);

    DiagramEditRules &Rules() const;
    // Redraws the view (through the document's view link when there is no view object).
    void RedrawView() const;

    TMultiDoc *fMultiDoc = nullptr;
    bool fCancelled = false;
    TDgmShape *fShape = nullptr;
    bool fPerpendicularLinesSetting = false;
    bool fPerpendicular = false;
    bool fHorizontalLinesSetting = false;
    bool fHorizontal = false;
    std::int16_t fConstraint = 0; // 0 none, 1 horizontal, 2 vertical
    SRect fSelectionExtent;
    std::int16_t fVertex = 0;
    bool fStill = true;

    // The shape being created when the command owns it (DropNewShape frees it).
    std::unique_ptr<TDgmShape> fNewShape;

private:
    void initialise();
};

// The plain routines the kinds' commands call with their command.
void ReattachAllNodeLines(TMultiCmd &command, bool selectedOnly);
void ResizeShapesToDefaults(TMultiCmd &command);
void RefitAllShapeText(TMultiCmd &command);
// Sets the explosion of the node command.fShape; see DiagramDefaults.cpp.
void SetNodeExplosion(TMultiCmd &command, std::int16_t kind, std::int16_t target);
// The depth check of a child diagram under the node's diagram: LastError 130 and false when the
// child would be the 50th level.
bool CheckExplosionDepth(TMultiCmd &command, const TDgmShape &node);
