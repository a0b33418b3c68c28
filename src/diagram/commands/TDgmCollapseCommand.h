#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <functional>
#include <memory>
#include <optional>

struct DgmRec;
class TLine;

// Collapse (867): moves the selection of the current diagram one level down, into the child
// diagram of a new subdiagram shape placed in the middle of the selection. The connections that
// join a selected node to an unselected one stay behind, ending on the new shape. Offered in the
// class, entity-relationship, state, task and object documents. Not undoable.
//
// The kinds' Copy, Paste and Clear (TMultiDoc::CopySelectedShapes, PasteShapes,
// DeleteSelectedShapes) move the shapes; the new shape's "Subdiagram Properties" come from the
// properties command (TAttrCmd, command 892), or from the runner a test puts in its place.
class TDgmCollapseCommand : public TMultiCmd {
public:
    TDgmCollapseCommand(CommandNumber number, TView *view);
    TDgmCollapseCommand(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;
    // Makes, places, adds and names the new subdiagram shape; true when its properties were
    // confirmed. Otherwise the shape is taken out again.
    bool CreateSubdiagramShape();

    // Whether the document kind offers the command.
    static bool Offered(const TMultiDoc &document);

    TDgmShape *fNewShape = nullptr;

private:
    bool checkSelection();
    void shareMovedExplosions(std::int16_t childDiagram);
    void removeCollapsedShapes();
    void reattachEnd(TDgmShape &line, bool atStart);
    // Takes away everything a failed copy or paste left: the new shape and its child diagram.
    void undoPartialCollapse(std::int16_t sourceDiagram);
};

// Answers the "Subdiagram Properties" of the shape a collapse makes in place of the properties
// command: true when they were confirmed (the shape is then named and has its child diagram).
// Tests put a runner of their own here; an empty runner restores the dialog.
using SubdiagramPropertiesRunner = std::function<bool(TMultiCmd &command, TDgmShape &shape)>;
SubdiagramPropertiesRunner SetSubdiagramPropertiesRunner(SubdiagramPropertiesRunner runner);

// The steps the data flow's own collapse takes alike.

// The new child diagram gets as many pages as the clipboard's shapes need (1 to 30 each way), and
// the window's image that size.
void SizeCollapsedChild(TMultiDoc &document, DgmRec &child);
// Puts a line's end that joined a collapsed node on the border of the new shape: one pixel inside
// its centre toward `toward` across, `rise` above or below its centre toward it (kept at `toward`
// when none); a `freed` end is detached before it is attached to the new shape.
void ReattachCollapsedEnd(TMultiCmd &command, TLine &line, TDgmShape &newShape, bool atStart, SPoint toward,
                          std::optional<int> rise, bool freed);
// A refused collapse leaves nothing selected and says why.
void RefuseCollapse(TMultiDoc &document);
