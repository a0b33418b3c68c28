// Storage of the hook slots and the globals that the start-up sets for higher subsystems.
#include "app/services/OptionFileServices.h"
#include "app/services/AppHooks.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryServices.h"
#include "app/services/DocumentServices.h"
#include "app/services/PrintServices.h"
#include "app/services/ProjectServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScreenServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolScriptServices.h"
#include "app/services/ToolWindowServices.h"

#include <utility>

AppHooks Hooks;
DocumentServices DocumentHooks;
ProjectServices ProjectHooks;
PrintServices PrintHooks;
SRect DefaultPageMargins;
DictionaryServices DictionaryHooks;
TeamServices TeamHooks;
RequirementServices RequirementHooks;
bool ShowRqtRememberedChecks = false;
ScriptingServices ScriptingHooks;
std::int16_t ScreenDisplayMode = 0;
std::string UndefinedTypeText;
bool CreateCodeChoice = false;

ToolWindowServices ToolWindowHooks;
QPointer<QWidget> ClipboardWindow;
QPointer<QWidget> TeamWindow;
QPointer<QWidget> MatrixWindow;
QPointer<QWidget> ScrapbookWindow;
QPointer<QWidget> GlobalSearchWindow;

namespace {

// Each kind's window and the hook that makes it.
using ToolWindowPlace = std::pair<QPointer<QWidget> &, const ServiceSlot<QWidget *(QWidget *)> &>;

// Pairs the global pointer of a kind with the slot that makes it. The pair holds references, so a
// caller that unpacks it with auto and assigns to the window part changes the global itself, not a
// copy.
ToolWindowPlace placeOf(ToolWindowKind kind)
{
    switch (kind) {
    case ToolWindowKind::Clipboard:
        return {ClipboardWindow, ToolWindowHooks.MakeClipboardWindow};
    case ToolWindowKind::Team:
        return {TeamWindow, ToolWindowHooks.MakeTeamWindow};
    case ToolWindowKind::Matrix:
        return {MatrixWindow, ToolWindowHooks.MakeMatrixWindow};
    case ToolWindowKind::Scrapbook:
        return {ScrapbookWindow, ToolWindowHooks.MakeScrapbookWindow};
    // GlobalSearch leaves the switch for the last return, which also gives a value outside the
    // enumerators a result.
    case ToolWindowKind::GlobalSearch:
        break;
    }
    return {GlobalSearchWindow, ToolWindowHooks.MakeGlobalSearchWindow};
}

// The window the tool windows belong to, given at the frame's first activation.
QPointer<QWidget> &toolWindowOwner()
{
    // The QPointer turns null by itself when the owner widget is destroyed, so a later maker gets
    // null and not a dangling pointer.
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void SetToolWindowOwner(QWidget *owner)
{
    toolWindowOwner() = owner;
}

QWidget *MakeToolWindow(ToolWindowKind kind)
{
    auto [window, maker] = placeOf(kind);
    // An existing window is returned as it is, so the maker runs again only after that window has
    // been destroyed and its QPointer has cleared itself. Without a maker the null pointer is the
    // answer.
    if (window || !maker.Available())
        return window;
    // The owner may still be null here, if SetToolWindowOwner has not run yet. The maker may also
    // return null, so the result is tested before its flags are set.
    window = maker(toolWindowOwner());
    if (window) {
        // A tool window is a window of its own beside the frame, never an MDI child.
        window->setWindowFlag(Qt::Window, true);
        window->hide();
    }
    return window;
}

bool ToolWindowOffered(ToolWindowKind kind)
{
    const auto [window, maker] = placeOf(kind);
    return window || maker.Available();
}

// Assigning fresh structures empties every slot in them at once. The tool window pointers, the
// tool window owner and plain globals such as ScreenDisplayMode keep their values.
void ResetAllHooks()
{
    Hooks = AppHooks{};
    DocumentHooks = DocumentServices{};
    ProjectHooks = ProjectServices{};
    PrintHooks = PrintServices{};
    DictionaryHooks = DictionaryServices{};
    TeamHooks = TeamServices{};
    RequirementHooks = RequirementServices{};
    ScriptingHooks = ScriptingServices{};
    ToolWindowHooks = ToolWindowServices{};
    OptionFileHooks = OptionFileServices{};
    ToolScriptHooks = ToolScriptServices{};
}
