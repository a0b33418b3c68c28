/*
 * Ties option file reading and writing to the application hooks and keeps two copies of the shared
 * settings in step: the record behind AppOptions and FrameworkSettings. Writes first pull the
 * framework's values into the record, and reads end by pushing the record out to the framework and
 * the drawing layer.
 */
#include "app/AppGlobals.h"
#include "app/AppHooks.h"
#include "app/FrameworkOptions.h"
#include "app/OptionFile.h"
#include "app/TFrameForm.h"
#include "runtime/draw/DrawingOptions.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The options that the framework reads through its own settings record.
template <typename Copy>
void eachFrameworkSetting(AppOptionsRecType &o, FrameworkOptions &f, Copy copy)
{
    // The callable decides the direction: it gets the record's field first and the framework's
    // second. One list thus serves both ways, and a setting missing here would travel in neither.
    copy(o.MouseDragSensitivity, f.MouseDragSensitivity);
    copy(o.AutoSave, f.AutoSave);
    copy(o.AutoSavePeriod, f.AutoSavePeriod);
    copy(o.ShowWelcomeScreen, f.ShowWelcomeScreen);
    copy(o.OpenLastProject, f.OpenLastProject);
    copy(o.LastProjectName, f.LastProjectName);
    copy(o.ScriptMenuCommand, f.ScriptMenuCommand);
    copy(o.SaveBackups, f.SaveBackups);
    copy(o.IgnoreNonStandardDPI, f.IgnoreNonStandardDPI);
    copy(o.ProjectFolder, f.ProjectFolder);
    copy(o.ScrapbookFolder, f.ScrapbookFolder);
    copy(o.SimulationFolder, f.SimulationFolder);
    copy(o.DocumentTemplatesPath, f.DocumentTemplatesPath);
    copy(o.ScriptPath, f.ScriptPath);
    copy(o.ToolScriptReportFolder, f.ToolScriptReportFolder);
    copy(o.RqtMatrixReportFolder, f.RqtMatrixReportFolder);
    copy(o.DocumentsAndGuidesFolder, f.DocumentsAndGuidesFolder);
}

void toFramework()
{
    // Without a record the framework keeps what it has, at first its factory defaults.
    if (!AppOptions)
        return;
    eachFrameworkSetting(*AppOptions, FrameworkSettings, [](auto &option, auto &setting) { setting = option; });
    // The drawing layer sits below the options record and keeps its own copy of what it reads.
    DrawingOptions drawing;
    drawing.PrinterFontSizeAdjustment = AppOptions->PrinterFontSizeAdjustment;
    drawing.HasFontSubstitute = AppOptions->HasFontSubstitute;
    drawing.FontSubstitute = AppOptions->FontSubstitute;
    SetDrawingOptions(drawing);
}

void fromFramework()
{
    if (AppOptions)
        eachFrameworkSetting(*AppOptions, FrameworkSettings, [](auto &option, auto &setting) { option = setting; });
}

void endWhenAsked()
{
    // A foreign file named as the option file ends the run once the current event is over.
    if (OptionFileEndRequested)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

} // namespace

void RegisterOptionFileHooks()
{
    // A function rather than a pointer, since FrameForm is still to be made when this runs.
    OptionFileHooksInUse().mainWindow = [] { return static_cast<QWidget *>(FrameForm); };
    // The framework's values are not copied in first here, so what the record holds after the
    // check wins.
    Hooks.CheckOptionFile.Register([] {
        CheckOptionFile();
        toFramework();
        endWhenAsked();
    });
    Hooks.ReadOptions.Register([] {
        // A field that the read leaves untouched then still carries the framework's current value
        // when the record is copied back.
        fromFramework();
        ReadOptions();
        toFramework();
        endWhenAsked();
    });
    Hooks.WriteOptions.Register([] {
        fromFramework();
        WriteOptions();
    });
    Hooks.UseOptionFile.Register([](const std::string &path) {
        fromFramework();
        // ReadOptions takes no path, so the name changes before the call. The window and the Tools
        // menu follow toFramework, so that they see the new settings.
        OptionFileName = path;
        ReadOptions();
        toFramework();
        PositionWindow();
        Hooks.BuildToolsMenu();
        endWhenAsked();
    });
}
