#pragma once

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmSketchCmd.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOBJDoc;
class TOBJView;
class TObj;
class TObjConnect;

// The base of the object editor's commands: the diagram command with its view and document typed
// for this editor.
class TObjCommand : public TMultiCmd {
public:
    TObjCommand(CommandNumber number, TOBJView &view);

    TOBJView &fOBJView;
    TOBJDoc &fOBJDoc;
};

// Drawing a new shape (1010): the outline follows the mouse at the document's default size of the
// shape's type; in the Sequence view objects, subdiagram shapes and modules stand at the
// interaction top, in the Timing view objects keep their centre there. Connections and polygons
// are drawn point by point, one command per press; a message's ends attach to the nodes under
// them (on a Standard-view object to an operation row), a Sequence message stays level and a
// message back to its sender becomes a loop. Lines drawn point by point cannot be undone. Every
// change to the objects and messages recomputes the Sequence view's activation bars.
class TObjSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TObjSketch(TOBJView &view, std::unique_ptr<TDgmShape> newShape);

    // A point of the message being drawn: the loop of a Sequence message back to its sender, the
    // level of a Sequence message, then the shared attachment rules.
    void AddConnectionPoint(SPoint point);

    TOBJView &fOBJView;
    TOBJDoc &fOBJDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
    void addConnectorPoint(TypedBlock &list, SPoint point) override;
    SPoint followingPoint(const TLine &line, SPoint point) override;
    void prepareNewNode(TDgmShape &shape) override;
    bool acceptsNewShape(std::int16_t type) override;
    void newShapeAdded(TDgmShape &shape) override;
    // The new shape's first dialog, when the document prompts for properties.
    void promptForProperties() override;
    bool promptsOnCreation(std::int16_t type) const override;
    std::int16_t nextNodeNumber() override;
    void shapesChanged() override;
};

// Dragging the selection (1011): the shared dragger; in the Timing view an object keeps its centre
// on the interaction top and moves only up and down; in the Sequence view the bars follow.
class TObjDragger : public TDgmShapeDragger {
public:
    explicit TObjDragger(TOBJView &view);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    TOBJDoc &fOBJDoc;

private:
    // Pins the dragged Timing objects back on the interaction top (forward) or undoes that.
    void pinTimingObjects(bool forward);
    std::vector<std::pair<TObj *, std::int16_t>> fPinned; // object and its horizontal correction
};

// Cut (103), Copy (104) and, for internal transfers, Delete (106): the selection goes into a
// clipboard document of the kind; a node and an operation keep only the selected lines, a
// connection loses the ends whose shapes stay behind (in transfer mode naming them in its
// termination name) and the couples that stay behind.
class TObjCutCopyCmd : public TReplaceCmd {
public:
    TObjCutCopyCmd(CommandNumber number, TOBJView &view, bool transferMode);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    TOBJView &fOBJView;
    TOBJDoc &fOBJDoc;
    bool fTransferMode = false;

private:
    // A copied connection whose object stays behind loses that end (named after it in a transfer)
    // and keeps only the copied couples.
    void detachUncopiedEnds(TObjConnect &line) const;
};

// Delete (106).
class TObjClearCmd : public TReplaceCmd {
public:
    explicit TObjClearCmd(TOBJView &view);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    TOBJView &fOBJView;
};

// Paste (105). The clipboard must hold an object document of the same Confine Objects, smoothing
// and method (with Confine Objects on, also of the same sizes; the last difference found is
// reported); objects are not pasted into the Timing view. A Sequence paste keeps the copied
// coordinates. Pasted subdiagram shapes whose names are in use are renamed "Copy<n>of<name>" (not
// for internal transfers).
class TObjPasteCmd : public TDgmPasteCmd {
public:
    TObjPasteCmd(TOBJView &view, bool internalTransfer);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;
    void RemapPastedIDs() override;

    TOBJView &fOBJView;
    TOBJDoc &fOBJDoc;
};

// Parent Attachments (866): each line of the subdiagram shape whose child is the current diagram
// comes down as a free horizontal line, one every 20 pixels from Y 20, from X 100 to 280, naming the
// shape it was attached to in its termination name.
class TObjConnectsFromParent : public TObjCommand {
public:
    explicit TObjConnectsFromParent(TOBJView &view);
    void Doit() override;
    void CopyParentConnection(TDgmShape &line, std::int16_t subdiagramID, std::int16_t y);
};

// The offset by which the last Cut or Copy of object shapes moved them; a paste in place moves
// them back by it.
extern SPoint LastObjCopyOffset;

// Brackets a message's guard condition: "[" before it (after a leading "*") unless it begins
// with a bracket, "]" after it unless it ends with one; texts shorter than two characters stay.
std::string BracketGuardCondition(const std::string &text);
