// The file and folder tags of scripts: copying, testing and deleting files beside the report,
// writing the pending output to a file, splicing or running other script files, moving the
// script and report folders; and the anchor counters that give scripts unique file names.
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/FileOperations.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/storage/ScriptFiles.h"

#include "app/options/AppOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>

namespace {

std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Script files are kept with CR LF line ends; files written elsewhere may end lines with a bare LF
// or, as text blocks do, a bare CR.
std::string withCrLf(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// A path handed to a script is a record, so that SETINPUTPATH and the file tags read it back as the
// same folder (and a report shows its references as the letters); a path no record holds is given
// as message text.
std::string scriptText(const platform::FilePath &path)
{
    return path.recorded().value_or(path.inMessage());
}

} // namespace

bool ReadScriptTextFile(const platform::FilePath &path, std::string &text)
{
    QFile in(LocalScriptFile(path));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    text = withCrLf(in.readAll().toStdString());
    return true;
}

void ReportFileUnavailable(const platform::FilePath &path)
{
    std::string text;
    GetMessageText(2629, text);
    CustomMessage = text + path.inMessage() + "?";
    LastError = kCustomMessage;
}

bool WriteScriptFile(const platform::FilePath &path, const std::string &bytes)
{
    if (ScriptFileExists(path) && Interactive
        && !AskYesNoText("Replace File", "Replace existing file, " + path.inMessage() + "?"))
        return true;
    QSaveFile out(LocalScriptFile(path));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !out.commit()) {
        WriteFailed = true;
        return false;
    }
    return true;
}

// Stored paths with a drive letter or a UNC prefix are full, and so is an absolute path of this machine.
bool IsFullScriptPath(const std::string &text)
{
    return text.find(':') != std::string::npos || text.find("\\\\") != std::string::npos
           || platform::isAbsoluteStoredPath(platform::FilePath::fromRecorded(text).toQString());
}

platform::FilePath ScriptFileIn(const platform::FilePath &folder, const std::string &text)
{
    // A script's text is stored text: a letter beyond Windows-1252 in a file name is a character
    // reference there, and the file is named with the letter.
    const platform::FilePath name = platform::FilePath::fromRecorded(text);
    return IsFullScriptPath(text) ? name : folder / name;
}

platform::FilePath ResolveScriptFilePath(ScriptInterpreter &s, const std::string &text,
                                         const platform::FilePath &folder)
{
    std::string name = text;
    if (name.find('.') == std::string::npos || (!name.empty() && name[0] == '\''))
        name = s.DoGetVariable(name);
    return ScriptFileIn(folder, name);
}

bool ScriptFileExists(const platform::FilePath &path)
{
    return QFileInfo(LocalScriptFile(path)).isFile();
}

// The deepest READFILE may splice files into files; the same bound as the levels of PROCESSFILE.
constexpr int kMaxReadFileNesting = ScriptInterpreter::kMaxStackLevel;

