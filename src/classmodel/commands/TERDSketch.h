#pragma once

#include "diagram/commands/TDgmSketchCmd.h"

#include <cstdint>
#include <memory>

class TERDDoc;
class TERDView;

// Drawing a new shape of a class or data model with the mouse: the outline follows the mouse at
// the document's default size of the shape's type; lines and connections are drawn point by
// point, one command per press, and the first point and the last attach to the nodes under them.
// On release the shape is added and selected, and the properties dialog opens when the document
// asks for it (Shift inverts); cancelling that dialog takes the new shape away again and leaves
// nothing to undo. Lines drawn point by point cannot be undone.
class TERDSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape);

    TERDView &fERDView;
    TERDDoc &fERDDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    // Runs the properties command on the selected shape at once (made, done, committed, freed).
    void promptForProperties() override;
    bool promptsOnCreation(std::int16_t type) const override;
    std::int16_t nextNodeNumber() override;
};

// The lowest page number from 1 up that no subdiagram of the document's current diagram uses.
std::int16_t NextSubdiagramNumber(TMultiDoc &document);
