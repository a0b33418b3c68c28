#pragma once

#include "platform/FilePath.h"
#include "runtime/services/ServiceSlot.h"

#include <memory>
#include <string>

class QObject;

// What a field script's run came to (see ToolScriptRun::JudgeField).
enum class FieldScriptResult {
    Ran,             // the script ran to its end; the requirement field text holds its answer
    NeedsDictionary, // it needs a dictionary and none is open: it did not run, and nothing was said
    Failed,          // it stopped with an error (the text says which)
};

// What tool scripts need of the report-script engine: one hidden report run at a time.
class ToolScriptRun {
public:
    virtual ~ToolScriptRun() = default;
    // Resets the interpreter for a run with the current dictionary and gives its script folder
    // (ScriptPath with folder macros expanded, or "HTML SCRIPTS" beside the program), ending in "/".
    virtual std::string InitStructures() = 0;
    // Runs the script DefaultScriptName of the script folder into DirectoryName.
    virtual void GenerateReport() = 0;
    // The run was started by a document, not by the user: a program its tags would start is asked
    // for first in the name of the document at `documentPath` (stored form; empty for one never
    // saved). Set before GenerateReport; a run the user starts never asks.
    virtual void AskBeforeProgramsOf(const std::string &documentPath) = 0;
    // The finished report is not shown in the browser, whatever the options say. Set before
    // GenerateReport.
    virtual void KeepReportUnshown() {}
    // Runs the script file only to judge or fill the requirement field
    // text: no report folder is emptied, no report file, picture or text page is written, no
    // progress window or browser shows, and no events are served meanwhile. Used instead of the
    // steps above, after nothing but the making of the run.
    virtual FieldScriptResult JudgeField(const platform::FilePath & /*scriptFile*/, std::string &failure)
    {
        failure = "The report-script engine cannot judge fields.";
        return FieldScriptResult::Failed;
    }
};

struct ToolScriptServices {
    // Registered by the report-script engine at start-up. Until then tool scripts answer with a
    // message.
    ServiceSlot<std::unique_ptr<ToolScriptRun>()> MakeToolScriptRun;
    // A timer script that is not a ".hs" file is a method of the script its owner (the interpreter
    // that queued it) is running. Registered with the engine; until then such a script has nowhere
    // to run.
    ServiceSlot<void(QObject *owner, const std::string &method)> RunTimerDrivenMethod;
};
extern ToolScriptServices ToolScriptHooks;

std::unique_ptr<ToolScriptRun> CreateToolScriptRun();
// Whether the engine has registered, without making a run.
bool ToolScriptRunRegistered();
// False when no runner is registered.
bool RunTimerDrivenMethod(QObject *owner, const std::string &method);
