#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>

class TSCDoc;
class TSCView;

// Collapse Objects (867): the selected module's calling tree moves to the module's child diagram
// (the diagram of the module's name, made under the current one when there is none) and the
// module explodes to it. Refused for a module that already explodes (148) or that nothing calls
// (181). A module below it that is also called from outside the tree stays where it is. From the
// menu, the leaf modules left behind then explode to same-named modules of the child diagram that
// call others. Not undoable.
class TSCCollapseCommand : public TMultiCmd {
public:
    TSCCollapseCommand(TSCView &view, bool connect);
    void Doit() override;

    bool fConnect = true;

private:
    TSCView &fSCView;
    TSCDoc &fSCDoc;
};

// Every leaf module (no child list, no child diagram) of fromDiagram explodes to the diagram of a
// same-named module of toDiagram that calls others; anyDiagram takes every diagram for both. When
// several match, the last in document order wins.
void ConnectExplosions(TSCDoc &document, std::int16_t fromDiagram, std::int16_t toDiagram, bool anyDiagram);
