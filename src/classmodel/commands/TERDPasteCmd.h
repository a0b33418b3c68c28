#pragma once

#include "diagram/commands/TDgmPasteCmd.h"

#include <string>

class TERDDoc;
class TERDView;

// Paste (105) of class and data models. The private clipboard must hold a class or data model of
// the same notation and display settings (each difference has its own message, the last failing
// check's is shown); the shapes come centred in the window (in place while a diagram is
// duplicated, or with Shift), selected. A pasted subdiagram whose name the document already has
// is renamed "Copy<n>of<name>" and gets a child diagram of its own; a pasted structure takes the
// next free structure number. Without a clipboard of the kind, a picture on the system clipboard
// is pasted.
class TERDPasteCmd : public TDgmPasteCmd {
public:
    TERDPasteCmd(TERDView &view, bool internalTransfer);

    void Doit() override;
    bool CheckPasteCompatible(TMultiDoc &clipboardDocument) override;

    TERDView &fERDView;
    TERDDoc &fERDDoc;

private:
    void placePastedShape(TDgmShape &shape);
};

// The offset by which the last Cut or Copy of class and data models moved the copied shapes; a
// paste in place moves them back by it.
extern SPoint LastERDCopyOffset;
