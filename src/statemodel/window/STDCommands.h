#pragma once

#include "diagram/commands/TDgmClearCmd.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TDgmSketchCmd.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLineWithTermination;
class TMultiDoc;
class TSTDDoc;
class TSTDView;

// The base of the state diagram's commands: the diagram command with its view and document typed
// for this editor.
class TSTDCommand : public TMultiCmd {
public:
    TSTDCommand(CommandNumber number, TSTDView &view);

    TSTDView &fStateView;
    TSTDDoc &fStateDoc;
};

// Drawing a new shape (1010): the outline follows the mouse at the document's size of the shape;
// transitions and polygons are drawn point by point, one command per press, and a transition's
// first and last points attach to the nodes under them. A transition takes the remembered heads
// and line style; in a PERT chart its second end gets an arrow. Lines drawn point by point cannot
// be undone.
class TSTDSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TSTDSketch(TSTDView &view, std::unique_ptr<TDgmShape> newShape);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    TSTDView &fStateView;
    TSTDDoc &fStateDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    bool endsAtRelease(const TLine &line, SPoint point) override;
};

// Cut (103), Copy (104) and the document's internal transfers: the selection goes into a clipboard
// state model (kind 1020, "MSTD"); a state or subdiagram keeps only the selected lines, a transition
// loses the ends whose shapes stay behind (named as its termination when fNameDanglingEnds is on).
class TSTDCutCopyCmd : public TReplaceCmd {
public:
    TSTDCutCopyCmd(CommandNumber number, TSTDView &view);
    void Doit() override;

    TSTDView &fStateView;
    TSTDDoc &fStateDoc;
    bool fNameDanglingEnds = false;
};

// Delete (106).
class TSTDClearCmd : public TDgmClearCmd {
public:
    explicit TSTDClearCmd(TSTDView &view);

    TSTDView &fStateView;
};

// Paste (105): a clipboard state model's shapes, or a picture. A pasted subdiagram box whose name
// another box uses becomes "Copy<n>of<name>" and, outside internal transfers, gets a child diagram
// of its own once the paste is kept.
class TSTDPasteCmd : public TDgmPasteCmd {
public:
    TSTDPasteCmd(TSTDView &view, bool internalTransfer);

    void Doit() override;

    TSTDView &fStateView;
    TSTDDoc &fStateDoc;
};

// Parent Attachments (866): each line of the parent's subdiagram box or state that leads to this
// diagram comes down as a free horizontal transition, one row per line, named by the shape at its
// other end; not undoable.
class TTransitionsFromParent : public TSTDCommand {
public:
    explicit TTransitionsFromParent(TSTDView &view);
    void Doit() override;
};

// Detaches the ends of a copied line whose shapes are not selected in `doc`; with `nameEnds` the
// shape left behind names the end (its termination name).
void DetachUncopiedTransitionEnds(TMultiDoc &doc, TLineWithTermination &line, bool nameEnds);

// The offset by which the last Cut or Copy of state shapes moved the copied shapes; a paste in
// place moves them back by it.
extern SPoint LastStateCopyOffset;
