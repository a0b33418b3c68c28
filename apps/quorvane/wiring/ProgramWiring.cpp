/*
 * Starts the program's parts in two steps by calling their registration functions one after
 * another. The first function takes nothing and needs no application object, while the second
 * passes the one that App points to into the parts that add commands to it. Neither keeps a record
 * of having run, and no result is checked here.
 */
#include "quorvane/wiring/ProgramWiring.h"

#include "app/core/AppGlobals.h"
#include "app/FrameworkParts.h"
#include "app/core/ProgramStyle.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "classmodel/ClassModelParts.h"
#include "codegen/CodeGenParts.h"
#include "diagram/DiagramParts.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/links/DictionaryLinkParts.h"
#include "dicttools/DictToolsParts.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "objecttask/task/TaskDiagramParts.h"
#include "objecttask/object/ObjectDiagramParts.h"
#include "requirements/RequirementsParts.h"
#include "runtime/draw/DrawingState.h"
#include "screen/ScreenParts.h"
#include "scripting/ScriptingParts.h"
#include "shapes/ShapeParts.h"
#include "statemodel/StateModelParts.h"
#include "reports/ReportsParts.h"
#include "structured/StructuredParts.h"

void WireProgramServices()
{
    // Before any window is made, so that none is polished twice.
    InstallProgramStyle();
    InitDrawingState();
    RegisterFrameworkParts();
    // Before the application object makes its prototype shapes.
    RegisterShapeParts();
    RegisterDiagramParts();
    RegisterDictionaryParts();
    RegisterDictionaryLinkParts();
    RegisterClassModelParts();
    RegisterDictToolsParts();
    RegisterEntryDialogsParts();
    RegisterCodeGenParts();
    RegisterStructuredParts();
    RegisterTaskDiagramParts();
    RegisterObjectDiagramParts();
    RegisterRequirementsParts();
    RegisterReportsParts();
    RegisterScriptingParts();
    RegisterStateModelParts();
    RegisterScreenParts();
}

// App is read when this is called, so calling it before the frame exists takes the else branch and
// leaves the framework, dictionary tool, code generation and scripting commands unregistered.
void WireProgramCommands()
{
    if (App) {
        RegisterFrameworkCommands(*App);
        RegisterDictToolsCommands(*App);
        RegisterCodeGenCommands(*App);
        RegisterScriptingCommands(*App);
    } else {
        // The four calls above dereference App, so without it only this registration, which takes
        // no application object, can be made.
        RegisterDocumentFileCommands();
    }
}
