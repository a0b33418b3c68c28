#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLine;
class TMultiView;
class TypedBlock;

// Drawing a new shape (1010), as every diagram kind draws: the new shape becomes the selection,
// its outline follows the mouse at the size the kind gives it, and lines (plain drawn lines and the
// kind's connector) are drawn point by point, one command per press, the connector's points
// attaching to the nodes under them. A press that continues a line cannot be undone. On release
// the shape is added and selected and, where the kind prompts, its properties asked for; a
// cancelled dialog takes the new shape out again. The kind's exploding node (a subdiagram shape,
// a process) is numbered as it is made; undoing it clears the child diagram it made, and a redo
// with prompts on gives it back the explosion its dialog chose. A connector ended on a node is
// finished by the document too: whichever comes first asks for its properties, so the user is
// asked once.
//
// A kind overrides the hooks below where it really differs; a kind whose completion has other
// steps altogether (placement checks, panel organizers) overrides Doit, Undoit and Redoit.
class TDgmSketchCmd : public TMultiCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point. A kind
    // without a connector passes connectorType 0.
    TDgmSketchCmd(TMultiView &view, std::unique_ptr<TDgmShape> newShape, std::int16_t connectorType,
                  std::int16_t explodingType = 0, std::int16_t childExplosion = 0);
    ~TDgmSketchCmd() override;
    TDgmSketchCmd(const TDgmSketchCmd &) = delete;
    TDgmSketchCmd &operator=(const TDgmSketchCmd &) = delete;

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    bool ContinuesLine = false;
    // The explosion a new exploding node's dialog gave it: undo takes it away, redo gives it back.
    std::int16_t KeptExplosionKind = 0;
    std::int16_t KeptExplosionTarget = 0;

protected:
    // A plain drawn line or the kind's connector.
    bool isLine() const;
    // Adds the new shape to the current diagram with a new identifier and selects it (lines are
    // selected when their drawing ends); drops it when it cannot be added.
    void addNewShape();

    // Tracking. The shape's extent as the mouse moves: the kind's default size about the point,
    // or the span from the press; the kind leaves the shapes every kind has to setSharedExtent.
    virtual void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) = 0;
    // The extent of the shapes every kind has: a symbol sized to its icon, an 18 by 18 path, a
    // drawn line in the document's line style, the connector with the document's default ends
    // and style from its first press, anything else the span from the press.
    void setSharedExtent(TrackPhase phase, SPoint anchor, SPoint point);
    static SRect spanned(SPoint a, SPoint b);
    // The point the new shape follows: the pointer, unless the kind holds it back.
    virtual SPoint trackedPoint(TrackPhase phase, SPoint anchor, SPoint point);
    // A point of the connector being drawn: the shared attachment rules.
    virtual void addConnectorPoint(TypedBlock &list, SPoint point);
    // Where the last point of a line being drawn goes while the mouse moves.
    virtual SPoint followingPoint(const TLine &line, SPoint point);
    // On the release of a new connector, after its first two points: whether the release point
    // is added once more (ending it on the node there).
    virtual bool endsAtRelease(const TLine &line, SPoint point);
    // The connector's drawing ended during this command: it is no longer drawn and is selected.
    virtual void connectorDrawingEnded(TLine &line);

    // Completion. The kind's preparation of a new node that is not numbered here, before it is
    // added.
    virtual void prepareNewNode(TDgmShape &shape);
    // False when the kind refuses the new shape (having dropped it).
    virtual bool acceptsNewShape(std::int16_t type);
    // The kind's part once the new shape is in the diagram, before it is selected.
    virtual void newShapeAdded(TDgmShape &shape);
    // Whether a new shape of the type asks for its properties, the dialog itself, and the next
    // number of an exploding node.
    virtual bool promptsOnCreation(std::int16_t type) const;
    virtual void promptForProperties() {}
    virtual std::int16_t nextNodeNumber() { return 0; }
    // The diagram's shapes changed: a point was added to the line, the connector was finished,
    // the new shape was dropped, undone or redone.
    virtual void shapesChanged() {}

    TMultiView &fSketchView;
    const std::int16_t fConnectorType;
    const std::int16_t fExplodingType;
    const std::int16_t fChildExplosion;

private:
    void trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point);
    void toggleOutline();

    bool fOutlineShown = false;
    SRect fOutlineRect{};
    std::vector<SPoint> fOutlinePoints;
};
