#pragma once

#include "diagram/commands/TMultiCmd.h"

class TERDDoc;
class TERDView;

// The base of the class and data model editor's commands: the diagram command with its view and
// document typed for this editor.
class TERDCommand : public TMultiCmd {
public:
    TERDCommand(CommandNumber number, TERDView &view);

    TERDView &fERDView;
    TERDDoc &fERDDoc;
};
