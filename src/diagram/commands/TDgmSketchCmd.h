#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMultiView;

// Drawing a new shape (1010), as every levelled kind draws: the new shape becomes the selection,
// its outline follows the mouse at the size the kind gives it, and lines (plain drawn lines and the
// kind's connector) are drawn point by point, one command per press, the connector's points
// attaching to the nodes under them. A press that continues a line cannot be undone. On release
// the shape is added and selected and, where the kind prompts, its properties asked for; a
// cancelled dialog takes the new shape out again. The kind's exploding node (a subdiagram shape,
// a process) is numbered as it is made; undoing it clears the child diagram it made, and a redo
// with prompts on gives it back the explosion its dialog chose. A kind with other steps overrides
// Doit, Undoit and Redoit.
class TDgmSketchCmd : public TMultiCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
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
    std::int16_t KeptExplosionKind = 0;
    std::int16_t KeptExplosionTarget = 0;

protected:
    // A plain drawn line or the kind's connector.
    bool isLine() const;
    // The shape's extent as the mouse moves: the kind's default size about the point, or the
    // span from the press.
    virtual void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) = 0;
    // Adds the new shape to the current diagram with a new identifier and selects it (lines are
    // selected when their drawing ends); drops it when it cannot be added.
    void addNewShape();
    // The kind's part of Doit: whether a new shape of the type asks for its properties, the
    // dialog itself, and the next number of an exploding node.
    virtual bool promptsOnCreation(std::int16_t type) const;
    virtual void promptForProperties() {}
    virtual std::int16_t nextNodeNumber() { return 0; }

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