void RegisterFileTags(ScriptTagTable &t)
{
    using F = TagFamily;
    t.Add(F::Files, "GETFILE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (s.RefuseFileWrite("GETFILE"))
            return;
        std::string name;
        s.ReadTagParameter(name, true);
        // Only the opening quote is read: the name and its closing quote stay in the script and are
        // copied to the output, so the tag reads as the quoted file name.
        const std::size_t from = s.fScriptIndex >= 1 ? std::size_t(s.fScriptIndex - 1) : 0;
        const std::size_t open = s.fScript.find('"', from);
        if (open != std::string::npos)
            s.fScriptIndex = std::int64_t(open) + 2;
        const platform::FilePath file = platform::FilePath::fromRecorded(name);
        platform::copyFileContents(LocalScriptFile(s.fScriptPath / file), LocalScriptFile(s.fDirectoryName / file));
        r = "\"";
    });
    t.Add(F::Files, "SETINPUTPATH", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.fScriptPath = platform::FilePath::fromRecorded(s.ValueOrName(s.TakeTagParameter(true)));
    });
    // A path handed to the script is its record, which SETINPUTPATH and the file tags read back.
    t.Add(F::Files, "GETINPUTPATH",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = scriptText(s.fScriptPath); });
    t.Add(F::Files, "RESETOUTPUTPATH", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The text is added to the folder's last name as it stands (a script adds "sub/" or "2").
        s.fDirectoryName = s.fDirectoryName.appended(
            platform::FilePath::fromRecorded(s.ValueOrName(s.TakeTagParameter(true))).bytes());
    });
    t.Add(F::Files, "GETOUTPUTPATH",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = scriptText(s.fDirectoryName); });
    t.Add(F::Files, "FILEEXISTS", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const platform::FilePath path = ResolveScriptFilePath(s, s.TakeTagParameter(true), s.fDirectoryName);
        r = ScriptFileExists(path) ? "1" : "0";
    });
    t.Add(F::Files, "DELETEFILE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        if (s.RefuseFileWrite("DELETEFILE"))
            return;
        const platform::FilePath path = ResolveScriptFilePath(s, s.TakeTagParameter(true), s.fDirectoryName);
        if (ScriptFileExists(path))
            platform::forceDeleteFile(LocalScriptFile(path));
    });
    t.Add(F::Files, "COPYFILE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        if (s.RefuseFileWrite("COPYFILE"))
            return;
        std::string params = s.TakeTagParameter(true), source, destination;
        s.TakeParameter(params, source);
        s.TakeParameter(params, destination);
        r = platform::copyFileContents(LocalScriptFile(platform::FilePath::fromRecorded(s.ValueOrName(source))),
                                       LocalScriptFile(platform::FilePath::fromRecorded(s.ValueOrName(destination))))
                ? "1"
                : "0";
    });
    t.Add(F::Files, "WRITEFILE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        if (s.RefuseFileWrite("WRITEFILE"))
            return;
        std::string name = s.TakeTagParameter(true);
        if (name.size() == 11 && upperAscii(name.substr(2, 6)) == "ANCHOR" && allDigits(name.substr(8))) {
            const int n = std::stoi(name.substr(8));
            std::int32_t &counter = s.fAnchors[std::size_t(n)];
            name = "anchor" + std::to_string(n) + "-" + std::to_string(counter)
                   + (AppOptions ? AppOptions->HTMLExt : std::string(".html"));
            ++counter;
        }
        const platform::FilePath path = ResolveScriptFilePath(s, name, s.fDirectoryName);
        std::string text = s.Output();
        s.fPartialReport.clear();
        s.fReport.clear();
        // The report's files are text with CR LF line ends, however the script wrote them.
        WriteScriptFile(path, withCrLf(text));
        if (s.fRelocateableAnchors)
            s.fRelocateableAnchors->AddFileName(path.fileName());
    });
    t.Add(F::Files, "READFILE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string param = s.TakeTagParameter(true);
        if (param.size() >= 2 && param.front() == '"' && param.back() == '"')
            param = param.substr(1, param.size() - 2);
        const platform::FilePath name = ScriptFileIn(s.fScriptPath, param.find('.') == std::string::npos
                                                                        ? s.DoGetVariable(param)
                                                                        : param);
        std::string text;
        if (!ScriptFileExists(name) || !ReadScriptTextFile(name, text)) {
            ReportFileUnavailable(name);
            return;
        }
        // The splices of levels that have ended belong to scripts that are gone.
        auto &spliced = s.fSplicedFiles;
        spliced.erase(std::remove_if(spliced.begin(), spliced.end(),
                                     [&](const auto &f) { return f.level > s.fStackLevel; }),
                      spliced.end());
        const std::int64_t at = s.fScriptIndex;
        const auto depth = std::count_if(spliced.begin(), spliced.end(), [&](const auto &f) {
            return f.level == s.fStackLevel && f.start <= at && at <= f.end;
        });
        if (depth >= kMaxReadFileNesting) {
            CustomMessage = "FILES READ TOO DEEPLY" + MessageSeparator + "Report generation stopped at %%ReadFile \""
                            + name.inMessage() + "\": files read into the script may read other files only "
                            + std::to_string(kMaxReadFileNesting) + " levels deep.";
            LastError = kCustomMessage;
            return;
        }
        const auto length = std::int64_t(text.size());
        for (auto &f : spliced) {
            if (f.level != s.fStackLevel)
                continue;
            if (f.start <= at && at <= f.end)
                f.end += length;
            else if (f.start > at) {
                f.start += length;
                f.end += length;
            }
        }
        spliced.push_back({s.fStackLevel, at, at + length});
        const std::size_t where = std::min(s.fScript.size(), std::size_t(std::max<std::int64_t>(at - 1, 0)));
        s.fScript.insert(where, text);
    });
    t.Add(F::Files, "PROCESSFILE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string param = s.TakeTagParameter(true);
        const std::string savedMethod = s.fDebugMethod;
        s.fDebugMethod = param;
        const platform::FilePath path = ResolveScriptFilePath(s, param, s.fScriptPath);
        std::string text;
        if (!ScriptFileExists(path) || !ReadScriptTextFile(path, text)) {
            ReportFileUnavailable(path);
        } else {
            s.SkipLineBreak();
            s.RunNestedScript(text);
        }
        s.fDebugMethod = savedMethod;
    });
    t.Add(F::Files, "RESETANCHORS", [](ScriptInterpreter &s, const std::string &, std::string &) { s.ResetAnchors(); });

    // Anchor counters: the three digits after the keyword name one of 1000 counters.
    t.AddJoined("ANCHOR", 3, [](ScriptInterpreter &s, const std::string &k, std::string &r) {
        const int n = std::stoi(k.substr(6));
        std::int32_t &counter = s.fAnchors[std::size_t(n)];
        r = "anchor" + std::to_string(n) + "-" + std::to_string(counter);
        ++counter;
        s.AnchorWritten(r);
    });
    // The counting forms are told apart by their length: ANCHORCOUNT and three characters, or
    // ANCHORCOUNTER and three; characters that are not digits write nothing and change no counter.
    const auto counterTag = [](ScriptInterpreter &s, const std::string &k, std::string &r) {
        bool advance = false;
        std::string digits;
        if (k.size() == 14)
            digits = k.substr(11);
        else if (k.size() == 16 && k.compare(0, 13, "ANCHORCOUNTER") == 0) {
            digits = k.substr(13);
            advance = true;
        } else {
            StopInvalidTag(k);
            return;
        }
        if (!allDigits(digits))
            return;
        std::int32_t &counter = s.fAnchors[std::size_t(std::stoi(digits))];
        r = std::to_string(counter);
        if (advance)
            ++counter;
    };
    for (const int digits : {3, 0}) {
        t.AddJoined("ANCHORCOUNT", digits, counterTag);
        t.AddJoined("ANCHORCOUNTER", digits, counterTag);
    }
}
