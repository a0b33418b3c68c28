#pragma once

#include <QObject>

#include <string>

class ScriptInterpreter;

// What a script hands the dialog-tool queue as the owner of a method it queues: the queue keeps a
// guarded pointer to it, so a method whose run has ended is dropped instead of reaching a freed
// interpreter.
class ScriptMethodOwner : public QObject {
public:
    explicit ScriptMethodOwner(ScriptInterpreter &interpreter) : fInterpreter(interpreter) {}
    ScriptInterpreter &Interpreter() const { return fInterpreter; }

private:
    ScriptInterpreter &fInterpreter;
};

// Runs the custom data named by field 1 of `parameter` as a nested script of the run; an empty or
// unknown name is reported first ("Undefined or Empty Custom Data Reference").
void TimerDrivenMethod(ScriptInterpreter &s, const std::string &parameter);

// Answers the timer's queued methods (ToolScriptHooks.RunTimerDrivenMethod).
void RegisterTimerDrivenMethods();
