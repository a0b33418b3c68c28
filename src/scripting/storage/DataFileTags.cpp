// The data-file tags of scripts: a run's variables, arrays and named lists exchanged with data
// files through three parallel lists (names, type texts, value texts) that the run keeps.
#include "runtime/messages/MsgB.h"
#include "platform/CharacterReferences.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/storage/ScriptFiles.h"
#include "runtime/text/DelimitedFields.h"

#include "app/options/DataFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string field(ScriptInterpreter &s, std::string &params)
{
    std::string f;
    s.TakeParameter(params, f);
    return f;
}

// A file parameter without "." names a variable that holds the file name; a name that is not a
// full path lies in the script folder.
platform::FilePath dataFilePath(ScriptInterpreter &s, const std::string &text)
{
    // Stored text, as the script holds it: its references are the letters of the file's name.
    return ScriptFileIn(s.fScriptPath, text.find('.') == std::string::npos ? s.DoGetVariable(text) : text);
}

std::vector<std::string> splitAt(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            text += kDataValueSeparator;
        text += items[i];
    }
    return text;
}

// "#" separates the fields of a type text: units may hold anything else ("m/s" stays "m/s"),
// letters beyond the code page (held as "&#N;") included.
std::string unitsText(const std::string &units)
{
    std::string kept;
    for (std::size_t i = 0; i < units.size();) {
        if (const std::size_t reference = platform::cp1252ReferenceAt(units, i)) {
            kept.append(units, i, reference);
            i += reference;
        } else {
            if (units[i] != '#')
                kept += units[i];
            ++i;
        }
    }
    return kept;
}

int storedIndex(const ScriptInterpreter &s, const std::string &name)
{
    const auto &names = s.fDataFileVariableNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (NoCaseEqual{}(names[i], name))
            return int(i);
    return -1;
}

void addEntry(ScriptInterpreter &s, bool asName)
{
    std::string params = s.TakeTagParameter(true);
    const std::string name = field(s, params);
    const std::string units = unitsText(s.DoGetVariable(field(s, params)));
    const std::string stored = asName ? s.DoGetVariable(params) : name;
    if (LastError != 0)
        return;
    std::string type, value;
    switch (s.NameKind(name)) {
    case 1:
        type = "variable#" + units;
        value = s.fVariableValues[std::size_t(s.FindVariable(name))];
        break;
    case 2: {
        const ScriptArray &array = s.fArrays[std::size_t(s.FindArray(name))];
        type = "array#" + units + "#" + array.Dimensions;
        value = joined(array.Values);
        break;
    }
    case 3: {
        const NameListRec *list = s.NameList(s.GetNameListID(name));
        if (!list)
            return;
        type = "list#" + units + "#" + std::to_string(list->List.size());
        value = joined(list->List);
        break;
    }
    default:
        return;
    }
    const int at = storedIndex(s, stored);
    if (at >= 0) {
        s.fDataFileVariableNames[std::size_t(at)] = stored;
        s.fDataFileVariableTypes[std::size_t(at)] = type;
        s.fDataFileVariableValues[std::size_t(at)] = value;
        return;
    }
    s.fDataFileVariableNames.push_back(stored);
    s.fDataFileVariableTypes.push_back(type);
    s.fDataFileVariableValues.push_back(value);
}

void getEntry(ScriptInterpreter &s, bool asName)
{
    std::string params = s.TakeTagParameter(true);
    const std::string name = field(s, params);
    const std::string unitsVariable = field(s, params);
    const std::string stored = asName ? s.DoGetVariable(params) : name;
    if (LastError != 0)
        return;
    const int at = storedIndex(s, stored);
    if (at < 0)
        return;
    // Split as every type text is: units holding a letter stored as "&#N;" keep its "#".
    std::vector<std::string> type = SplitDelimitedFields(s.fDataFileVariableTypes[std::size_t(at)], "#");
    if (type.empty())
        type.emplace_back();
    const std::string &value = s.fDataFileVariableValues[std::size_t(at)];
    if (!unitsVariable.empty())
        s.SetVariableValue(unitsVariable, type.size() > 1 ? type[1] : std::string());
    const std::string &kind = type[0];
    if (kind == "variable") {
        s.SetVariableValue(name, value);
    } else if (kind == "array") {
        s.fDataBlock = value;
        s.CreateArray(name, type.size() > 2 ? type[2] : std::string("1"), std::string());
        const int found = s.FindArray(name);
        if (LastError != 0 || found < 0)
            return;
        std::vector<std::string> &elements = s.fArrays[std::size_t(found)].Values;
        const std::vector<std::string> items = splitAt(value, kDataValueSeparator);
        std::fill(elements.begin(), elements.end(), std::string());
        std::copy_n(items.begin(), std::min(items.size(), elements.size()), elements.begin());
    } else if (kind == "list") {
        s.fDataBlock = value;
        int id = s.GetNameListID(name);
        if (id == 0)
            id = s.CreateNameList(s.ValueOrName(name));
        NameListRec *list = s.NameList(id);
        if (!list)
            return;
        list->List.clear();
        // A list stored empty has no items (not one empty item).
        if (!value.empty() || (type.size() > 2 && type[2] != "0"))
            list->List = splitAt(value, kDataValueSeparator);
    }
}

} // namespace

void RegisterDataFileTags(ScriptTagTable &t)
{
    using F = TagFamily;
    t.Add(F::Files, "DATAFILEREAD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const platform::FilePath path = dataFilePath(s, s.TakeTagParameter(true));
        if (LastError != 0)
            return;
        if (!ScriptFileExists(path)) {
            ReportFileUnavailable(path);
            return;
        }
        ReadDataFile(path, s.fDataFileVariableNames, s.fDataFileVariableValues, s.fDataFileVariableTypes);
        // The three lists stay parallel whatever the file held.
        const std::size_t n = s.fDataFileVariableNames.size();
        s.fDataFileVariableValues.resize(n);
        s.fDataFileVariableTypes.resize(n);
    });
    t.Add(F::Files, "DATAFILEWRITE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const platform::FilePath path = dataFilePath(s, s.TakeTagParameter(true));
        if (LastError != 0)
            return;
        // A failed write is shown by the writer; the run goes on.
        WriteDataFile(path, &s.fDataFileVariableNames, s.fDataFileVariableValues, s.fDataFileVariableTypes);
        LastError = 0;
    });
    t.Add(F::Files, "DATAFILECLEAR", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.fDataFileVariableNames.clear();
        s.fDataFileVariableTypes.clear();
        s.fDataFileVariableValues.clear();
    });
    t.Add(F::Files, "DATAFILEADD",
          [](ScriptInterpreter &s, const std::string &, std::string &) { addEntry(s, false); });
    t.Add(F::Files, "DATAFILEADDASNAME",
          [](ScriptInterpreter &s, const std::string &, std::string &) { addEntry(s, true); });
    t.Add(F::Files, "DATAFILEGET",
          [](ScriptInterpreter &s, const std::string &, std::string &) { getEntry(s, false); });
    t.Add(F::Files, "DATAFILEGETASNAME",
          [](ScriptInterpreter &s, const std::string &, std::string &) { getEntry(s, true); });
}
