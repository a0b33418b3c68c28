// A browse script run through the report-script engine.

#include "screen/browse/ScreenBrowser.h"

#include "app/documents/DocumentSlots.h"
#include "app/tools/ToolCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"

#include <QFile>

bool RunBrowseScriptInEngine(ScreenBrowser &browser, const platform::FilePath &path, const BrowseScript &script)
{
    QFile file(platform::localPath(path.toQString()));
    if (!file.open(QIODevice::ReadOnly)) {
        std::string text;
        GetMessageText(kNoSuchScriptMessage, text);
        CustomMessage = text + path.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return true;
    }
    std::string text = file.readAll().toStdString();
    file.close();

    // The closing tag reads the values back through the screen's hook; an engine that does not
    // know the tag yet leaves the read-back to this run, after the script.
    const ScriptTagTable::Row *refresh = StandardTagTable().Find("REFRESHBROWSESCREEN");
    const bool tagReadsBack = refresh && refresh->available && ScreenBrowseHooks.RefreshBrowseScreen.Available();
    if (!tagReadsBack) {
        const std::size_t closing = text.rfind(kRefreshBrowseScreenTag);
        if (closing != std::string::npos)
            text.resize(closing);
    }

    LastError = 0;
    ScriptInterpreter engine;
    engine.InitStructures(dynamic_cast<TDataDoc *>(CurrentDictionaryDocument()));
    // The script's folder with its separator, as the engine joins names to it.
    const platform::FilePath folder = path.folder();
    engine.fScriptPath = folder.empty() || folder.bytes().back() == '/' ? folder : folder.appended("/");
    // Values the script text cannot carry go straight into the engine's variables.
    for (const auto &[name, value] : script.Presets)
        engine.SetVariableValue(name, value);
    // The calculations are the prototype's, not the user's: a program they start is asked about.
    engine.fProgramCheck = [&browser](const std::string &program, const std::string &argument) {
        return browser.MayStartProgram(program, argument);
    };
    engine.SetScript(std::move(text));
    engine.ProcessScript();
    if (!tagReadsBack && LastError == 0) {
        browser.RefreshFromScript([&engine](const std::string &name, std::string &value) {
            const int at = engine.FindVariable(name);
            if (at < 0)
                return false;
            value = engine.fVariableValues[static_cast<std::size_t>(at)];
            return true;
        });
    }
    engine.EndRun();
    // What stopped the script is reported as the engine words it; browse mode goes on.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    return true;
}
