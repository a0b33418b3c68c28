#pragma once

#include "diagram/commands/TReplaceCmd.h"

#include <memory>

class TConnection;
class TERDDoc;
class TERDView;

// The private clipboard document of a Cut or Copy: a class or data model of the source's type with
// the source's settings, notation and display switches, and one empty diagram.
std::unique_ptr<TERDDoc> MakeERDClipboardDocument(const TERDDoc &source);

// Cut (103) and Copy (104) of class and data models: the selected shapes are copied into a new
// private clipboard document of the kind, which takes the source's settings; a copied line keeps
// only the ends whose nodes were copied with it (the other end stays unattached, named after its
// node when NameUnattachedEnds is set), and a copied node keeps only the copied lines. Cut then
// hides the selection until it is undone or committed.
class TERDCutCopyCmd : public TReplaceCmd {
public:
    TERDCutCopyCmd(CommandNumber number, TERDView &view);

    void Doit() override;

    bool NameUnattachedEnds = false;
    TERDView &fERDView;
    TERDDoc &fERDDoc;

private:
    // A copied line whose node stays behind loses that end.
    void detachUncopiedEnds(TConnection &line) const;
};

// Delete (106): the selection is hidden until the command is undone or committed.
class TERDClearCmd : public TReplaceCmd {
public:
    explicit TERDClearCmd(TERDView &view);

    void Doit() override;

    TERDView &fERDView;
};
