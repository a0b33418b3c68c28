/*
 * Connects the user tools to the running program by installing a tool host, callbacks and hooks.
 * Most of them look up AppOptions and FrameForm when called rather than when registered, so they
 * can be installed before the frame window exists. Where the frame is missing, they fall back to a
 * direct call or do nothing.
 */
#include "app/ToolWiring.h"

#include "app/AppGlobals.h"
#include "app/AppHooks.h"
#include "app/AppOptions.h"
#include "app/CommandNumbers.h"
#include "app/FrameworkOptions.h"
#include "app/TApp.h"
#include "app/TFrameForm.h"
#include "app/ToolCommands.h"
#include "app/ToolHost.h"
#include "app/dialogs/TToolsForm.h"
#include "app/services/ScriptingServices.h"
#include "runtime/Folders.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogServices.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/ExternalToolServices.h"

#include <QMenu>

namespace {

// The tool host of the running program. Between an option file read and the next write, the
// framework's settings hold the script and tool-report folders (they are copied back into the
// options before every write), so those two are read there and written to both.
class AppToolHost : public ToolHost
{
public:
    // Reading never creates the options record: without one the caller gets an empty array. The
    // setters do create it.
    ToolsArray tools() const override { return AppOptions ? AppOptions->Tools : ToolsArray{}; }
    void setTools(const ToolsArray &tools) override { CreateAppOptions().Tools = tools; }

    ToolScriptOptions scriptOptions() const override
    {
        ToolScriptOptions o;
        if (AppOptions) {
            o.HTMLReportFolder = AppOptions->HTMLReportFolder;
            o.ReportName = AppOptions->ReportName;
            o.DefaultScriptName = AppOptions->DefaultScriptName;
            o.DirectoryName = AppOptions->DirectoryName;
        }
        // Read outside the null check, so both folders are filled in even when there is no options
        // record.
        o.ScriptPath = FrameworkSettings.ScriptPath;
        o.ToolScriptReportFolder = FrameworkSettings.ToolScriptReportFolder;
        return o;
    }

    void setScriptOptions(const ToolScriptOptions &o) override
    {
        AppOptionsRecType &options = CreateAppOptions();
        options.HTMLReportFolder = o.HTMLReportFolder;
        options.ReportName = o.ReportName;
        options.DefaultScriptName = o.DefaultScriptName;
        options.DirectoryName = o.DirectoryName;
        // Sets both copies in one statement. With the record alone changed, the next write would
        // put the framework's old folder back over it.
        options.ScriptPath = FrameworkSettings.ScriptPath = o.ScriptPath;
        options.ToolScriptReportFolder = FrameworkSettings.ToolScriptReportFolder = o.ToolScriptReportFolder;
    }

    void writeOptions() override
    {
        if (Hooks.WriteOptions.Available())
            Hooks.WriteOptions();
    }

    std::string projectFolderPath() const override { return ProjectFolderPath; }
    std::string expandFolderMacros(const std::string &text) const override { return ExpandFolderMacros(text); }
    std::string findScriptFile(const std::string &name) const override { return FindScriptFile(name); }
    void setLastDialogFolder(const std::string &folder) override { LastDialogFolder = folder; }
    std::string openDialogFolder() const override { return GetOpenDialogFolder(); }
};

ExternalEditorOptions editorOptions()
{
    ExternalEditorOptions e;
    // Without options the caller gets a default-constructed set.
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

// The frame's handler for each kind of dialog tool.
void runDialogTool(DialogToolKind kind, int tool, QWidget *dialog)
{
    // With no frame to handle it, the tool runs directly, and the kind and the dialog play no
    // part.
    if (!FrameForm) {
        RunUserTool(tool);
        return;
    }
    // There is no default branch, so a new kind without a case here would do nothing.
    switch (kind) {
    case DialogToolKind::Gear:
        FrameForm->DoDialogToolCmd(tool);
        break;
    case DialogToolKind::GearLeft:
        FrameForm->DoDialogToolCmdLeft(tool);
        break;
    case DialogToolKind::Load:
        FrameForm->DoDialogToolLoadCmd(dialog, tool);
        break;
    case DialogToolKind::Click:
        FrameForm->DoDialogToolClickCmd(dialog, tool);
        break;
    case DialogToolKind::Close:
        FrameForm->DoDialogToolCloseCmd(dialog, tool);
        break;
    }
}

} // namespace

void RegisterToolServices()
{
    // Static because only its address is handed over, and the host is used long after this
    // function returns.
    static AppToolHost host;
    SetToolHost(&host);
    // The function itself is passed, so each call reads the editor options as they stand at that
    // moment.
    SetExternalEditorOptionsSource(editorOptions);
    // Gives null while there is no frame, so the receiver has to allow for a missing menu.
    SetReportMenuSource([]() -> QMenu * {
        return FrameForm ? FrameForm->TopMenu(QStringLiteral("ReportMenu")) : nullptr;
    });
    Hooks.BuildToolsMenu.Register(BuildToolsMenu);
    Hooks.RunToolScript.Register([](const std::string &script) {
        if (FrameForm)
            FrameForm->DoToolScript(script);
        else
            DoToolScript(script);
    });
    RuntimeDialogServices().runDialogTool = runDialogTool;

    // Also static: the global pointer and the tick hook below go on using it.
    static TDialogToolTimer timer;
    DialogToolTimer = &timer;
    DialogToolTimer->Init();
    ScriptingHooks.TimerScriptTick.Register([] {
        // The order matters: Tick runs on every timer tick even without a frame, and the script
        // runs only when Tick returns true and a frame exists. Testing FrameForm first would stop
        // the ticking while there is none.
        if (DialogToolTimer && DialogToolTimer->Tick() && FrameForm)
            FrameForm->DoTimerScript();
    });
}

void ShowToolsDialog()
{
    TToolsForm *form = nullptr;
    CreateDialogForm(form, FrameForm);
    // Blocks until the dialog is closed, so the form can be deleted straight afterwards.
    form->exec();
    delete form;
}

// Kept apart from RegisterToolServices because it needs the application object, which comes into
// being with the frame.
void RegisterToolCommands(TApp &app)
{
    app.RegisterCommand(cmdToolsDialog, ShowToolsDialog);
}
