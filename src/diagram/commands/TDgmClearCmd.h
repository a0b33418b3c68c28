#pragma once

#include "diagram/commands/TReplaceCmd.h"

class TMultiView;

// Delete (106) of the levelled kinds: the selection is remembered and taken out (undo puts it
// back), nothing stays selected, and references to the removed shapes are checked.
class TDgmClearCmd : public TReplaceCmd {
public:
    explicit TDgmClearCmd(TMultiView &view);
    void Doit() override;

private:
    TMultiView &fClearView;
};
