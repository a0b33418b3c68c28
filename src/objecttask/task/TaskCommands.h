#pragma once

#include "diagram/commands/TDgmClearCmd.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TDgmSketchCmd.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TTaskDoc;
class TTaskView;

// The task diagram's nodes: the subdiagram shape, task, simple module, device, processor, ISR and
// resource (each made at a size the document's settings keep).
bool IsTaskNodeType(std::int16_t type);

// The base of the task editor's commands: the diagram command with its view and document typed
// for this editor.
class TTaskCommand : public TMultiCmd {
public:
    TTaskCommand(CommandNumber number, TTaskView &view);

    TTaskView &fTaskView;
    TTaskDoc &fTaskDoc;
};

// Drawing a new shape (1010): the outline follows the mouse at the document's default size of the
// shape's type; connections and polygons are drawn point by point, one command per press, and a
// connection's first and last points attach to the nodes under them. On release the shape is added
// and selected and its properties asked for; a cancelled dialog takes the new shape out again.
// Lines drawn point by point cannot be undone.
class TTaskSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TTaskSketch(TTaskView &view, std::unique_ptr<TDgmShape> newShape);

    TTaskView &fTaskView;
    TTaskDoc &fTaskDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    void promptForProperties() override;
    bool promptsOnCreation(std::int16_t type) const override;
    std::int16_t nextNodeNumber() override;
};

// Cut (103), Copy (104) and the document's internal transfers: the selection goes into a
// clipboard document of the kind; a node keeps only the selected lines, a connection loses the
// ends whose shapes stay behind (in an internal transfer the shape left behind names the
// connection's termination).
class TTaskCutCopyCmd : public TReplaceCmd {
public:
    TTaskCutCopyCmd(CommandNumber number, TTaskView &view);
    void Doit() override;

    TTaskView &fTaskView;
    TTaskDoc &fTaskDoc;
    bool fInternalTransfer = false;
};

// Delete (106).
class TTaskClearCmd : public TDgmClearCmd {
public:
    explicit TTaskClearCmd(TTaskView &view);

    TTaskView &fTaskView;
};

// Paste (105). The clipboard must hold a task document of the same Confine Objects setting and
// smoothing, and with Confine Objects on of the same task, module and subdiagram sizes (the last
// difference found is reported). Pasted subdiagram shapes and processors lose their explosions
// unless a diagram is being duplicated; a pasted subdiagram shape whose name is in use is renamed
// "Copy<n>of<name>" and gets a child diagram of its own (not in internal transfers).
class TTaskPasteCmd : public TDgmPasteCmd {
public:
    TTaskPasteCmd(TTaskView &view, bool internalTransfer);

    void Doit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;

    TTaskView &fTaskView;
    TTaskDoc &fTaskDoc;
};

// Document Defaults (854): the "Document Defaults" dialog; not undoable.
class TTaskDefaults : public TTaskCommand {
public:
    explicit TTaskDefaults(TTaskView &view);
    void Doit() override;
};

// Customize Verify Reports (538); not undoable.
class TTaskErrDlog : public TTaskCommand {
public:
    explicit TTaskErrDlog(TTaskView &view);
    void Doit() override;
};

// Parent Attachments (866): each connection of the parent's subdiagram shape that leads to this
// diagram comes down as a free horizontal connection, one row per line, named by the shape at its
// other end; not undoable.
class TTaskConnectsFromParent : public TTaskCommand {
public:
    explicit TTaskConnectsFromParent(TTaskView &view);
    void Doit() override;
    void CopyParentConnection(TDgmShape &line, std::int16_t subdiagramID, std::int16_t y);
};

// The offset by which the last Cut or Copy of task shapes moved the copied shapes; a paste in
// place moves them back by it.
extern SPoint LastTaskCopyOffset;
