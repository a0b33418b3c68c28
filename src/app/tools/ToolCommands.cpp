#include "app/tools/ToolCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/services/AppHooks.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ToolReportFolder.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "runtime/programs/ToolsMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <array>
#include <utility>

std::string DialogResultText;

namespace {

constexpr size_t kLongestDefaultScriptName = 225;

void showCustom(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void showNotAvailable(const std::string &what)
{
    showCustom("NOT AVAILABLE" + MessageSeparator + what);
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The tool host and the script options give paths as their records.
QString local(const std::string &stored)
{
    return platform::localPath(platform::FilePath::fromRecorded(stored).toQString());
}

std::string stored(const QString &localPath)
{
    return platform::FilePath::fromQString(localPath).inMessage();
}

// A folder as the script options record it; empty for one no record holds.
std::string recordOf(const platform::FilePath &folder)
{
    return folder.recorded().value_or(std::string());
}

std::string withoutExtension(const std::string &name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Empties the tool report folder by the safety rule. False when the run must not go on.
bool renewReportFolder(const ToolHost &host, const std::string &folder, bool isDefault, const std::string &scriptFolder)
{
    const QString path = local(folder);
    const QStringList kept{QDir::homePath(), platform::localPath(host.projectFolderPath().toQString()),
                           local(scriptFolder), QCoreApplication::applicationDirPath()};
    switch (ToolReportFolder::classify(path, isDefault, kept)) {
    case ToolReportFolder::Action::Nothing:
        ToolReportFolder::prepare(path); // when this fails the script reports what it cannot write
        return true;
    case ToolReportFolder::Action::Remove:
        break;
    case ToolReportFolder::Action::Ask:
        if (!AskYesNoText("DELETE FOLDER", "The tool report folder " + folder
                                               + " was not made by Quorvane for tool output.  Delete it with all its "
                                                 "files before the tool script writes into it?"))
            return false;
        break;
    case ToolReportFolder::Action::Refuse:
        showCustom("FOLDER NOT EMPTIED" + MessageSeparator + "The tool report folder " + folder
                   + " is a root folder or holds your own folders, so a tool script may not empty "
                     "it.  Choose a folder of its own as the Tool Report Folder in the preferences.");
        return false;
    }
    if (!ToolReportFolder::renew(path)) {
        showCustom("FOLDER NOT EMPTIED" + MessageSeparator + "The tool report folder " + folder
                   + " could not be emptied.  The tool script did not run.");
        return false;
    }
    return true;
}

} // namespace

void RunUserTool(int tool)
{
    ToolHost *host = CurrentToolHost();
    if (!host) {
        showNotAvailable("User tools cannot run before the program options are read.");
        return;
    }
    if (tool < 1 || tool > kToolCount)
        return;
    const ToolsRec entry = host->tools().at(size_t(tool - 1));
    if (lowerAscii(entry.Path) == "script")
        DoToolScript(entry.Parameters);
    else
        RunExternalTool(host->findScriptFile(entry.Path), entry.Parameters);
}

namespace {

// `askingDocument`: null for a script the user runs; otherwise the document that named it.
// `showReport`: false for a script that only reads and sets a field, whose report nobody reads.
void runToolScript(const std::string &scriptName, const std::string *askingDocument, bool showReport = true)
{
    ToolHost *host = CurrentToolHost();
    std::unique_ptr<ToolScriptRun> run = CreateToolScriptRun();
    if (!host || !run) {
        showNotAvailable("Tool scripts need the report-script engine, which is not part of this "
                         "build.  The script "
                         + scriptName + " did not run.");
        return;
    }
    const ToolScriptOptions saved = host->scriptOptions();
    ToolScriptOptions options = saved;
    std::string script = scriptName;

    try {
        size_t lastSeparator = std::string::npos;
        for (size_t i = 0; i < script.size(); ++i)
            if (isSeparator(script[i]))
                lastSeparator = i;
        if (lastSeparator != std::string::npos) {
            // The folder part, read from at most the first 255 characters, without its separator.
            const std::string head = script.substr(0, 255);
            size_t cut = std::string::npos;
            for (size_t i = 0; i < head.size(); ++i)
                if (isSeparator(head[i]))
                    cut = i;
            options.ScriptPath = cut == std::string::npos ? std::string() : head.substr(0, cut);
            script = script.substr(lastSeparator + 1);
            host->setScriptOptions(options);
        }

        const std::string scriptFolder = run->InitStructures();
        if (askingDocument)
            run->AskBeforeProgramsOf(*askingDocument);
        if (!showReport)
            run->KeepReportUnshown();
        options = host->scriptOptions();
        script = withoutExtension(script);
        const std::string scriptFile = scriptFolder + script + ".HS";

        if (!QFileInfo(local(scriptFile)).isFile()) {
            std::string text;
            GetMessageText(kNoSuchScriptMessage, text);
            showCustom(text + stored(QFileInfo(local(scriptFile)).absoluteFilePath()));
        } else {
            // "Tool Report" in the project folder is the program's own. With no project open it goes
            // into the home folder (the root of the file system is not writable), where a folder of
            // that name may be the user's: there it is emptied only when marked as ours, or on a yes.
            std::string reportFolder;
            bool isDefault = false;
            if (!options.ToolScriptReportFolder.empty()) {
                reportFolder = recordOf(host->expandFolderMacros(options.ToolScriptReportFolder).appended("/"));
            } else if (!host->projectFolderPath().empty()) {
                reportFolder = recordOf(host->projectFolderPath().appended("/Tool Report/"));
                isDefault = true;
            } else {
                reportFolder = recordOf(platform::FilePath::fromQString(QDir::homePath()).appended("/Tool Report/"));
            }
            options.HTMLReportFolder = reportFolder;
            options.ReportName = script;
            host->setScriptOptions(options);
            if (renewReportFolder(*host, reportFolder, isDefault, scriptFolder)) {
                options.DirectoryName = reportFolder;
                if (script.size() <= kLongestDefaultScriptName)
                    options.DefaultScriptName = script;
                host->setScriptOptions(options);
                run->GenerateReport();
            }
        }
    } catch (const std::exception &error) {
        // The borrowed options below must go back whatever stopped the run.
        showCustom("SCRIPT FAILED" + MessageSeparator + "The tool script " + scriptName + " stopped: " + error.what());
    }

    // The borrowed options go back whatever happened; DirectoryName keeps the report folder.
    options = host->scriptOptions();
    options.HTMLReportFolder = saved.HTMLReportFolder;
    options.ReportName = saved.ReportName;
    options.ScriptPath = saved.ScriptPath;
    options.DefaultScriptName = saved.DefaultScriptName;
    host->setScriptOptions(options);
    host->writeOptions();
}

} // namespace

void DoToolScript(const std::string &scriptName)
{
    runToolScript(scriptName, nullptr);
}

void DoDocumentToolScript(const std::string &script, const std::string &documentPath)
{
    runToolScript(script, &documentPath);
}

void DoFieldToolScript(const std::string &script)
{
    runToolScript(script, nullptr, false);
}

void SetDialogResultText(int modalResult)
{
    static const std::array<std::pair<int, const char *>, 10> words{{
        {0, "NONE"},
        {1, "OK"},
        {2, "CANCEL"},
        {3, "ABORT"},
        {4, "RETRY"},
        {5, "IGNORE"},
        {6, "YES"},
        {7, "NO"},
        {13, "NOTOALL"},
        {14, "YESTOALL"},
    }};
    for (const auto &[result, word] : words) {
        if (result == modalResult) {
            DialogResultText = word;
            return;
        }
    }
}

void RunDialogCloseTool(int modalResult, int closeTool)
{
    SetDialogResultText(modalResult);
    RunUserTool(closeTool);
}

void BuildToolsMenu()
{
    QMenu *menu = Hooks.ReportMenu();
    ToolHost *host = CurrentToolHost();
    if (!menu || !host)
        return;
    const ToolsArray tools = host->tools();
    FillToolsMenu(
        *menu, [&tools](int tool) { return tools.at(size_t(tool - 1)).Name; },
        [](int tool) {
            if (FrameForm)
                FrameForm->DoToolCmd(tool);
            else
                RunUserTool(tool);
        });
}
