/*
 * Finds template files, reads them as text and replaces the macros in generated code with values
 * from options, the clock and a dictionary entry. File headers and footers are read when they are
 * asked for, while a function header is loaded once, held per dictionary in a static map and
 * appended as often as needed until released. Appending leaves macros as they stand; a separate
 * expansion pass over the tail of the output resolves them, so it has to follow the append.
 */
#include "codegen/templates/CodeTemplates.h"

#include "app/options/AppOptions.h"
#include "codegen/templates/CodeText.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/text/TimeStamp.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <vector>

namespace {

// The tag includes the opening quote, so a macro's name starts right after it.
const std::string kMacroTag = "%%GetData\"";
// An inserted value may hold further macros; they are expanded this many levels deep at most,
// and one expansion makes at most this many replacements, whatever the values hold.
constexpr int kMaxMacroDepth = 8;
constexpr int kMaxMacroReplacements = 1000;

// The function header of each dictionary, loaded before a run and released after it.
std::map<const TDataDoc *, std::string> &functionHeaders()
{
    // Keys are addresses, not owned objects: release a dictionary's header before the dictionary
    // goes, or a later one at the same address would find it.
    static std::map<const TDataDoc *, std::string> headers;
    return headers;
}

bool hasFolderParts(const std::string &name)
{
    // "." and ".." hold no separator yet still name folders, so they are tested apart.
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..";
}

QString pathIn(const platform::FilePath &folder, const std::string &name)
{
    // QDir takes an empty path as the current directory, so without this test the lookup would
    // search there.
    if (folder.empty())
        return {};
    // The template's name is a dictionary setting's text; the folder is a path.
    return QDir(folder.toQString()).filePath(platform::FilePath::fromRecorded(name).toQString());
}

// Reads a template whole, in the encoding its editor saved it in; a missing or unreadable file
// gives nothing and says nothing, one that is no text says so rather than generating without it.
bool readTemplate(const std::string &name, CharBlock &text)
{
    const platform::FilePath path = FindCodeTemplate(name);
    if (path.empty())
        return false;
    std::string block;
    std::string refusal;
    const OutsideTextRead read = ReadOutsideTextFile(path.toQString(), block, refusal);
    if (read == OutsideTextRead::Refused) {
        // Showing the refusal borrows the global LastError; the number pending before it is put
        // back afterwards.
        const MessageNumber pending = LastError;
        CustomMessage = refusal;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = pending;
    }
    if (read != OutsideTextRead::Read)
        return false;
    // Reached only after a full read, so on failure the caller's text keeps what it held.
    text = std::move(block);
    return true;
}

std::string fileNamePart(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// State of one expansion run. It holds references to the caller's strings and dictionary, so it
// must not outlive that call.
struct MacroExpansion {
    TDataDoc &dictionary;
    const std::string &itemName;
    const std::string &filePath;
    std::int32_t entryID;
    // Shared by all nesting levels of the run, unlike the depth, which is counted per branch.
    int replacementsLeft = kMaxMacroReplacements;
    // Names whose values are being expanded right now, outermost first.
    std::vector<std::string> chain;

    // The fixed names are tested first, so they win over a section or detail of the same name.
    // Those above the entry lookup work even when the entry is missing; the rest then give an
    // empty string.
    std::string valueOf(const std::string &name) const
    {
        if (name == "FileName")
            return fileNamePart(filePath);
        if (name == "ItemName")
            return WithoutNamespace(itemName);
        if (name == "UserName")
            return Options().Name;
        if (name == "Organization")
            return Options().Organization;
        if (name == "ComputerDate" || name == "ComputerTime") {
            std::string time;
            std::string date;
            GetTimeAndDate(time, date);
            return name == "ComputerDate" ? date : time;
        }
        const TDDEntry *entry = dictionary.EntryAt(entryID);
        if (!entry)
            return {};
        if (name == "Name")
            return MemberPart(entry->Name);
        bool found = false;
        std::string section = GetEntrySection(dictionary, entryID, name, found);
        // The flag decides, not the text: a section found empty is returned empty instead of
        // falling through to the details.
        if (found)
            return section;
        return dictionary.GetEntryDetails(entryID, name);
    }

    // Copies plain text and replaces each macro by its value, itself expanded first. In `Hi
    // %%GetData"Name"!` the tag is at 3, the name starts at 13, the quote is at 17 and copying
    // resumes at 18 with "!".
    std::string expand(const std::string &text, int depth)
    {
        std::string result;
        std::size_t pos = 0;
        for (std::size_t at = text.find(kMacroTag); at != std::string::npos; at = text.find(kMacroTag, pos)) {
            result.append(text, pos, at - pos);
            const std::size_t nameStart = at + kMacroTag.size();
            const std::size_t quote = text.find('"', nameStart);
            // Without a closing quote the name runs to the end of the text, which also ends the
            // loop.
            const std::size_t end = quote == std::string::npos ? text.size() : quote + 1;
            const std::string name = text.substr(nameStart,
                                                 (quote == std::string::npos ? text.size() : quote) - nameStart);
            const bool again = std::find(chain.begin(), chain.end(), name) != chain.end();
            if (again || depth >= kMaxMacroDepth || replacementsLeft <= 0) {
                // The macro is copied whole, quotes included, and scanning goes on behind it.
                result.append(text, at, end - at);
            } else {
                --replacementsLeft;
                chain.push_back(name);
                result += expand(valueOf(name), depth + 1);
                // Only nesting counts as repetition: once popped, the same name may be replaced
                // again later in the text.
                chain.pop_back();
            }
            pos = end;
        }
        result.append(text, pos, std::string::npos);
        return result;
    }
};

} // namespace

platform::FilePath FindCodeTemplate(const std::string &name)
{
    if (name.empty() || hasFolderParts(name))
        return {};
    const QString inProject = pathIn(ProjectFolderPathValue(), name);
    // A folder bearing the template's name does not count, and the search moves on to the
    // templates folder.
    if (!inProject.isEmpty() && QFileInfo(inProject).isFile())
        return platform::FilePath::fromQString(inProject);
    if (!UseDocumentTemplatesOption() || DocumentTemplatesPathOption().empty())
        return {};
    const QString inTemplates = pathIn(ExpandFolderMacrosHook(DocumentTemplatesPathOption()), name);
    if (!inTemplates.isEmpty() && QFileInfo(inTemplates).isFile())
        return platform::FilePath::fromQString(inTemplates);
    return {};
}

void LoadFileHeader(TDataDoc &dictionary, CharBlock &output)
{
    const LanguageSettingsRec *settings = dictionary.CurrentLanguageSettings();
    if (!settings || !settings->FileHeader || settings->FileHeaderName.empty())
        return;
    CharBlock text;
    // A failed read leaves the output as it was.
    if (readTemplate(settings->FileHeaderName, text))
        output = std::move(text);
    LastError = 0;
}

void LoadFunctionHeader(TDataDoc &dictionary)
{
    // Released before the settings are checked, so a header switched off or no longer readable
    // cannot linger from an earlier load.
    ReleaseFunctionHeader(dictionary);
    const LanguageSettingsRec *settings = dictionary.CurrentLanguageSettings();
    if (!settings || !settings->FunctionHeader || settings->FunctionHeaderName.empty())
        return;
    CharBlock text;
    if (readTemplate(settings->FunctionHeaderName, text) && !text.empty())
        functionHeaders()[&dictionary] = std::move(text);
    LastError = 0;
}

void ReleaseFunctionHeader(const TDataDoc &dictionary)
{
    functionHeaders().erase(&dictionary);
}

void AppendFunctionHeader(const TDataDoc &dictionary, CharBlock &output)
{
    // Uses find, since operator[] would add an empty header for a dictionary that has none.
    const auto found = functionHeaders().find(&dictionary);
    if (found != functionHeaders().end())
        output += found->second;
}

void AppendFileFooter(TDataDoc &dictionary, CharBlock &output)
{
    const LanguageSettingsRec *settings = dictionary.CurrentLanguageSettings();
    if (!settings || !settings->FileFooter || settings->FileFooterName.empty())
        return;
    CharBlock text;
    if (readTemplate(settings->FileFooterName, text))
        output += text;
    LastError = 0;
}

void ExpandTemplateMacros(TDataDoc &dictionary, CharBlock &output, std::size_t from, const std::string &itemName,
                          const std::string &filePath, std::int32_t entryID)
{
    // Leaves early also when no macro is present; the line ends of that text then stay
    // unconverted.
    if (from >= output.size() || output.find(kMacroTag, from) == std::string::npos)
        return;
    MacroExpansion expansion{dictionary, itemName, filePath, entryID, kMaxMacroReplacements, {}};
    // Line ends are converted in the whole tail, the template's own text as well as inserted
    // values. The tail is copied out first, so the output can be cut back to `from` and refilled.
    const std::string expanded = ToCodeLineEnds(expansion.expand(output.substr(from), 0));
    output.resize(from);
    output += expanded;
}
