#pragma once

#include "diagram/commands/TDgmClearCmd.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TDgmSketchCmd.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDFDDoc;
class TDFDView;

// The base of the data flow editor's commands: the diagram command with its view and document
// typed for this editor.
class TDFDCommand : public TMultiCmd {
public:
    TDFDCommand(CommandNumber number, TDFDView &view);

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;
};

// Drawing a new shape (1010): the outline follows the mouse at the document's default size of the
// shape's type; flows and polygons are drawn point by point, one command per press, and a flow's
// first and last points attach to the nodes under them. On release the shape is added and
// selected; a new process is numbered. Lines drawn point by point cannot be undone.
class TDFDSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TDFDSketch(TDFDView &view, std::unique_ptr<TDgmShape> newShape);

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    // Runs the Properties command on the shape at once, when it is built and asked for.
    void promptForProperties() override;
    bool promptsOnCreation(std::int16_t type) const override;
    std::int16_t nextNodeNumber() override;
};

// Cut (103) and Copy (104): the selection goes into a clipboard document of the kind; a node keeps
// only the selected lines, a flow loses the ends whose shapes stay behind.
class TDFDCutCopyCmd : public TReplaceCmd {
public:
    TDFDCutCopyCmd(CommandNumber number, TDFDView &view);
    void Doit() override;

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;
};

// Delete (106).
class TDFDClearCmd : public TDgmClearCmd {
public:
    explicit TDFDClearCmd(TDFDView &view);

    TDFDView &fDFDView;
};

// Paste (105). The clipboard must hold a data flow document of the same Confine Objects setting,
// and with it on of the same smoothing and shape sizes (the last difference found is reported);
// nothing passes the diagram's edge and no process lands on a context diagram. Pasted processes
// whose names are in use are renamed "Copy<n>of<name>" (not for internal transfers) and get a free
// number when theirs is taken.
class TDFDPasteCmd : public TDgmPasteCmd {
public:
    TDFDPasteCmd(TDFDView &view, bool internalTransfer);

    void Doit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;
    bool CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint) override;

    TDFDView &fDFDView;
    TDFDDoc &fDFDDoc;

private:
    void fixUpPastedShape(TDgmShape &shape);
};

// Collapse Objects (867): moves the selected processes, with what is selected around them, into a
// child diagram of a new process; the flows that cross the boundary end on the new process.
class TDFDCollapseCommand : public TDFDCommand {
public:
    explicit TDFDCollapseCommand(TDFDView &view);
    void Doit() override;

    TDgmShape *fNewProcess = nullptr;

private:
    bool checkSelection();
    bool makeNewProcess();
    void reattachEnd(TDgmShape &flow, bool atStart);
};

// Parent Attachments (866): the flows of the parent process that the child diagram lacks (by entry
// name) come down as free horizontal flows stacked at the left, one row per parent line.
class TFlowsFromParent : public TDFDCommand {
public:
    explicit TFlowsFromParent(TDFDView &view);
    void Doit() override;
    // Copies one line of the parent process to the child diagram at row y, unless a flow of its
    // name is there already.
    void CopyParentFlow(TDgmShape &line, std::int16_t processID, std::int16_t y);
};

// The offset by which the last Cut or Copy of data flows moved the copied shapes; a paste in place
// moves them back by it.
extern SPoint LastDFDCopyOffset;
