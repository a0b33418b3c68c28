#pragma once

#include "statemodel/window/STDCommands.h"
#include "statemodel/generate/StateTableGeneration.h"

// Generate Table (543): the "Generate Table" dialog makes a new state table from the current
// diagram; the table is a new one, so there is nothing to undo.
class TGenerateTable : public TSTDCommand {
public:
    explicit TGenerateTable(TSTDView &view);
    void Doit() override;

    StateTableGenerationOptions fOptions;
};
