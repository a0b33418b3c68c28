#pragma once

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TDgmSketchCmd.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

class TScreenDoc;
class TScreenView;

// The base of the screen editor's commands: the diagram command with its view and document typed
// for this editor.
class TScreenCommand : public TMultiCmd {
public:
    TScreenCommand(CommandNumber number, TScreenView &view);

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;
};

// Dragging out a new object (1010): the outline follows the mouse at the type's size (organizer
// 200 by 200, field, button and menu 120 by 28, symbol 32 or 64 square, path 18 square); a drawn
// line is drawn point by point, one command per press, and cannot be undone. On release the
// object is added and selected, its properties asked for where it has any, and it joins the
// panel organizer that holds it; a cancelled dialog takes the new object out again and leaves
// nothing to undo.
class TScreenSketch : public TDgmSketchCmd {
public:
    // newShape null: the press continues the line the view is drawing point by point.
    TScreenSketch(TScreenView &view, std::unique_ptr<TDgmShape> newShape);

    // A screen has no connector and numbers nothing; a new object joins its panel organizer,
    // and a refused one shows why.
    void Doit() override;

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;

private:
    void setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point) override;
};

// Cut (103), Copy (104) and the document's internal Delete (106, a transfer): the selection, with
// the members of selected panel organizers, goes into a clipboard screen document; a copied
// member whose organizer stays behind leaves its panel. Cut and Delete take the objects off the
// diagram and count a change; Copy leaves them and counts none.
class TScreenCutCopyCmd : public TReplaceCmd {
public:
    TScreenCutCopyCmd(CommandNumber number, TScreenView &view);
    void Doit() override;

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;
};

// Delete (106): the selection, with the members of selected panel organizers, leaves the diagram
// without a clipboard copy.
class TScreenClearCmd : public TReplaceCmd {
public:
    explicit TScreenClearCmd(TScreenView &view);
    void Doit() override;

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;
};

// Paste (105): the objects of the clipboard screen document, centred in the visible part (with
// Shift, or while a diagram is being duplicated, where they were copied from); a bitmap on the
// system clipboard becomes a picture. Only the Paste command checks the object count (36); the
// document's internal transfers do not. Pasted members take the new identifier of their pasted
// organizer; one whose organizer was not pasted joins the organizer that holds it.
class TScreenPasteCmd : public TDgmPasteCmd {
public:
    TScreenPasteCmd(TScreenView &view, bool checkObjectCount);

    void Doit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;
    void FixupPastedShapes() override;

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;
    bool fCheckObjectCount = false;
    bool fRefused = false;
};

// Document Defaults (854) and Customize Verify Reports (538); not undoable.
class TScreenDefaults : public TScreenCommand {
public:
    explicit TScreenDefaults(TScreenView &view);
    void Doit() override;
};

class TScreenErrDlog : public TScreenCommand {
public:
    explicit TScreenErrDlog(TScreenView &view);
    void Doit() override;
};

// The offset by which the last Cut or Copy of screen objects moved them; a paste in place moves
// them back by it.
extern SPoint LastScreenCopyOffset;

// Whether Paste has something to paste into a screen: a clipboard screen document or a bitmap.
bool ScreenPasteAvailable();
