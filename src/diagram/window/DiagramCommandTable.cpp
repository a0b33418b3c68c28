/*
 * Carries out diagram commands by number from two sources: a table of handlers registered at run
 * time, and a fixed set of built-in commands. A run looks in the table first, so a registered
 * handler replaces a built-in of the same number, and unregistering it brings the built-in back. A
 * number found in neither is reported to the user by name. Built-ins become command objects that
 * are posted to the application, or run and committed on the spot when there is none.
 */
#include "diagram/window/DiagramCommandTable.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/SharedEditCommands.h"
#include "diagram/commands/TDgmParams.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/view/TMultiView.h"

#include <map>

namespace {

ServiceTable<CommandNumber, DiagramCommandHandler> &table()
{
    // Built on the first call, so a registration made during static initialisation finds a ready
    // table whatever the order of the source files.
    static ServiceTable<CommandNumber, DiagramCommandHandler> handlers;
    return handlers;
}

// The recolour items of the Format menu and their colours (red, green, blue).
SystemColor menuColour(CommandNumber number)
{
    static constexpr std::uint8_t rgb[7][3] = {{0, 255, 0},   {255, 255, 0}, {192, 192, 192}, {255, 0, 0},
                                               {255, 0, 255}, {0, 0, 255},   {0, 0, 0}};
    // The index holds only for 123 to 129, which runBuiltIn checks before calling. Red goes into
    // the lowest byte: 124 takes row 1 (255, 255, 0) and gives 0x00FFFF, 128 takes row 5 (0, 0,
    // 255) and gives 0xFF0000.
    const auto *c = rgb[number - 123];
    return SystemColor(c[0]) | SystemColor(c[1]) << 8 | SystemColor(c[2]) << 16;
}

// The diagram-wide commands of this framework, reached by their menu numbers.
bool builtIn(CommandNumber number)
{
    // A number accepted here counts as available and is sent to runBuiltIn, so that function must
    // be able to carry it out.
    if (number >= 123 && number <= 129)
        return true;
    switch (number) {
    case cmdColorGrid:
    case kPickColorMenuCommand:
    case kFindNextCommand:
    case kFindCommand:
    case kTitleBlockCommand:
    case kBringToFrontCommand:
    case kSendToBackCommand:
    case kRenumberCommand:
    case kDiagramParametersCommand:
    case kAlignmentPaletteCommand:
    case kObjectSizePaletteCommand:
    case kDefaultColorCommand:
    case kBackgroundColorMenuCommand:
    case kIconManagerCommand:
    case kImportDiagramsCommand:
        return true;
    default:
        return false;
    }
}

// Only the Diagram Parameters command looks at the value. The result is that form's done flag, or
// true once a command was handed on, whatever the command itself then does.
bool runBuiltIn(TMultiView &view, CommandNumber number, std::int32_t value)
{
    if (number == kIconManagerCommand) {
        // The manager counts its own change when the user leaves it with OK.
        if (view.MultiDoc)
            ManageIcons(*view.MultiDoc);
        return false;
    }
    if (number == kDiagramParametersCommand) {
        // Done and committed at once: its done flag says whether the user completed the form. A
        // value other than 0 applies the defaults without asking (a new document from templates).
        TDgmParams params(number, &view, value != 0);
        params.Doit();
        const bool done = params.fDoneIt;
        params.Commit();
        return done;
    }
    if (number == kImportDiagramsCommand) {
        // The import is one undoable command; it asks for its options and its text itself.
        auto import = std::make_unique<TDgmImportCmd>(number, &view);
        // The move leaves the local pointer empty, so the command must not be touched after
        // posting. Without an App it is run and committed here.
        if (App) {
            App->PostCommand(std::move(import));
            App->CompleteCommand(LastMousePoint);
        } else {
            import->Doit();
            import->Commit();
        }
        return true;
    }
    std::unique_ptr<TCommand> command;
    // The seven menu colours and the colour grid all become kRecolorCommand and differ only in the
    // colour passed. With no colour picked in the grid the command stays null.
    if (number >= 123 && number <= 129)
        command = MakeDiagramWideCommand(kRecolorCommand, &view, menuColour(number));
    else if (number == cmdColorGrid)
        command = ToolBarColorPicked() ? MakeDiagramWideCommand(kRecolorCommand, &view, ToolBarColor()) : nullptr;
    else
        command = MakeDiagramWideCommand(number, &view);
    // No command was made, so nothing is run; the title block still counts as handled, while a
    // colour grid without a picked colour gives false.
    if (!command)
        return number == kTitleBlockCommand;
    if (App) {
        App->PostCommand(std::move(command));
        App->CompleteCommand(LastMousePoint);
    } else {
        command->Doit();
        command->Commit();
    }
    return true;
}

} // namespace

void RegisterDiagramCommand(CommandNumber number, DiagramCommandHandler handler)
{
    // An empty handler removes the entry instead of being stored; otherwise the number would count
    // as available and a run would call a handler with nothing in it.
    if (handler)
        table().Register(number, std::move(handler));
    else
        table().Unregister(number);
}

void UnregisterDiagramCommand(CommandNumber number)
{
    table().Unregister(number);
}

bool DiagramCommandAvailable(CommandNumber number)
{
    // Looks at the same two sources as RunDiagramCommand, so the two must be kept in step.
    return table().count(number) != 0 || builtIn(number);
}

bool RunDiagramCommand(TMultiView &view, CommandNumber number, std::int32_t value)
{
    const auto found = table().find(number);
    if (found == table().end() && builtIn(number))
        return runBuiltIn(view, number, value);
    if (found == table().end()) {
        ReportNotAvailable(DiagramCommandName(number));
        return false;
    }
    // A copy: the handler may register or unregister commands.
    const DiagramCommandHandler handler = found->second;
    return handler(view, number, value);
}

std::string DiagramCommandName(CommandNumber number)
{
    // Having a name here does not make a command available; the text serves the message for one
    // that is not. A number without a case still gets a readable text: 500 would give "Command
    // 500".
    switch (number) {
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 129:
    case 130:
    case 131:
        return "Recolouring";
    case 401:
        return "Find Same";
    case 406:
        return "Find";
    case 534:
        return "Diagram import";
    case 719:
        return "The Title Block dialog";
    case 850:
        return "Bring to Front";
    case 851:
        return "Send to Back";
    case 852:
        return "Renumber Objects";
    case 855:
        return "Properties";
    case 860:
        return "The Diagram Parameters dialog";
    case 896:
        return "Alignment";
    case 907:
        return "Object Size";
    case 1809:
        return "Default Foreground";
    case 1864:
        return "Background colour";
    case 2670:
        return "The Icon Manager";
    default:
        return "Command " + std::to_string(number);
    }
}
