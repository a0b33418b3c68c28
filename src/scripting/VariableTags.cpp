// Selections and selection blocks, variables and arrays, the loops a script drives itself, and the
// end of every loop body.
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "scripting/ScriptExpression.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"

#include <limits>

namespace {

using F = TagFamily;

// The name of ISSELECTION: a quoted literal, the value of a longer text, or a short text itself.
std::string selectionName(ScriptInterpreter &s, const std::string &param)
{
    // The length test keeps a bare pair of quotes out of this branch: 'a' yields a, while '' has
    // length 2 and is returned with its quotes by the last line.
    if (param.size() > 2 && param.front() == '\'' && param.back() == '\'')
        return param.substr(1, param.size() - 2);
    // Length decides the meaning of unquoted text: AB is taken as the name itself, while ABC is
    // evaluated and its value becomes the name.
    if (param.size() > 2)
        return s.DoGetVariable(param);
    return param;
}

// Keeps the first 255 bytes and leaves shorter text alone. The two selection block keywords pass
// their parameter through here, so DoSelectionBlock never sees the rest of a longer one.
std::string cut255(std::string text)
{
    if (text.size() > 255)
        text.resize(255);
    return text;
}

// A strict 16-bit conversion for the point-in-rectangle loop: false for any other text.
bool strictSmallInt(const std::string &text, std::int16_t &value)
{
    if (!ScriptExpression::IsIntegerToken(text))
        return false;
    const std::int32_t wide = ScriptExpression::ToInt32(text);
    // The range is tested on the 32-bit value because the cast below would otherwise turn 32768
    // into a valid-looking negative number. On false, `value` is left as it was.
    if (wide < std::numeric_limits<std::int16_t>::min() || wide > std::numeric_limits<std::int16_t>::max())
        return false;
    value = std::int16_t(wide);
    return true;
}

// Asked at the thousandth pass of a WHILE loop while the debugger follows the run: Yes stops in the
// debugger and goes on, No ends the loop, Cancel goes on without asking again.
bool ConfirmLongWhileLoop(ScriptInterpreter &s, std::int64_t &passes)
{
    // The counter moves only while fDebug is set, since the left operand ends the test early.
    // Passes made without the debugger therefore do not count towards the thousand.
    if (!s.fDebug || ++passes != 1000)
        return true;
    bool yes = false, cancel = false;
    AskYesNoCancel(2715, yes, cancel);
    // The counter stays at 1000 here, so the next pass makes it 1001 and the test for exactly 1000
    // no longer matches in this loop.
    if (cancel)
        return true;
    if (!yes)
        return false;
    // Starting again from zero brings the question back after another thousand passes.
    passes = 0;
    s.fGotoNextTag = true;
    if (s.fDebugStep)
        s.fDebugStep(s);
    return true;
}

// The parameter holds six fields in the order top;left;bottom;right;x;y, each evaluated before it
// is converted. An error in any field returns before RunLoop is reached.
void pointInRectangle(ScriptInterpreter &s, const std::string &, std::string &)
{
    std::string rest = s.TakeTagParameter(false);
    s.SkipLineBreak();
    std::array<std::int16_t, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With no semicolon left, the field takes all the remaining text and `rest` becomes empty.
        // Missing fields are thus evaluated as empty text, and whatever follows a sixth field is
        // ignored.
        const std::size_t cut = rest.find(';');
        const std::string field = rest.substr(0, cut);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        const std::string value = s.DoGetVariable(field);
        // An evaluation error must leave here first, or the message about whole numbers below
        // would replace it.
        if (LastError != 0)
            return;
        if (!strictSmallInt(value, values[i])) {
            CustomMessage = "BEGINEACHPTINRECT ERROR" + MessageSeparator + "\"" + value
                            + "\" is not a whole number between -32768 and 32767.";
            LastError = kCustomMessage;
            return;
        }
    }
    const auto [top, left, bottom, right, x, y] = values;
    // The left and top edges belong to the rectangle, the right and bottom ones do not. For
    // 10;20;30;40 the point x 20, y 10 is inside, while x 40 or y 30 is outside.
    const bool inside = left <= x && x < right && top <= y && y < bottom;
    // The condition holds for pass 1 at most, which makes the loop act as a conditional block.
    s.RunLoop([inside](std::int64_t pass) { return inside && pass == 1; });
}

} // namespace

