// The application's commands that show and hide the tool windows and run the dictionary tool
// dialogs.
#include "app/toolwindows/ToolWindowCommands.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/services/RequirementServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

// Shows a hidden window, hides a shown one; false when there is no such window.
bool toggle(QWidget *window, const std::function<void()> &beforeHide = {},
            const std::function<void()> &whileShowing = {})
{
    if (!window)
        return false;
    if (ToolWindowVisible(window)) {
        if (beforeHide)
            beforeHide();
        HideToolWindow(window);
    } else {
        ShowToolWindow(window, whileShowing);
    }
    return true;
}

QRect desktopRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// The Data Types dialog in its data-type (0) or stereotype (1) form, then the tool bar refreshed.
void runTypesDialog(std::int16_t kind, const char *feature)
{
    if (!ToolWindowHooks.ShowTypesDialog.Available()) {
        ReportNotAvailable(feature);
        return;
    }
    ToolWindowHooks.ShowTypesDialog(kind);
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

} // namespace

void DoClipboardWindow()
{
    toggle(MakeToolWindow(ToolWindowKind::Clipboard));
}

void DoGlobalSearch()
{
    if (!toggle(MakeToolWindow(ToolWindowKind::GlobalSearch)))
        ReportNotAvailable("Global Text Search");
}

void DoPictureWindow()
{
    // Put away, the scrapbook keeps its place and size for its next showing (HideToolWindow).
    toggle(MakeToolWindow(ToolWindowKind::Scrapbook));
}

void DoTeamWindow()
{
    toggle(MakeToolWindow(ToolWindowKind::Team), {}, [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        // Wider than many document areas leave room for at their default place: centred, the
        // buttons and the date column stay in view.
        CentreToolWindow(TeamWindow);
        TeamWindow->raise();
        ToolWindowHooks.SetTeamButtons();
    });
}

void DoRequirementMatrixWindow()
{
    if (!ToolWindowOffered(ToolWindowKind::Matrix) || !RequirementHooks.RequirementDocIsCurrent())
        return;
    QWidget *window = MatrixWindow;
    if (window && ToolWindowVisible(window)) {
        HideToolWindow(window);
        ToolWindowHooks.ClearMatrixDocument();
        return;
    }
    // The matrix configuration is kept in the script folder.
    const std::string scripts = AppOptions ? AppOptions->ScriptPath : std::string();
    const QString folder = platform::localPath(ExpandFolderOption(scripts).toQString());
    if (scripts.empty() || !QFileInfo(folder).isDir()) {
        LastError = 2764;
        ShowLastError();
        return;
    }
    window = MakeToolWindow(ToolWindowKind::Matrix);
    if (!window)
        return;
    ShowToolWindow(window, [] { ToolWindowHooks.InitMatrixWindow(); });
}

void DoGlossary()
{
    if (!ToolWindowHooks.MakeGlossaryDialog.Available()) {
        ReportNotAvailable("The Glossary");
        return;
    }
    std::unique_ptr<QDialog> dialog(ToolWindowHooks.MakeGlossaryDialog());
    if (!dialog)
        return;
    AppOptionsRecType &o = CreateAppOptions();
    const QRect place = GlossaryDialogPlace(o.GlossaryDlgTop, o.GlossaryDlgLeft, o.GlossaryDlgWidth,
                                            o.GlossaryDlgHeight, desktopRect());
    if (!place.isNull())
        dialog->setGeometry(place);
    dialog->exec();
    const QRect closed = dialog->geometry();
    o.GlossaryDlgTop = std::int16_t(closed.top());
    o.GlossaryDlgLeft = std::int16_t(closed.left());
    o.GlossaryDlgHeight = std::int16_t(closed.height());
    o.GlossaryDlgWidth = std::int16_t(closed.width());
    dialog.reset();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void DoCompareDictionary()
{
    if (!ToolWindowHooks.ShowCompareDictionary.Available()) {
        ReportNotAvailable("Compare Dictionaries");
        return;
    }
    ToolWindowHooks.ShowCompareDictionary();
}

void DoDataTypes()
{
    runTypesDialog(0, "Data Types");
}

void DoStereotypes()
{
    runTypesDialog(1, "Stereotypes");
}

void RegisterToolWindowCommands(TApp &app)
{
    // A tool window's item is offered once its window can be made: each is made when first shown.
    app.RegisterCommand(cmdClipboardWindow, DoClipboardWindow,
                        [] { return ToolWindowOffered(ToolWindowKind::Clipboard); });
    app.RegisterCommand(cmdTeamWindow, DoTeamWindow, [] { return ToolWindowOffered(ToolWindowKind::Team); });
    app.RegisterCommand(cmdRequirementMatrix, DoRequirementMatrixWindow,
                        [] { return ToolWindowOffered(ToolWindowKind::Matrix); });
    app.RegisterCommand(cmdScrapbook, DoPictureWindow, [] { return ToolWindowOffered(ToolWindowKind::Scrapbook); });
    app.RegisterCommand(cmdGlobalSearch, DoGlobalSearch,
                        [] { return ToolWindowOffered(ToolWindowKind::GlobalSearch); });
    // The dictionary tool dialogs are offered once the dictionary tools have registered them.
    app.RegisterCommand(cmdGlossary, DoGlossary, [] { return ToolWindowHooks.MakeGlossaryDialog.Available(); });
    app.RegisterCommand(cmdCompareDictionaries, DoCompareDictionary,
                        [] { return ToolWindowHooks.ShowCompareDictionary.Available(); });
    app.RegisterCommand(cmdDataTypes, DoDataTypes, [] { return ToolWindowHooks.ShowTypesDialog.Available(); });
    app.RegisterCommand(cmdStereotypes, DoStereotypes, [] { return ToolWindowHooks.ShowTypesDialog.Available(); });
}
