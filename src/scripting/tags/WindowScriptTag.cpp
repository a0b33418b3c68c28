// APPNEXTWINDOWSCRIPT: a script queues one of its custom-data methods to run, as a nested script of
// the same run, against a dialog that a later command opens.
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/storage/TimerDrivenMethod.h"
#include "scripting/tags/AppAutomation.h"

#include <memory>
#include <string>

void RegisterWindowScriptTag(ScriptTagTable &t)
{
    t.Add(TagFamily::ApplicationControl, "APPNEXTWINDOWSCRIPT",
          [](ScriptInterpreter &s, const std::string &keyword, std::string &) {
              const std::string param = s.TakeTagParameter(true);
              s.SkipLineBreak();
              const std::string method = s.DoGetVariable(param);
              if (LastError != 0)
                  return;
              if (!DialogToolTimer) {
                  StopUnavailableTag(keyword, "window scripts (this program runs no dialog-tool timer)");
                  return;
              }
              // Queued, it runs whenever a later command opens a dialog, whoever gave that command.
              if (!MayDriveProgram(s, "the window script " + method))
                  return;
              if (!s.fMethodOwner)
                  s.fMethodOwner = std::make_unique<ScriptMethodOwner>(s);
              // A full queue stops the run with its reason rather than lose a method silently.
              DialogToolTimer->Enqueue(method, s.fMethodOwner.get());
          });
}