void RegisterVariableTags(ScriptTagTable &t)
{
    t.Add(F::SelectionsAndVariables, "SETSELECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.SetSelection(s.TakeTagParameter(true)); });
    t.Add(F::SelectionsAndVariables, "CLEARSELECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.ClearSelection(s.TakeTagParameter(true)); });
    t.Add(F::SelectionsAndVariables, "ISSELECTION", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string name = selectionName(s, s.TakeTagParameter(false));
        // An empty name gives 0 without asking HasSelection.
        r.assign(1, !name.empty() && s.HasSelection(name) ? '1' : '0');
    });
    t.Add(F::SelectionsAndVariables, "BEGINSELECTION", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.DoSelectionBlock(cut255(s.TakeTagParameter(false)), true);
    });
    t.Add(F::SelectionsAndVariables, "NOTSELECTION", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.DoSelectionBlock(cut255(s.TakeTagParameter(false)), false);
    });
    // Both spellings get a row of their own with the same handler, so a change here reaches both.
    // The other keyword pairs below work the same way.
    for (const char *keyword : {"SETVARIABLE", "SV"}) {
        t.Add(F::SelectionsAndVariables, keyword, [](ScriptInterpreter &s, const std::string &, std::string &) {
            s.DoSetVariable(s.TakeTagParameter(false));
        });
    }
    for (const char *keyword : {"GETVARIABLE", "GV"}) {
        t.Add(F::SelectionsAndVariables, keyword, [](ScriptInterpreter &s, const std::string &, std::string &r) {
            r = s.DoGetVariable(s.TakeTagParameter(true));
        });
    }

    t.Add(F::MathAndArrays, "DATABLOCK",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.fDataBlock = s.TakeTagParameter(true); });
    for (const char *keyword : {"ARRAYDEFINE", "DEFINEARRAY"}) {
        t.Add(F::MathAndArrays, keyword, [](ScriptInterpreter &s, const std::string &, std::string &) {
            s.DefineArray(s.TakeTagParameter(true));
        });
    }
    t.Add(F::MathAndArrays, "BEGINEACHARRAY", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string param = s.TakeTagParameter(true);
        // The line break can be skipped only after the parameter has been taken, because taking it
        // moves the script position to the end of the tag.
        s.SkipLineBreak();
        s.DoBeginEachArray(param);
    });
    for (const char *keyword : {"ARRAYSET", "SETARRAY"}) {
        t.Add(F::MathAndArrays, keyword,
              [](ScriptInterpreter &s, const std::string &, std::string &) { s.DoSetArray(s.TakeTagParameter(true)); });
    }
    for (const char *keyword : {"ARRAYGET", "GETARRAY"}) {
        t.Add(F::MathAndArrays, keyword, [](ScriptInterpreter &s, const std::string &, std::string &r) {
            r = s.DoGetArray(s.TakeTagParameter(true));
        });
    }
    t.Add(F::MathAndArrays, "ARRAYGETDIMENSION", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = s.DoGetArrayDimension(s.TakeTagParameter(true));
    });
    t.Add(F::MathAndArrays, "ARRAYDIMENSION",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = s.Dimension(s.TakeTagParameter(true)); });
    t.Add(F::MathAndArrays, "ARRAYSUM", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = s.DoSumArray(s.TakeTagParameter(true));
    });

    t.Add(F::ScriptLoops, "BEGINEACHWHILE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The expression is kept as text, since it has to be evaluated anew for each pass.
        const std::string expression = s.TakeTagParameter(false);
        s.SkipLineBreak();
        // The guard against endless loops asks only while the script debugger follows the run.
        std::int64_t passes = 0;
        // The order of the tests matters: evaluation may set LastError, which is read next, and
        // the pass is counted only when both tests succeed. Only the exact text "0" counts as
        // false, so "00" or an empty value goes on. The captured locals must outlive the loop, so
        // RunLoop has to be done with the condition before the handler returns.
        s.RunLoop([&](std::int64_t) {
            return s.DoGetVariable(expression) != "0" && LastError == 0 && ConfirmLongWhileLoop(s, passes);
        });
    });
    t.Add(F::ScriptLoops, "BEGINEACHIF", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string expression = s.TakeTagParameter(false);
        s.SkipLineBreak();
        // Evaluated once, ahead of the loop, so a variable changed inside the body does not alter
        // the decision.
        const bool holds = s.DoGetVariable(expression) != "0";
        s.RunLoop([holds](std::int64_t pass) { return holds && pass == 1; });
    });
    t.Add(F::ScriptLoops, "BEGINEACHPTINRECT", pointInRectangle);

    t.Add(F::LoopEndAndSwitches, "ENDEACH", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // Only a level whose body is running knows where to go back to; an %%EndEach met anywhere
        // else (in an expression, say) has no loop to end.
        if (s.fStackLevel <= 1 || s.CurrentLevel().ScriptIndex < 1) {
            LastError = 2615;
            ShowLastError();
            return;
        }
        // The swap does two jobs: reading goes back to the position the level held, and the level
        // keeps the position reached here. With the script at 500 and the level at 120, reading
        // goes on at 120 and the level holds 500.
        std::swap(s.fScriptIndex, s.CurrentLevel().ScriptIndex);
        s.fEndEach = true;
    });
    t.Add(F::LoopEndAndSwitches, "CONTINUEEACH", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string expression = s.TakeTagParameter(true);
        s.SkipLineBreak();
        // The value is converted to a number first, so "3" sets ContinueLoop and "0" clears it.
        s.CurrentLevel().ContinueLoop = SafeAnsiStrToInt(s.DoGetVariable(expression)) != 0;
    });
}
