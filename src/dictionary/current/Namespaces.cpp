// The namespace table of a data dictionary: code folders, access modes and namespace filters.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>

namespace {

constexpr MessageNumber kNamespaceUnavailable = 2673;
const char *const kNamespacesAllNamespaces = "All Namespaces";

std::string cut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    return caseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

// A stored code folder is absolute with a drive letter or a server ("c:\x", "\\server\x") or as a
// local path ("/home/x"); one beginning with a single "\" is relative to the root folder.
bool isAbsoluteFolder(const std::string &path)
{
    return (path.size() >= 2 && (path[1] == ':' || path[1] == '\\')) || (!path.empty() && path[0] == '/');
}

bool endsWithSeparator(const std::string &path)
{
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string withSeparator(const std::string &path)
{
    return endsWithSeparator(path) ? path : path + "\\";
}

// A relative folder under the root: stored relative folders begin with "\", but one without it is
// not run into the root's last name.
std::string underRoot(const std::string &root, const std::string &relative)
{
    if (relative.empty() || relative.front() == '\\' || relative.front() == '/' || endsWithSeparator(root))
        return root + relative;
    return root + "\\" + relative;
}

// A stored folder under the stored root, as the namespace table records it: the part after the
// root, from its separator on; any other folder as it is. Both keep their case: here two folders
// that differ only in case are two folders, so only a Windows root ("c:\...") matches regardless
// of case, as Windows itself would.
std::string relativeToRoot(const std::string &folder, const std::string &root)
{
    if (root.empty() || root.size() >= folder.size() || !(folder[root.size()] == '\\' || folder[root.size()] == '/'))
        return folder;
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return text;
    };
    const bool windowsRoot = root.size() >= 2 && root[1] == ':';
    const std::string head = folder.substr(0, root.size());
    const bool same = windowsRoot ? lower(head) == lower(root) : head == root;
    return same ? folder.substr(root.size()) : folder;
}

} // namespace

std::int32_t TDataDoc::NumberOfCodeFolders() const
{
    const std::int32_t last = static_cast<std::int32_t>(fNamespaces.size()) - 1;
    return std::clamp<std::int32_t>(fDefaults.NumberOfCodeFolders, std::min(0, last), last);
}

std::int32_t TDataDoc::NamespaceIndexOf(const std::string &name) const
{
    const std::string wanted = cut(name, kNamespaceNameLength);
    const std::int32_t last = NumberOfCodeFolders();
    for (std::int32_t i = 0; i <= last; ++i) {
        if (sameName(fNamespaces[static_cast<std::size_t>(i)].Name, wanted, fState.CaseSensitive))
            return i;
    }
    return -1;
}

std::string TDataDoc::GetNamespaceFolder(std::int32_t record) const
{
    const std::string root = fNamespaces.empty() ? std::string() : fNamespaces.front().WindowsPath;
    if (record < 0 || record > NumberOfCodeFolders())
        return withSeparator(root);
    const NamespaceRec &entry = fNamespaces[static_cast<std::size_t>(record)];
    std::string path = entry.WindowsPath;
    if (isAbsoluteFolder(path))
        return withSeparator(path);
    if (path.empty() && !entry.Name.empty() && entry.Name.front() != '~') {
        const std::int32_t shared = NamespaceIndexOf("~" + entry.Name);
        if (shared >= 0) {
            const std::string &sharedPath = fNamespaces[static_cast<std::size_t>(shared)].WindowsPath;
            if (isAbsoluteFolder(sharedPath))
                return withSeparator(sharedPath);
            path = sharedPath;
        }
    }
    if (path.empty())
        return withSeparator(root);
    return withSeparator(underRoot(root, path));
}

