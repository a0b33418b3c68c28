// The application's commands that show and hide the tool windows and run the dictionary tool
// dialogs.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/services/RequirementServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindows.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/Folders.h"
#include "runtime/MsgB.h"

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

void TApp::DoClipboardWindow()
{
    toggle(ClipboardWindow);
}

void TApp::DoGlobalSearch()
{
    if (!toggle(GlobalSearchWindow))
        ReportNotAvailable("Global Text Search");
}

void TApp::DoPictureWindow()
{
    QWidget *window = ScrapbookWindow;
    toggle(window, [window] {
        // The scrapbook keeps where it was: left, top, width, height.
        window->setProperty("fPosition", QRect(window->pos(), window->size()));
    });
}

void TApp::DoTeamWindow()
{
    toggle(TeamWindow, {}, [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        TeamWindow->raise();
        ToolWindowHooks.SetTeamButtons();
    });
}

void DoRequirementMatrixWindow()
{
    QWidget *window = MatrixWindow;
    if (!window || !RequirementHooks.RequirementDocIsCurrent())
        return;
    if (ToolWindowVisible(window)) {
        HideToolWindow(window);
        ToolWindowHooks.ClearMatrixDocument();
        return;
    }
    // The matrix configuration is kept in the script folder.
    const std::string scripts = AppOptions ? AppOptions->ScriptPath : std::string();
    const QString folder = platform::localPath(platform::fromCp1252(ExpandFolderMacros(scripts)));
    if (scripts.empty() || !QFileInfo(folder).isDir()) {
        LastError = 2764;
        ShowLastError();
        return;
    }
    ShowToolWindow(window, [] { ToolWindowHooks.InitMatrixWindow(); });
}

void TApp::DoGlossary()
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

void TApp::DoCompareDictionary()
{
    if (!ToolWindowHooks.ShowCompareDictionary.Available()) {
        ReportNotAvailable("Compare Dictionaries");
        return;
    }
    ToolWindowHooks.ShowCompareDictionary();
}

void TApp::DoDataTypes()
{
    runTypesDialog(0, "Data Types");
}

void TApp::DoStereotypes()
{
    runTypesDialog(1, "Stereotypes");
}
