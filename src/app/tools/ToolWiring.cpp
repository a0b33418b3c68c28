#include "app/tools/ToolWiring.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/tools/DialogTools.h"
#include "app/tools/TToolsForm.h"
#include "app/options/AppOptions.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/ScriptingServices.h"
#include "app/tools/ToolCommands.h"
#include "app/tools/ToolHost.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/ExternalToolServices.h"

#include <QMenu>

namespace {

// The tool host of the running program. Between an option file read and the next write, the
// framework's settings hold the script and tool-report folders (they are copied back into the
// options before every write), so those two are read there and written to both.
class AppToolHost : public ToolHost {
public:
    ToolsArray tools() const override { return Options().Tools; }
    void setTools(const ToolsArray &tools) override { Options().Tools = tools; }

    ToolScriptOptions scriptOptions() const override
    {
        const AppOptionsRecType &options = Options();
        ToolScriptOptions o;
        o.HTMLReportFolder = options.HTMLReportFolder;
        o.ReportName = options.ReportName;
        o.DefaultScriptName = options.DefaultScriptName;
        o.DirectoryName = options.DirectoryName;
        o.ScriptPath = options.ScriptPath;
        o.ToolScriptReportFolder = options.ToolScriptReportFolder;
        return o;
    }

    void setScriptOptions(const ToolScriptOptions &o) override
    {
        AppOptionsRecType &options = Options();
        options.HTMLReportFolder = o.HTMLReportFolder;
        options.ReportName = o.ReportName;
        options.DefaultScriptName = o.DefaultScriptName;
        options.DirectoryName = o.DirectoryName;
        options.ScriptPath = o.ScriptPath;
        options.ToolScriptReportFolder = o.ToolScriptReportFolder;
    }

    void writeOptions() override
    {
        if (Hooks.WriteOptions.Available())
            Hooks.WriteOptions();
    }

    platform::FilePath projectFolderPath() const override { return ProjectFolderPath; }
    platform::FilePath expandFolderMacros(const std::string &option) const override
    {
        return ExpandFolderOption(option);
    }
    platform::FilePath findScriptFile(const std::string &name) const override { return FindScriptFile(name); }
    void setLastDialogFolder(const platform::FilePath &folder) override { LastDialogFolder = folder; }
    platform::FilePath openDialogFolder() const override { return GetOpenDialogFolder(); }
};

ExternalEditorOptions editorOptions()
{
    ExternalEditorOptions e;
    if (!AppOptions)
        return e;
    const AppOptionsRecType &o = *AppOptions;
    e.CustomHTMLBrowser = o.CustomHTMLBrowser;
    e.HTMLBrowser = o.HTMLBrowser;
    e.CustomCodeEditor = o.CustomCodeEditor;
    e.CodeEditor = o.CodeEditor;
    e.CustomSpecEditor = o.CustomSpecEditor;
    e.SpecEditor = o.SpecEditor;
    e.CustomTestEditor = o.CustomTestEditor;
    e.TestEditor = o.TestEditor;
    return e;
}

} // namespace

void RegisterToolServices()
{
    static AppToolHost host;
    SetToolHost(&host);
    ExternalToolHooks.EditorOptions.Register(editorOptions);
    Hooks.ReportMenu.Register(
        []() -> QMenu * { return FrameForm ? FrameForm->TopMenu(QStringLiteral("ReportMenu")) : nullptr; });
    RegisterDialogToolHandler();
    Hooks.BuildToolsMenu.Register(BuildToolsMenu);
    Hooks.RunToolScript.Register([](const std::string &script) {
        if (FrameForm)
            FrameForm->DoToolScript(script);
        else
            DoToolScript(script);
    });

    static TDialogToolTimer timer;
    DialogToolTimer = &timer;
    DialogToolTimer->Init();
    ScriptingHooks.TimerScriptTick.Register([] {
        if (DialogToolTimer && DialogToolTimer->Tick() && FrameForm)
            FrameForm->DoTimerScript();
    });
}

void ShowToolsDialog()
{
    TToolsForm *form = nullptr;
    CreateDialogForm(form, FrameForm);
    form->exec();
    delete form;
}

void RegisterToolCommands(TApp &app)
{
    app.RegisterCommand(cmdToolsDialog, ShowToolsDialog);
}
