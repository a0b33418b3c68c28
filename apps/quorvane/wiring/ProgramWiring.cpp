#include "quorvane/wiring/ProgramWiring.h"

#include "app/core/AppGlobals.h"
#include "app/core/FrameworkParts.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "runtime/draw/DrawingState.h"

void WireProgramServices()
{
    InitDrawingState();
    RegisterFrameworkParts();
}

void WireProgramCommands()
{
    if (App)
        RegisterFrameworkCommands(*App);
    else
        RegisterDocumentFileCommands();
}
