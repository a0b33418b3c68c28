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
// the kind adds the shape (addNewShape) and asks for its properties.
class TDgmSketchCmd : public TMultiCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TDgmSketchCmd(TMultiView &view, std::unique_ptr<TDgmShape> newShape, std::int16_t connectorType);
    ~TDgmSketchCmd() override;
    TDgmSketchCmd(const TDgmSketchCmd &) = delete;
    TDgmSketchCmd &operator=(const TDgmSketchCmd &) = delete;

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    bool ContinuesLine = false;

protected:
    // A plain drawn line or the kind's connector.
    bool isLine() const;
    // The shape's extent as the mouse moves: the kind's default size about the point, or the
    // span from the press.
    virtual void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) = 0;
    // Adds the new shape to the current diagram with a new identifier and selects it (lines are
    // selected when their drawing ends); drops it when it cannot be added.
    void addNewShape();

    TMultiView &fSketchView;
    const std::int16_t fConnectorType;

private:
    void trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point);
    void toggleOutline();

    bool fOutlineShown = false;
    SRect fOutlineRect{};
    std::vector<SPoint> fOutlinePoints;
};
