#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/services/AppHooks.h"
#include "platform/ToolTipDelay.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/DrawingOptions.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The drawing layer sits below the options record and keeps its own copy of what it reads; the
// tool-tip delay lives in the window system.
void toLowerLayers()
{
    if (!AppOptions)
        return;
    DrawingOptions drawing;
    drawing.PrinterFontSizeAdjustment = AppOptions->PrinterFontSizeAdjustment;
    drawing.HasFontSubstitute = AppOptions->HasFontSubstitute;
    drawing.FontSubstitute = AppOptions->FontSubstitute;
    SetDrawingOptions(drawing);
    platform::setToolTipDelay(AppOptions->HintPause);
}

// The Open Code dialog's filter, from the language preferences of the option file just read.
void buildCodeFileFilter(bool factoryWhenEmpty)
{
    BuildCustomAppFilter();
    if (factoryWhenEmpty && CodeFileFilter.empty() && AppOptions) {
        SetDefaultCodeFilters();
        BuildCustomAppFilter();
    }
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
    OptionFileHooks.mainWindow.Register([] { return static_cast<QWidget *>(FrameForm); });
    Hooks.CheckOptionFile.Register([] {
        CheckOptionFile();
        toLowerLayers();
        buildCodeFileFilter(true);
        endWhenAsked();
    });
    Hooks.ReadOptions.Register([] {
        ReadOptions();
        toLowerLayers();
        endWhenAsked();
    });
    // Every command that changes a stored option writes the option file, so this is where the
    // layers below the options record learn of the change.
    Hooks.WriteOptions.Register([] {
        toLowerLayers();
        WriteOptions();
    });
    Hooks.UseOptionFile.Register([](const std::string &path) {
        OptionFileName = path;
        ReadOptions();
        toLowerLayers();
        PositionWindow();
        Hooks.BuildToolsMenu();
        buildCodeFileFilter(false);
        endWhenAsked();
    });
}
