// Custom data: named texts that outlive a run. Scripts store pieces of script and text under a
// name, run them as subroutines, copy them into the report and to and from files.
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/storage/ScriptFiles.h"

#include <algorithm>
#include <string>

namespace {

std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string field(ScriptInterpreter &s, std::string &params)
{
    std::string f;
    s.TakeParameter(params, f);
    return f;
}

// A file parameter of the custom data tags: a text without "." names a variable that holds the name.
platform::FilePath customDataFile(ScriptInterpreter &s, const std::string &text, const platform::FilePath &folder)
{
    return ScriptFileIn(folder, text.find('.') == std::string::npos ? s.DoGetVariable(text) : text);
}

std::string lookup(const std::string &name)
{
    std::string value;
    LookupNamedValue(name, value);
    return value;
}

// Gathers the text up to the CUSTOMDATAEND tag whose parameter is exactly `param` (case counts),
// without running anything, and leaves the position after that tag. False when there is none: the
// rest of the script is then consumed.
bool takeBody(ScriptInterpreter &s, const std::string &param, std::string &body)
{
    const std::int64_t start = s.fScriptIndex;
    const auto length = std::int64_t(s.fScript.size());
    std::string keyword;
    while (s.fScriptIndex <= length) {
        if (s.LiteralBlockStartsAt(s.fScriptIndex)) {
            s.PassLiteralBlock(false);
            continue;
        }
        if (!s.TagStartsAt(s.fScriptIndex)) {
            ++s.fScriptIndex;
            continue;
        }
        const std::int64_t tagStart = s.fScriptIndex;
        s.ReadTagKeyword(keyword);
        if (keyword != "CUSTOMDATAEND")
            continue;
        const std::size_t open = s.fScript.find('"', std::size_t(s.fScriptIndex - 1));
        const std::size_t close = open == std::string::npos ? open : s.fScript.find('"', open + 1);
        if (close == std::string::npos)
            break;
        if (s.fScript.compare(open + 1, close - open - 1, param) != 0)
            continue;
        body.assign(s.fScript, std::size_t(start - 1), std::size_t(tagStart - start));
        s.fScriptIndex = std::int64_t(close) + 2;
        s.TraceTag("CUSTOMDATAEND\"" + param + "\"");
        // The end tag never reaches the tag table, so a step stops at it here.
        if (s.fGotoNextTag && s.fDebugStep)
            s.fDebugStep(s);
        return true;
    }
    s.fScriptIndex = length + 1;
    return false;
}

} // namespace

std::string CustomDataName(ScriptInterpreter &s, const std::string &text)
{
    return lowerAscii(s.ValueOrName(StripOperatorChars(text)));
}

// The name as the script wrote it (after its variable is read): the table matches names ignoring
// case and keeps the first spelling to show.
static std::string CustomDataWrittenName(ScriptInterpreter &s, const std::string &text)
{
    return s.ValueOrName(StripOperatorChars(text));
}

void RunCustomDataScript(ScriptInterpreter &s, const std::string &method)
{
    const std::string savedMethod = s.fDebugMethod;
    s.fDebugMethod = method;
    s.RunNestedScript(lookup(CustomDataName(s, method)));
    s.fDebugMethod = savedMethod;
}

void RegisterCustomDataTags(ScriptTagTable &t)
{
    using F = TagFamily;
    const auto setOrAdd = [](bool add) {
        return [add](ScriptInterpreter &s, const std::string &, std::string &) {
            const std::string param = s.TakeTagParameter(true);
            const std::string name = CustomDataWrittenName(s, param);
            s.SkipLineBreak();
            std::string body;
            if (!takeBody(s, param, body))
                return;
            StoreNamedValue(name, add ? lookup(name) + body : body);
        };
    };
    t.Add(F::CustomDataAndXml, "CUSTOMDATASET", setOrAdd(false));
    t.Add(F::CustomDataAndXml, "CUSTOMDATAADD", setOrAdd(true));
    t.Add(F::CustomDataAndXml, "CUSTOMDATAPROCESS", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string param = s.TakeTagParameter(true);
        s.SkipLineBreak();
        RunCustomDataScript(s, param);
    });
    t.Add(F::CustomDataAndXml, "CUSTOMDATATOREPORT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.AppendOutput(lookup(CustomDataName(s, s.TakeTagParameter(true))));
    });
    t.Add(F::CustomDataAndXml, "CUSTOMDATAREAD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true);
        const std::string name = CustomDataWrittenName(s, field(s, params));
        const platform::FilePath path = customDataFile(s, params, s.fScriptPath);
        std::string text;
        if (!ScriptFileExists(path) || !ReadScriptTextFile(path, text)) {
            ReportFileUnavailable(path);
            return;
        }
        StoreNamedValue(name, text);
    });
    t.Add(F::CustomDataAndXml, "CUSTOMDATAWRITE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        if (s.RefuseFileWrite("CUSTOMDATAWRITE"))
            return;
        std::string params = s.TakeTagParameter(true);
        const std::string value = lookup(CustomDataName(s, field(s, params)));
        // Text blocks end their lines with a carriage return alone.
        std::string text;
        text.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                continue;
            text += value[i] == '\n' ? '\r' : value[i];
        }
        WriteScriptFile(customDataFile(s, params, s.fDirectoryName), text);
    });
    t.Add(F::CustomDataAndXml, "CUSTOMDATASTRCOPY", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        std::string params = s.TakeTagParameter(true);
        const std::string value = lookup(CustomDataName(s, field(s, params)));
        const std::string startText = s.DoGetVariable(field(s, params));
        const std::string countText = s.DoGetVariable(params);
        if (LastError != 0)
            return;
        const long long start = std::atoll(startText.c_str()), count = std::atoll(countText.c_str());
        if (start < 1 || count < 1 || std::size_t(start) > value.size())
            return;
        r = value.substr(std::size_t(start - 1), std::size_t(std::min<long long>(count, (long long)value.size())));
    });
    t.Add(F::CustomDataAndXml, "SETCUSTOMDATA", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true);
        const std::string name = CustomDataWrittenName(s, field(s, params));
        const std::string value = s.DoGetVariable(params);
        if (LastError == 0)
            StoreNamedValue(name, value);
    });
}
