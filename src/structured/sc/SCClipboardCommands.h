#pragma once

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TReplaceCmd.h"

#include <cstdint>

class TSCDoc;
class TSCView;

// Remembers the selection for a Cut, Delete or Collapse; with `alsoCouples` the couples of every
// selected link are hidden with it, so that they leave and come back with their link.
void SaveSCSelection(TSCView &view, bool alsoCouples);

// Cut (103) and Copy (104): the selection goes into a structure chart clipboard document. A copied
// module keeps only the calls and links to copied shapes, a link only the ends at copied shapes
// (and stops being a library link without its library module), a stub only its copied links. A
// couple goes only with its link. While library links are hidden, a library link goes only with
// both its modules.
class TSCCutCopyCmd : public TReplaceCmd {
public:
    TSCCutCopyCmd(CommandNumber number, TSCView &view);
    void Doit() override;
    void Commit() override;

private:
    TSCView &fSCView;
    TSCDoc &fSCDoc;
};

// Paste (105). From the menu the clipboard's grid, module sizes, numbering and header settings
// must be this chart's (25 to 29, 105); a pasted module may not land on a module (1); a pasted stub
// must keep the calls through its number flowing down the page (2), on one side of the fan (4),
// without making a call twice (3). Pasted modules and couples whose names are in use are renamed
// "Copy<n>of<name>" and a taken module number is replaced by a free one. The internal paste of
// Collapse skips the setting checks and the renaming and places the shapes at the top left.
class TSCPasteCmd : public TDgmPasteCmd {
public:
    TSCPasteCmd(TSCView &view, bool fromMenu);

    void Doit() override;
    void Commit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;
    bool CheckPasteFits(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint pastePoint) override;
    void RemapPastedIDs() override;
    void FixupPastedShapes() override;

    // 1 from the Paste command, 0 for the document's internal paste.
    bool fFromMenu = true;
    bool fRefused = false;

private:
    void fixUpPastedShape(TDgmShape &shape);
    void checkPastedStubs(TMultiDoc &clipboardDocument, const TDgmShapeList &shapes, SPoint offset);

    TSCDoc &fSCDoc;
};

// The offset by which the last Cut or Copy of structure chart shapes moved the copies; a paste in
// place moves them back by it.
extern SPoint LastSCCopyOffset;
