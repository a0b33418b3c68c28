#pragma once

#include "statemodel/window/STDCommands.h"

// Document Defaults (854) of a state model: the "Document Defaults" dialog; what it changes
// cannot be undone.
class TSTDDefaults : public TSTDCommand {
public:
    explicit TSTDDefaults(TSTDView &view);
    void Doit() override;
};

// Posts Document Defaults for the document's diagram view; nothing while it has none.
void PostSTDDocumentDefaults(TSTDDoc &document);
