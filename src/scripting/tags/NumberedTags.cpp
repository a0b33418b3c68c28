// Tags that carry a number or a name in their keyword: the numbered questions and their answers,
// the registered tools, and the procedures of the user tag library; and EXECUTE, which starts a
// program or calls a library procedure. Programs are started with an argument list, never through
// a command interpreter (RunExternalTool).
#include "app/options/AppOptions.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/dialogs/TQuestionDlg.h"
#include "scripting/storage/ScriptFiles.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cctype>

#include <string>

namespace {

// A run that a document started asks before anything starts; the user's own scripts never do.
bool mayStart(ScriptInterpreter &s, const std::string &program, const std::string &argument)
{
    return !s.fProgramCheck || s.fProgramCheck(program, argument);
}

// A program field that starts with "/" is a path of this machine as written: no expression begins
// with a division, so reading it as one could only lose the path.
bool plainAbsolutePath(const std::string &field, std::string &path)
{
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string::npos || field[start] != '/')
        return false;
    path = field.substr(start, field.find_last_not_of(' ') - start + 1);
    return true;
}

// A bare relative program name as a script's author writes it beside the script (mark.sh,
// tools/make-index): only file-name characters, not a number, and no variable, array or list of
// that name. Read as an expression it would be an unknown name, and the program the script folder.
bool bareProgramName(const ScriptInterpreter &s, const std::string &field, std::string &name)
{
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    const std::string text = field.substr(start, field.find_last_not_of(' ') - start + 1);
    bool digitsOnly = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool nameChar = std::isalnum(u) != 0 || c == '_' || c == '-' || c == '.' || c == '/' || u >= 0x80;
        if (!nameChar)
            return false;
        if (std::isdigit(u) == 0 && c != '.')
            digitsOnly = false;
    }
    if (digitsOnly || s.NameKind(text) != 0)
        return false;
    name = text;
    return true;
}

// The script folder a program name is looked up in: a folder stored the Windows way names the same
// folder here with "/" between its parts, and the name follows after one "/".
platform::FilePath programInScriptFolder(const platform::FilePath &scriptFolder, const std::string &name)
{
    QString folder = scriptFolder.toQString();
#ifndef Q_OS_WIN
    if (!folder.startsWith(QStringLiteral("\\\\")))
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return platform::FilePath::fromQString(folder) / platform::FilePath::fromRecorded(name);
}

int numberAfter(const std::string &keyword, std::size_t prefix)
{
    return std::stoi(keyword.substr(prefix));
}

// The user tag library lives in the script folder only: a library is code, and the script folder
// is the one place a script's author chose.
platform::FilePath userTagLibrary(const ScriptInterpreter &s)
{
    return s.fScriptPath / platform::FilePath::fromFileSystem("UserTag.DLL");
}

void callUserTag(ScriptInterpreter &s, const std::string &keyword, std::string &result)
{
    std::string params;
    if (!s.fQuotedStrInExpression.empty()) {
        params = std::move(s.fQuotedStrInExpression);
        s.fQuotedStrInExpression.clear();
    } else {
        params = s.OptionalTagParameter(true);
    }
    const std::string procedure = keyword.substr(3);
    if (!mayStart(s, userTagLibrary(s).inMessage(), procedure)) {
        // Refused: the tag gives nothing, and a loop tag's body is passed over.
        if (keyword.size() > 12 && keyword.compare(0, 12, "TAGBEGINEACH") == 0)
            s.SkipToEndEach();
        return;
    }
    if (s.fTagStackLevel >= ScriptInterpreter::kMaxStackLevel) {
        CustomMessage = "USER TAGS NESTED TOO DEEPLY" + MessageSeparator + "The report generation stopped at %%"
                        + keyword + ": user tags may call each other only "
                        + std::to_string(ScriptInterpreter::kMaxStackLevel) + " levels deep.";
        LastError = kCustomMessage;
        return;
    }
    ++s.fTagStackLevel;
    TagStack &level = s.fTagStack[std::size_t(s.fTagStackLevel - 1)];
    level.Looping = false;
    level.Keyword = keyword;
    const auto call = [&] {
        s.fTagParameters = params;
        s.fTagReturn.clear();
        RunExternalTool(userTagLibrary(s), procedure);
    };
    call();
    if (keyword.size() > 12 && keyword.compare(0, 12, "TAGBEGINEACH") == 0) {
        StackRec &loop = s.CurrentLevel();
        const std::int64_t savedIndex = loop.ScriptIndex;
        const std::int64_t bodyStart = s.fScriptIndex;
        bool again = s.fTagStack[std::size_t(s.fTagStackLevel - 1)].Looping;
        while (again && LastError == 0) {
            loop.ScriptIndex = bodyStart;
            s.fScriptIndex = bodyStart;
            s.ProcessScript();
            call();
            TagStack &now = s.fTagStack[std::size_t(s.fTagStackLevel - 1)];
            again = now.Looping;
            now.Looping = false;
        }
        s.fScriptIndex = bodyStart;
        s.SkipToEndEach();
        loop.ScriptIndex = savedIndex;
    }
    result = s.fTagReturn;
    --s.fTagStackLevel;
}

