#include "structured/services/DFDCommandHooks.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/TCommand.h"

#include <map>

namespace {

ServiceTable<CommandNumber, DFDViewCommandMaker> &makers()
{
    static ServiceTable<CommandNumber, DFDViewCommandMaker> registered;
    return registered;
}

} // namespace

void RegisterDFDViewCommand(CommandNumber number, DFDViewCommandMaker maker)
{
    makers().Register(number, std::move(maker));
}

void UnregisterDFDViewCommand(CommandNumber number)
{
    makers().Unregister(number);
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
    const DFDViewCommandMaker maker = *makers().Find(number);
    return maker(view, number);
}

void ResetDFDCommandHooks()
{
    makers().Clear();
}
