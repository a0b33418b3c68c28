// The equations of a causal-loop transition are turned into report-script lines that the
// simulation runs: any equation text translates without crashing, every line it gives is one tag
// of the translator's own making (an equation can never put a tag of its choice into the script),
// and the script runs to an end.
//
// Input: the equation text.
#include "FuzzSupport.h"

#include "entrydialogs/causal/EquationScript.h"
#include "platform/ShellOpen.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/tags/AppAutomation.h"

#include <QDialog>

namespace {

std::size_t occurrences(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const bool quiet = [] {
        SetScriptDialogRunner([](QDialog &) { return 0; });
        platform::setShellOpener([](const QString &) { return false; });
        SetAppAutomationHost({[](int) {}, [] {}, [](int) {}});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const EquationTranslation translation = TranslateEquations(text);

    std::size_t from = 0;
    while (from <= translation.script.size() && !translation.script.empty()) {
        std::size_t end = translation.script.find('\r', from);
        if (end == std::string::npos)
            end = translation.script.size();
        const std::string line = translation.script.substr(from, end - from);
        from = end + 1;
        fuzz::require(line.find('\n') == std::string::npos, "a line end inside a script line");
        fuzz::require(occurrences(line, "\"") == 2 && line.back() == '"', "a script line whose quotes do not pair");
        if (startsWith(line, "%%COMMENT\""))
            continue;
        fuzz::require(startsWith(line, "%%SV\"") || startsWith(line, "%%ArraySet\"")
                          || startsWith(line, "%%ArrayDefine\""),
                      "a script line that is no assignment");
        fuzz::require(occurrences(line, "%%") == 1 + occurrences(line, "%%ArrayGet[") + occurrences(line, "%%Math["),
                      "an equation put a tag of its own into the script");
    }

    ScriptInterpreter interpreter;
    interpreter.InitStructures(nullptr);
    long passes = 0;
    interpreter.fBeforeEachPass = [&passes](ScriptInterpreter &) {
        if (++passes > 2000)
            LastError = kCustomMessage;
    };
    interpreter.SetScript(translation.script);
    interpreter.ProcessScript();
    (void)interpreter.Output();
    interpreter.EndRun();
    ResetMessageGlobals();
    return 0;
}
