#include "quorvane/wiring/ProgramWiring.h"

#include "app/core/AppGlobals.h"
#include "app/core/FrameworkParts.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "classmodel/ClassModelParts.h"
#include "diagram/dialogs/TDiagramParameters.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/links/DictionaryLinkParts.h"
#include "dicttools/DictToolsParts.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"

void WireProgramServices()
{
    InitDrawingState();
    RegisterFrameworkParts();
    // Before the application object makes its prototype shapes.
    RegisterShapeParts();
    RegisterDiagramParametersDialog();
    RegisterDictionaryParts();
    RegisterDictionaryLinkParts();
    RegisterClassModelParts();
    RegisterDictToolsParts();
}

void WireProgramCommands()
{
    if (App)
        RegisterFrameworkCommands(*App);
    else
        RegisterDocumentFileCommands();
}
