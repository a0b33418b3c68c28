#include "app/services/ToolScriptServices.h"

namespace {
ToolScriptRunFactory runFactory;
}

void RegisterToolScriptRunFactory(ToolScriptRunFactory factory)
{
    runFactory = std::move(factory);
}

std::unique_ptr<ToolScriptRun> CreateToolScriptRun()
{
    return runFactory ? runFactory() : nullptr;
}
