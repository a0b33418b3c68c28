/*
 * Keeps the registered makers and commands in function-local statics: two tables keyed by command
 * number and a single sketch maker. Callers can ask whether an entry is available, and the Make
 * and Run functions repeat that test themselves, reporting the missing command before they return
 * null or false.
 */
#include "classmodel/services/ERDCommandHooks.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/TCommand.h"
#include "app/services/NotAvailable.h"
#include "shapes/base/TDgmShape.h"

#include <string>

namespace {

// Built on first use, so a registration made during static initialization of another source file
// still finds a constructed table.
ServiceTable<CommandNumber, ERDViewCommandMaker> &viewMakers()
{
    static ServiceTable<CommandNumber, ERDViewCommandMaker> makers;
    return makers;
}

ServiceTable<CommandNumber, ERDDocumentCommand> &documentCommands()
{
    static ServiceTable<CommandNumber, ERDDocumentCommand> commands;
    return commands;
}

ERDSketchMaker &sketchMaker()
{
    static ERDSketchMaker maker;
    return maker;
}

std::string commandName(CommandNumber number)
{
    return "Command " + std::to_string(number) + " of class and data models";
}

} // namespace

void RegisterERDViewCommand(CommandNumber number, ERDViewCommandMaker maker)
{
    viewMakers().Register(number, std::move(maker));
}

void UnregisterERDViewCommand(CommandNumber number)
{
    viewMakers().Unregister(number);
}

bool ERDViewCommandAvailable(CommandNumber number)
{
    const auto found = viewMakers().find(number);
    // A number registered with an empty function counts as unavailable, which keeps the later call
    // from throwing std::bad_function_call.
    return found != viewMakers().end() && found->second;
}

std::unique_ptr<TCommand> MakeERDViewCommand(TERDView &view, CommandNumber number, bool internalTransfer)
{
    if (!ERDViewCommandAvailable(number)) {
        ReportNotAvailable(commandName(number));
        return nullptr;
    }
    // Copied out of the table, so the function stays alive if its own call changes the
    // registrations.
    const ERDViewCommandMaker maker = *viewMakers().Find(number);
    return maker(view, number, internalTransfer);
}

void RegisterERDSketch(ERDSketchMaker maker)
{
    sketchMaker() = std::move(maker);
}

bool ERDSketchAvailable()
{
    return static_cast<bool>(sketchMaker());
}

std::unique_ptr<TCommand> MakeERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape)
{
    if (!sketchMaker()) {
        ReportNotAvailable("Drawing on class and data models");
        return nullptr;
    }
    // Ownership of the new shape passes to the maker; in the unavailable case above, the shape is
    // destroyed on return.
    return sketchMaker()(view, std::move(newShape));
}

void RegisterERDDocumentCommand(CommandNumber number, ERDDocumentCommand command)
{
    documentCommands().Register(number, std::move(command));
}

void UnregisterERDDocumentCommand(CommandNumber number)
{
    documentCommands().Unregister(number);
}

bool ERDDocumentCommandAvailable(CommandNumber number)
{
    const auto found = documentCommands().find(number);
    return found != documentCommands().end() && found->second;
}

bool RunERDDocumentCommand(TERDDoc &document, CommandNumber number)
{
    if (!ERDDocumentCommandAvailable(number)) {
        ReportNotAvailable(commandName(number));
        return false;
    }
    // A copy: the command may register or unregister while it runs.
    const ERDDocumentCommand command = *documentCommands().Find(number);
    command(document, number);
    return true;
}

void ResetERDCommandHooks()
{
    viewMakers().Clear();
    documentCommands().Clear();
    sketchMaker() = nullptr;
}
