#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

// Drawing a new shape of a class or data model with the mouse: the outline follows the mouse at
// the document's default size of the shape's type; lines and connections are drawn point by
// point, one command per press, and the first point and the last attach to the nodes under them.
// On release the shape is added and selected, and the properties dialog opens when the document
// asks for it (Shift inverts); cancelling that dialog takes the new shape away again and leaves
// nothing to undo. Lines drawn point by point cannot be undone.
class TERDSketch : public TERDCommand {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape);
    ~TERDSketch() override;
    TERDSketch(const TERDSketch &) = delete;
    TERDSketch &operator=(const TERDSketch &) = delete;

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    // Adds the new shape to the current diagram with a new identifier and selects it (lines and
    // connections are selected when their drawing ends); drops it when no identifier is left.
    void AddNewShape();

    bool ContinuesLine = false;
    std::int16_t KeptExplosionKind = 0;
    std::int16_t KeptExplosionTarget = 0;

private:
    bool isLine() const;
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point);
    void trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point);
    void toggleOutline();
    // Runs the properties command on the selected shape at once (made, done, committed, freed).
    void promptForProperties();

    bool fOutlineShown = false;
    std::uint32_t fFinishedConnectionsAtStart = 0;
    SRect fOutlineRect{};
    std::vector<SPoint> fOutlinePoints;
};

// The lowest page number from 1 up that no subdiagram of the document's current diagram uses.
std::int16_t NextSubdiagramNumber(TMultiDoc &document);
