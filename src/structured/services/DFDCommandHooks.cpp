#include "structured/services/DFDCommandHooks.h"

#include "app/core/TCommand.h"

#include <map>

namespace {

std::map<CommandNumber, DFDViewCommandMaker> &makers()
{
    static std::map<CommandNumber, DFDViewCommandMaker> registered;
    return registered;
}

} // namespace

void RegisterDFDViewCommand(CommandNumber number, DFDViewCommandMaker maker)
{
    makers()[number] = std::move(maker);
}

void UnregisterDFDViewCommand(CommandNumber number)
{
    makers().erase(number);
}

bool DFDViewCommandAvailable(CommandNumber number)
{
    const auto found = makers().find(number);
    return found != makers().end() && found->second;
}

std::unique_ptr<TCommand> MakeDFDViewCommand(TDFDView &view, CommandNumber number)
{
    if (!DFDViewCommandAvailable(number))
        return nullptr;
    return makers()[number](view, number);
}

void ResetDFDCommandHooks()
{
    makers().clear();
}
