#pragma once

#include "diagram/commands/TMultiCmd.h"

// Bring to Front (850) and Send to Back (851): the selected shapes of the current diagram move
// to the end of its drawing order (drawn last, in ascending identifier order) or to its start
// (in descending identifier order, the highest furthest back). Not undoable.
class TFrontBack : public TMultiCmd {
public:
    TFrontBack(CommandNumber number, TView *view);
    TFrontBack(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;
};
