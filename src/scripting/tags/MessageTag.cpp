// MESSAGE: a text shown to the user in the script's question dialog, which the run waits for.
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/dialogs/TQuestionDlg.h"

void RegisterMessageTag(ScriptTagTable &t)
{
    t.Add(TagFamily::ApplicationControl, "MESSAGE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string param = s.TakeTagParameter(true);
        // A parameter that names a variable shows its value; any other text is shown as written.
        const std::string text = s.FindVariable(param) >= 0 ? s.ValueOrName(param) : param;
        // A run without a user (batch runs) shows no boxes, and must not wait for a dialog either.
        if (!Interactive)
            return;
        ShowQuestionDialog(s, QStringLiteral("Message"), text, false);
    });
}
