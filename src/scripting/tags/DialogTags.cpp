// The tags that build a dialog for the script's user and the two ready-made selection dialogs.
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/dialogs/TUserDlg.h"

#include <string>

namespace {

// The parameter of the selection tags, or the value of the variable it names.
std::string questionAndChoices(ScriptInterpreter &s)
{
    const std::string param = s.TakeTagParameter(true);
    s.SkipLineBreak();
    const int found = s.FindVariable(param);
    return found >= 0 ? s.fVariableValues[std::size_t(found)] : param;
}

} // namespace

void RegisterDialogTags(ScriptTagTable &t)
{
    using F = TagFamily;
    const char *keywords[] = {"DIALOGBEGIN",      "DIALOGEDITTEXT", "DIALOGEDITINTEGER",
                              "DIALOGSTATICTEXT", "DIALOGLISTBOX",  "DIALOGCHECKLIST",
                              "DIALOGEDITMEMO",   "DIALOGBUTTON",   "DIALOGEND"};
    for (int kind = 1; kind <= 9; ++kind)
        t.Add(F::ScriptDialogs, keywords[kind - 1],
              [kind](ScriptInterpreter &s, const std::string &, std::string &) { DoDialogTag(s, kind); });
    t.Add(F::SelectionsAndVariables, "SELECTION", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string chosen = ShowSelectionDialog(s, questionAndChoices(s));
        if (!chosen.empty())
            s.SetSelection(chosen);
    });
    t.Add(F::SelectionsAndVariables, "MULTIPLESELECTION", [](ScriptInterpreter &s, const std::string &, std::string &) {
        ShowMultipleSelectionDialog(s, questionAndChoices(s));
    });
}
