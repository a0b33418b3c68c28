#include "quorvane/wiring/ProgramWiring.h"

#include "app/core/AppGlobals.h"
#include "app/core/FrameworkParts.h"
#include "app/core/ProgramStyle.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/WindowHistory.h"
#include "app/services/AppHooks.h"
#include "classmodel/ClassModelParts.h"
#include "codegen/CodeGenParts.h"
#include "diagram/dialogs/TDiagramParameters.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/links/DictionaryLinkParts.h"
#include "dicttools/DictToolsParts.h"
#include "dicttools/window/DictWindowHistory.h"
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

namespace {

// The window history records and brings back what a window shows. Every diagram kind answers
// through its document interface; a dictionary's entries are for its entry window to answer.
void registerWindowHistoryTargets()
{
    // A diagram window records its current diagram, a dictionary window the entry it shows.
    Hooks.WindowHistoryTarget.Register([](TView &view) {
        std::string target = DiagramWindowHistoryTarget(view);
        return target.empty() ? DictionaryWindowHistoryTarget(view) : target;
    });
    Hooks.ShowWindowHistoryTarget.Register([](TDocument &document, const std::string &target) {
        return ShowDiagramWindowHistoryTarget(document, target) || ShowDictionaryWindowHistoryTarget(document, target);
    });
}

} // namespace

void WireProgramServices()
{
    // Before any window is made, so that none is polished twice.
    InstallProgramStyle();
    InitDrawingState();
    RegisterFrameworkParts();
    // Before the application object makes its prototype shapes.
    RegisterShapeParts();
    RegisterDiagramParametersDialog();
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
    registerWindowHistoryTargets();
}

void WireProgramCommands()
{
    if (App) {
        RegisterFrameworkCommands(*App);
        RegisterDictToolsCommands(*App);
        RegisterCodeGenCommands(*App);
        RegisterScriptingCommands(*App);
    } else {
        RegisterDocumentFileCommands();
    }
}