EntryCodeFolder TDataDoc::EntryCodeFolderOf(std::int32_t entryID) const
{
    EntryCodeFolder result;
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return result;
    const std::string prefix = NamespacePrefix(entry->Name);
    const std::int32_t record = NamespaceIndexOf(prefix);
    if (record >= 0) {
        result.folder = GetNamespaceFolder(record);
        result.mode = NamespaceRecordAccess(fNamespaces[static_cast<std::size_t>(record)]);
    } else if (!prefix.empty()) {
        std::string text;
        GetMessageText(kNamespaceUnavailable, text);
        CustomMessage = text + entry->Name;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
    return result;
}

std::int16_t TDataDoc::GetEntryNamespaceAccess(std::int32_t entryID) const
{
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return kAccessGenerate;
    const std::string prefix = NamespacePrefix(entry->Name);
    const std::int32_t record = prefix.empty() ? -1 : NamespaceIndexOf(prefix);
    return record < 0 ? std::int16_t(kAccessGenerate)
                      : NamespaceRecordAccess(fNamespaces[static_cast<std::size_t>(record)]);
}

bool TDataDoc::EntryInNamespace(std::int32_t entryID, const std::string &filter) const
{
    const std::string wanted = cut(filter, kNamespaceNameLength);
    if (wanted.empty() || wanted == kNamespacesAllNamespaces)
        return true;
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return false;
    const std::string prefix = NamespacePrefix(entry->Name);
    return !prefix.empty() && sameName(prefix, wanted, fState.CaseSensitive);
}

bool TDataDoc::StoreNamespaceRecord(const std::string &name, const std::string &description,
                                    const std::string &accessWord, const std::string &linuxPath,
                                    const std::string &macintoshPath, const std::string &windowsPath)
{
    std::int32_t record = NamespaceIndexOf(name);
    if (record < 0) {
        // The table never passes its 5,001 records.
        record = NumberOfCodeFolders() + 1;
        if (record >= static_cast<std::int32_t>(std::min(fNamespaces.size(), kNamespaceRecordCount)))
            return false;
        fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
        fNamespaces[static_cast<std::size_t>(record)] = NamespaceRec{};
        fNamespaces[static_cast<std::size_t>(record)].Name = cut(name, kNamespaceNameLength);
    }
    NamespaceRec &entry = fNamespaces[static_cast<std::size_t>(record)];
    entry.Description = cut(description, kNamespacePathLength);
    const std::string root = fNamespaces.empty() ? std::string() : fNamespaces.front().WindowsPath;
    // The folder keeps its case: lowered, it would name another folder on this file system.
    entry.WindowsPath = cut(record == 0 ? windowsPath : relativeToRoot(windowsPath, root), kNamespacePathLength);
    entry.MacintoshPath = cut(macintoshPath, kNamespacePathLength);
    entry.LinuxPath = cut(linuxPath, kNamespacePathLength);
    SetNamespaceAccess(entry, accessWord);
    return true;
}

bool TDataDoc::FindReferencedDictionary(std::int32_t entryID, TDocument *&other, std::string &documentName) const
{
    other = nullptr;
    documentName.clear();
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return false;
    const platform::FilePath own = DocumentFileName(fFilename);
    bool found = false;
    const std::int64_t count = entryrefs::Count(entry->References, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry->References, i);
        if (item.ReferenceID == 0)
            continue;
        std::string name;
        std::string type;
        GetDocumentReference(item.ReferenceID, name, type);
        if (type != "MDIC" || RecordedNameIsFile(name, own))
            continue;
        found = true;
        documentName = name;
        if (!App)
            continue;
        for (TDocument *document : App->fDocumentList) {
            if ((document->itsFileType == "MDIC" || document->itsFileType == "TDIC")
                && RecordedNameIsFile(name, DocumentFileName(document->fFilename)))
                other = document;
        }
    }
    return found;
}

// Language settings --------------------------------------------------------------------------------

const LanguageSettingsRec *TDataDoc::CurrentLanguageSettings() const
{
    if (CurrentLanguage < 1 || static_cast<std::size_t>(CurrentLanguage) > kLanguageCount)
        return nullptr;
    return &fLanguages[static_cast<std::size_t>(CurrentLanguage - 1)];
}

std::string TDataDoc::GetCommentStart() const
{
    const LanguageSettingsRec *settings = CurrentLanguageSettings();
    return cut(settings ? settings->KeyPrefix : Options().KeyPrefix, 2) + " ";
}

std::string TDataDoc::GetCommentEnd() const
{
    const LanguageSettingsRec *settings = CurrentLanguageSettings();
    const std::string &suffix = settings ? settings->KeySuffix : Options().KeySuffix;
    if (suffix.size() < 3)
        return {};
    return " " + suffix.substr(suffix.size() - 2);
}
