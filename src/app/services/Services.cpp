// Storage of the service slots and the globals that the start-up sets for higher subsystems.
#include "app/services/CodeServices.h"
#include "app/services/DiagramServices.h"
#include "app/services/DictionaryServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScreenServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolWindowServices.h"

DiagramServices DiagramHooks;
SRect DefaultPageMargins;
DictionaryServices DictionaryHooks;
TeamServices TeamHooks;
RequirementServices RequirementHooks;
bool ShowRqtRememberedChecks = false;
ScriptingServices ScriptingHooks;
std::int16_t ScreenEditorMode = 0;
CodeWindowServices CodeHooks;
std::string UndefinedTypeText;
bool CreateCodeChoice = false;

ToolWindowServices ToolWindowHooks;
QPointer<QWidget> ClipboardWindow;
QPointer<QWidget> TeamWindow;
QPointer<QWidget> MatrixWindow;
QPointer<QWidget> ScrapbookWindow;
QPointer<QWidget> GlobalSearchWindow;

namespace {

void makeHidden(QPointer<QWidget> &window, const ServiceSlot<QWidget *(QWidget *)> &maker,
                QWidget *owner)
{
    if (window || !maker.Available())
        return;
    window = maker(owner);
    if (!window)
        return;
    // A tool window is a window of its own beside the frame, never an MDI child.
    window->setWindowFlag(Qt::Window, true);
    window->hide();
}

} // namespace

void MakeToolWindows(QWidget *owner)
{
    makeHidden(ClipboardWindow, ToolWindowHooks.MakeClipboardWindow, owner);
    makeHidden(TeamWindow, ToolWindowHooks.MakeTeamWindow, owner);
    makeHidden(MatrixWindow, ToolWindowHooks.MakeMatrixWindow, owner);
    makeHidden(ScrapbookWindow, ToolWindowHooks.MakeScrapbookWindow, owner);
    makeHidden(GlobalSearchWindow, ToolWindowHooks.MakeGlobalSearchWindow, owner);
}
