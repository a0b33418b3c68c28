/*
 * Passes script requests on to whatever engine has registered in ToolScriptHooks, which is defined
 * here.
 */
#include "app/services/ToolScriptServices.h"

ToolScriptServices ToolScriptHooks;

std::unique_ptr<ToolScriptRun> CreateToolScriptRun()
{
    // Without a registered maker the slot answers with a null pointer.
    return ToolScriptHooks.MakeToolScriptRun();
}

bool ToolScriptRunRegistered()
{
    return ToolScriptHooks.MakeToolScriptRun.Available();
}

bool RunTimerDrivenMethod(QObject *owner, const std::string &method)
{
    if (!ToolScriptHooks.RunTimerDrivenMethod.Available())
        return false;
    ToolScriptHooks.RunTimerDrivenMethod(owner, method);
    return true;
}