constexpr int kInvalid = -2;

// The slot of QUESTIONnn or RESPONSEnn: -1 for two characters that are no number, kInvalid (the
// run stopped) for a keyword of another length.
int slotOf(const std::string &keyword)
{
    if (keyword.size() != 10) {
        StopInvalidTag(keyword);
        return kInvalid;
    }
    const char a = keyword[8], b = keyword[9];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

void RegisterNumberedTags(ScriptTagTable &t)
{
    // QUESTION and RESPONSE take any two characters after the keyword; only a number is a slot.
    for (const int digits : {2, 0}) {
        t.AddJoined("QUESTION", digits, [](ScriptInterpreter &s, const std::string &k, std::string &) {
            const int slot = slotOf(k);
            if (slot == kInvalid)
                return;
            const std::string param = s.TakeTagParameter(true);
            const std::string question = s.FindVariable(param) >= 0 ? s.ValueOrName(param) : param;
            // A run without a user (batch runs) must not wait for a dialog.
            if (slot < 0 || !Interactive)
                return;
            s.fResponseStrs[std::size_t(slot)] = ShowQuestionDialog(s, QStringLiteral("Question"), question, true);
        });
        t.AddJoined("RESPONSE", digits, [](ScriptInterpreter &s, const std::string &k, std::string &r) {
            const int slot = slotOf(k);
            if (slot >= 0)
                r = s.fResponseStrs[std::size_t(slot)];
        });
    }
    t.AddJoined("TOOL", 2, [](ScriptInterpreter &s, const std::string &k, std::string &) {
        const int n = numberAfter(k, 4);
        if (!AppOptions || n < 1 || n > int(AppOptions->Tools.size()))
            return;
        const ToolsRec &tool = AppOptions->Tools[std::size_t(n - 1)];
        if (mayStart(s, tool.Path, tool.Parameters))
            RunExternalTool(platform::FilePath::fromRecorded(tool.Path), tool.Parameters);
    });
    t.AddJoined("TAG", 0, callUserTag);
    t.AddJoined("TAGBEGINEACH", 0, callUserTag);

    t.Add(TagFamily::General, "EXECUTE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true), first;
        s.TakeParameter(params, first);
        std::string path;
        if (!plainAbsolutePath(first, path) && !bareProgramName(s, first, path)) {
            path = s.DoGetVariable(first);
            if (LastError != 0)
                return;
        }
        const platform::FilePath program = IsFullScriptPath(path) ? platform::FilePath::fromRecorded(path)
                                                                  : programInScriptFolder(s.fScriptPath, path);
        // A parameter that is a plain absolute path (a file for the program) is taken as written
        // too: read as an expression, its leading "/" would be a division.
        std::string parameter;
        if (!params.empty() && !plainAbsolutePath(params, parameter)) {
            parameter = s.DoGetVariable(params);
            if (LastError != 0)
                return;
        }
        if (!mayStart(s, program.inMessage(), parameter))
            return;
        LastError = StartExternalTool(program, parameter);
        // A name that was read as a program beside the script says where it was looked for.
        if (LastError == kToolNotFound) {
            CustomMessage = MessageTextForBox(kToolNotFound) + MessageSeparator
                            + "The program looked for: " + program.inMessage();
            LastError = kCustomMessage;
        }
        ShowLastError();
        LastError = 0;
    });
}
