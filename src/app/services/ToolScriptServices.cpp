#include "app/services/ToolScriptServices.h"

namespace {
ToolScriptRunFactory runFactory;
TimerDrivenMethodRunner methodRunner;
} // namespace

void RegisterToolScriptRunFactory(ToolScriptRunFactory factory)
{
    runFactory = std::move(factory);
}

std::unique_ptr<ToolScriptRun> CreateToolScriptRun()
{
    return runFactory ? runFactory() : nullptr;
}

bool ToolScriptRunRegistered()
{
    return static_cast<bool>(runFactory);
}

void RegisterTimerDrivenMethodRunner(TimerDrivenMethodRunner runner)
{
    methodRunner = std::move(runner);
}

bool RunTimerDrivenMethod(QObject *owner, const std::string &method)
{
    if (!methodRunner)
        return false;
    methodRunner(owner, method);
    return true;
}
