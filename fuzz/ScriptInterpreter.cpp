// Report scripts are outside input: any script text, and any expression, runs to an end without
// crashing, reading past the script or looping for ever.
//
// Input: the script, a NUL, then an expression.
#include "FuzzSupport.h"

#include "platform/ShellOpen.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptExpression.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/tags/AppAutomation.h"

#include <QDialog>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    // No one answers dialogs, opens addresses, takes commands or waits here: dialogs close at
    // once, so a script that shows one goes on as if its user closed it.
    static const bool quiet = [] {
        SetScriptDialogRunner([](QDialog &) { return 0; });
        platform::setShellOpener([](const QString &) { return false; });
        SetAppAutomationHost({[](int) {}, [] {}, [](int) {}});
        return true;
    }();
    (void)quiet;
    const auto f = fuzz::fields(data, size, 2);
    const std::string &script = f[0], &expression = f[1];

    ScriptInterpreter interpreter;
    interpreter.InitStructures(nullptr);
    // Loops a script keeps running on purpose end here, as a cancelled run would.
    long passes = 0;
    interpreter.fBeforeEachPass = [&passes](ScriptInterpreter &) {
        if (++passes > 2000)
            LastError = kCustomMessage;
    };
    interpreter.SetScript(script);
    interpreter.ProcessScript();
    fuzz::require(interpreter.fStackLevel == 1, "a loop level left open after a run");
    fuzz::require(interpreter.fScriptIndex >= 1, "the script position before the script");
    (void)interpreter.Output();

    LastError = 0;
    (void)interpreter.DoGetVariable(expression);
    LastError = 0;
    interpreter.DoSetVariable("v=" + expression);
    LastError = 0;
    std::string param = expression;
    interpreter.ExpandVariableReference(param);
    LastError = 0;
    interpreter.DefineArray(expression);
    LastError = 0;
    (void)interpreter.DoGetArray(expression);
    interpreter.EndRun();
    ResetMessageGlobals();
    return 0;
}
