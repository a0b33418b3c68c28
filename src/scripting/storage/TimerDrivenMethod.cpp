/*
 * Runs a queued script method as custom data of the interpreter that its ScriptMethodOwner refers
 * to, once the hook has been registered.
 */
#include "scripting/storage/TimerDrivenMethod.h"

#include "app/services/ToolScriptServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/storage/ScriptFiles.h"

void TimerDrivenMethod(ScriptInterpreter &s, const std::string &parameter)
{
    std::string params = parameter, method;
    s.TakeParameter(params, method);
    std::string value;
    LookupNamedValue(CustomDataName(s, method), value);
    if (value.empty()) {
        // LastError is changed only for the message and then put back, so the report does not stop
        // the run and control still reaches RunCustomDataScript.
        const MessageNumber saved = LastError;
        CustomMessage = "Command Script" + MessageSeparator + "Undefined or Empty Custom Data Reference";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = saved;
    }
    RunCustomDataScript(s, method);
}

void RegisterTimerDrivenMethods()
{
    ToolScriptHooks.RunTimerDrivenMethod.Register([](QObject *owner, const std::string &method) {
        // An owner that is null or of another class fails the cast, and the call does nothing.
        if (auto *scriptOwner = dynamic_cast<ScriptMethodOwner *>(owner))
            TimerDrivenMethod(scriptOwner->Interpreter(), method);
    });
}
