#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <vector>

// Moves one vertex of a line. An attached end stays on its node's outline until it is pulled more
// than 72 pixels beyond the node, and is then detached; an end dropped on a node attaches to it.
// A vertex dropped onto a neighbour merges with it, which cannot be undone.
class TVertexPos : public TMultiCmd {
public:
    TVertexPos(TView *view, TLine *line, std::int16_t vertex); // IVertexPos
    TVertexPos(TView *view, TMultiDoc *document, TLine *line, std::int16_t vertex);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    SPoint fOldPoint;
    SPoint fNewPoint;
    TLine *fLine = nullptr;
    bool fDetached = false;
    bool fAttached = false;
    TDgmShape *fDetachedNode = nullptr;
    SPoint fDetachedPoint;
    bool fDetachedAtStart = false;
    TDgmShape *fAttachedNode = nullptr;
    SPoint fAttachedPoint;
    bool fAttachedAtStart = false;
    bool fLineSmoothing = false;
    std::int16_t fOperation = 0;
    std::vector<SPoint> fOutline;
    bool fOutlineDrawn = false;

private:
    void initialise(TLine *line, std::int16_t vertex);
    SPoint vertexPoint() const;
    void setVertex(SPoint p);
    bool isAttachedEnd(bool &atStart) const;
    void keepEndOnNode(TDgmShape &node, SPoint &point, bool atStart, SPoint anchor);
    void refresh();
};
