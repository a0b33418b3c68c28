#pragma once

#include <functional>
#include <memory>
#include <string>

// What tool scripts need of the report-script engine: one hidden report run at a time.
class ToolScriptRun
{
public:
    virtual ~ToolScriptRun() = default;
    // Resets the interpreter for a run with the current dictionary and gives its script folder
    // (ScriptPath with folder macros expanded, or "HTML SCRIPTS" beside the program), ending in "/".
    virtual std::string InitStructures() = 0;
    // Runs the script DefaultScriptName of the script folder into DirectoryName.
    virtual void GenerateReport() = 0;
};

using ToolScriptRunFactory = std::function<std::unique_ptr<ToolScriptRun>()>;

// Registered by the report-script engine at start-up. Until then tool scripts answer with a message.
void RegisterToolScriptRunFactory(ToolScriptRunFactory factory);
std::unique_ptr<ToolScriptRun> CreateToolScriptRun();
