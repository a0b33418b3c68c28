/*
 * Opens, creates and links the code, specification, test and HTML files of a dictionary entry. An
 * entry reaches a file through a key reference, whose ID points into the dictionary's document
 * references; FindEntryFile resolves it to a name and a search key. The code, specification and
 * test commands share openEntryFile, which chooses between an outside editor, creating a file and
 * opening the linked one, while OpenEntryHTML leads to the browser. Errors travel in the shared
 * LastError, which a command zeroes at its start and shows at its end. New links are made inside a
 * TeamBracket, so a team dictionary's shared state is read before them and written after.
 */
#include "dictionary/files/EntryFiles.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/FilePickers.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

constexpr MessageNumber kCannotOpenDocument = 32;
constexpr MessageNumber kDocumentAlreadyOpen = 2110;
constexpr MessageNumber kNoCode = 2686;
constexpr MessageNumber kNoAccess = 2705;
constexpr MessageNumber kReferenceFailed = 2805;
// The two restricted access values differ for a linked file: the first refuses to open it, the
// second opens it read-only. Both refuse the creation of a new code file.
constexpr std::int16_t kEntryAccessNoCode = 1;
constexpr std::int16_t kEntryAccessReadOnly = 2;
// FindEntryFile cuts names to this length. RecordReferenceName accepts the same 225 bytes, so a
// name recorded through it comes back whole.
constexpr std::size_t kFileNameLength = 225;
const char *const kReferenceList = "The dictionary's document references";

std::string upper(std::string text)
{
    return UpperAscii(std::move(text));
}

std::string entryName(const TDataDoc &dictionary, std::int32_t entryID)
{
    return EntryDisplayName(dictionary, entryID);
}

// The editor, browser and document routes take a path as record text, which they read back with
// FilePath::fromRecorded: the references form keeps every letter of the name.
std::string routeText(const platform::FilePath &path)
{
    return path.inMessage();
}

// The rules of the three file commands that differ by kind.
struct FileKindRules {
    DictionaryFileKind Kind;
    // The reference type that FindEntryFile looks for, and the type recorded when a file chosen
    // for an outside editor is linked.
    const char *WantedType;
    bool CustomEditor;
    std::function<void(const platform::FilePath &, bool)> Open;
    bool CheckAccess;    // the namespace must allow writing before a file is created
    bool RememberFolder; // the chosen folder becomes the last-used one
    bool StartInProject; // the outside editor's picker starts in the project folder
    std::string ExistingFilter;
};

FileKindRules rulesFor(DictionaryFileKind kind)
{
    const AppOptionsRecType &options = Options();
    switch (kind) {
    case DictionaryFileKind::Specification:
        // The values are positional and must follow the order of the fields: the three flags after
        // the lambda are CheckAccess, RememberFolder and StartInProject.
        return {kind,
                "SPEC",
                options.CustomSpecEditor,
                [](const platform::FilePath &path, bool readOnly) { OpenSpecFile(path, readOnly); },
                false,
                true,
                false,
                options.CustomSpecEditor ? "Specification|" + options.SpecExtension : "Specification|*.SPC"};
    case DictionaryFileKind::Test:
        return {kind,
                "TEST",
                options.CustomTestEditor,
                [](const platform::FilePath &path, bool readOnly) { OpenTestFile(path, readOnly); },
                false,
                false,
                true,
                options.CustomTestEditor ? "Test|" + options.TestExtension : "Test|*.TST"};
    // Any kind other than specification and test gets the code rules, and Kind is set to Code so
    // that later tests on it agree with them.
    default:
        return {DictionaryFileKind::Code,
                "CODE",
                options.CustomCodeEditor,
                [](const platform::FilePath &path, bool readOnly) { OpenCodeFile(path, readOnly); },
                true,
                true,
                false,
                BuildOpenFileFilter(false)};
    }
}

bool windowFitsKind(const TDocument &document, DictionaryFileKind kind)
{
    const std::string &type = document.itsFileType;
    switch (kind) {
    case DictionaryFileKind::Code:
        // A browse window counts as a window for code, just as FindEntryFile accepts a BROW
        // reference when CODE is wanted.
        return type == "CODE" || type == "BROW";
    case DictionaryFileKind::Specification:
        return type == "SPEC";
    case DictionaryFileKind::Test:
        return type == "TEST";
    default:
        return type == "HTML";
    }
}

// The team layer re-reads its shared state before the dictionary's files are linked and writes it
// back afterwards; a team dictionary without the team layer does nothing.
class TeamBracket {
public:
    explicit TeamBracket(TDataDoc &dictionary) : fDictionary(dictionary)
    {
        if (!dictionary.IsTeamDocument()) {
            // A dictionary that is not shared passes at once with fTeam still false, so the
            // destructor writes nothing for it.
            fOk = true;
            return;
        }
        if (!DictionaryCommandHooks.ReadTeamCommon.Available()) {
            ReportNotAvailable("Sharing a team dictionary");
            return;
        }
        fOk = DictionaryCommandHooks.ReadTeamCommon(dictionary);
        fTeam = fOk;
    }
    // Writes back on every way out of the scope once the read has succeeded, early returns
    // included. After a failed read fTeam is false, so state that was never read is not written
    // over the shared one.
    ~TeamBracket()
    {
        if (fTeam)
            DictionaryCommandHooks.WriteTeamCommon(fDictionary);
    }
    // A copy would write the shared state a second time when it is destroyed.
    TeamBracket(const TeamBracket &) = delete;
    TeamBracket &operator=(const TeamBracket &) = delete;
    bool Ok() const { return fOk; }

private:
    TDataDoc &fDictionary;
    bool fOk = false;
    bool fTeam = false;
};

// `recordedName` is the document's file name as the reference list records it (RecordedDocumentName).
std::int32_t takeDocumentReference(TDataDoc &dictionary, const std::string &recordedName, const std::string &type)
{
    std::int32_t number = 0;
    std::string name = recordedName;
    std::string foundType;
    dictionary.FindDocumentReference(number, name, foundType);
    if (number == 0) {
        // The lookup takes the name by reference and may put another spelling in it, so the
        // recorded one is restored before the new reference is added.
        name = recordedName;
        dictionary.AddDocRef(number, name, type);
        // An empty name after AddDocRef is taken to mean that nothing was added. The result is
        // then 0, which addKeyReference ignores.
        if (name.empty())
            number = 0;
    }
    return number;
}

bool entryHasKeyReference(const TDDEntry &entry, std::int32_t docRef)
{
    const std::int64_t count = entryrefs::Count(entry.References, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry.References, i);
        // Only a reference without a target string, one to the file as a whole, counts here. An
        // entry that points to a particular key in the same document can still receive a
        // whole-file reference.
        if (item.ReferenceID == docRef && item.ObjectType == kEntryKeyReference && item.TargetString.empty())
            return true;
    }
    return false;
}

void addKeyReference(TDataDoc &dictionary, std::int32_t entryID, std::int32_t docRef)
{
    TDDEntry *entry = dictionary.EntryAt(entryID);
    // The document number is stored in 16 bits, so a number above 32767 is left out instead of
    // being narrowed to a wrong one. Zero means there is no reference, and a whole-file reference
    // that already exists is not added twice.
    if (!entry || docRef <= 0 || docRef > INT16_MAX || entryHasKeyReference(*entry, docRef))
        return;
    dictionary.MarkEntryChanged(entryID);
    dictionary.AddEntryReference(*entry, static_cast<std::int16_t>(docRef), kEntryKeyReference, {});
    // The entry's type is derived from its references, so it has to be calculated again once the
    // new one is in the list.
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
}

void loadEntry(TDataDoc &dictionary, std::int32_t entryID)
{
    SelectEntryAlone(dictionary, entryID);
    // The current ID and key describe the same entry and are set together. The key is built from
    // the entry's name under the dictionary's case rule, and the list is redrawn only after both
    // are in place.
    dictionary.CurrentEntryID = entryID;
    dictionary.CurrentEntryKey = MakeEntryKey(entryName(dictionary, entryID), dictionary.fState.CaseSensitive);
    RedrawDictionaryList(dictionary);
}

// The window W already shows the file: W becomes the entry's window.
void linkEntryWindow(TDataDoc &dictionary, std::int32_t entryID, TDocument &window, const std::string &key)
{
    // A name the list cannot hold whole is refused, saying so: cut short it would name another file.
    std::string recorded;
    if (!RecordReferenceName(window.fFilename, kReferenceList, recorded))
        return;
    const std::int32_t docRef = takeDocumentReference(dictionary, recorded, window.itsFileType);
    // An error left over from the reference lookup is dropped here, so the check at the end of the
    // command reports only what happens from now on.
    LastError = 0;
    DictionaryCodeWindowApi *code = CodeWindowOf(&window);
    if (code)
        code->BindDictionary(&dictionary);
    loadEntry(dictionary, entryID);
    // DoPasteKey answers false when the user declines, and its default does so too. In those
    // cases, and for a window that is no code window, the entry is still linked, by a reference to
    // the file as a whole.
    if (!code || !code->DoPasteKey(key))
        addKeyReference(dictionary, entryID, docRef);
}

// The open window of the file, bound to the dictionary; null when none (2110 when the file is open
// in a window of another kind). `fileName` is the reference list's record of the name; `fullPath`,
// when known, the code file's stored path.
TDocument *findOpenWindow(TDataDoc &dictionary, const std::string &fileName, const std::string &fullPath,
                          DictionaryFileKind kind)
{
    if (!App)
        return nullptr;
    for (TDocument *document : App->fDocumentList) {
        if (!document || document->fFilename.empty())
            continue;
        // With a known path, code files are compared by absolute path without regard to case, so
        // Unit.cpp in folder a is not mistaken for Unit.cpp in folder b. Otherwise only the file
        // name is compared.
        const bool same = kind == DictionaryFileKind::Code && !fullPath.empty()
                              ? QFileInfo(DocumentLocalPath(document->fFilename)).absoluteFilePath().toLower()
                                    == QFileInfo(DocumentLocalPath(platform::FilePath::fromRecorded(fullPath)))
                                           .absoluteFilePath()
                                           .toLower()
                              : RecordedNameIsFile(fileName, DocumentFileName(document->fFilename));
        if (!same)
            continue;
        // The first document that matches decides: if its kind does not fit, the search ends with
        // an error. Null therefore has two meanings, and a caller has to look at LastError to tell
        // a wrong kind from a file that is not open.
        if (!windowFitsKind(*document, kind)) {
            LastError = kDocumentAlreadyOpen;
            return nullptr;
        }
        if (DictionaryCodeWindowApi *code = CodeWindowOf(document))
            code->BindDictionary(&dictionary);
        return document;
    }
    return nullptr;
}

void showKeyIn(TDataDoc &dictionary, std::int32_t entryID, TDocument &window, const std::string &key)
{
    DictionaryCodeWindowApi *code = CodeWindowOf(&window);
    if (!code)
        return;
    // The answer is not used: when the key is missing, the window still comes to the front, and no
    // message is raised here.
    code->ShowKey(key, dictionary.fState.CaseSensitive);
    if (window.itsFileType == "BROW")
        code->PositionBrowseLists(entryID);
}

void refuseFileName(const std::string &name)
{
    // A bare message number could not say which file is meant, so the standard text is fetched,
    // the name is appended and the result is sent as a custom message.
    GetMessageText(kCannotOpenDocument, CustomMessage);
    CustomMessage += " " + name;
    LastError = kCustomMessage;
}

void createEntryFile(TDataDoc &dictionary, std::int32_t entryID, const FileKindRules &rules, const std::string &key)
{
    if (rules.CheckAccess) {
        // Access is checked before the dialog appears, so the user is not asked to choose a file
        // that the namespace would then refuse.
        const std::int16_t access = dictionary.GetEntryNamespaceAccess(entryID);
        if (access == kEntryAccessNoCode || access == kEntryAccessReadOnly) {
            LastError = kNoAccess;
            return;
        }
    }
    auto &create = DictionaryCommandHooks.CreateEntryFile;
    if (!create.Available()) {
        ReportNotAvailable("Create Code File");
        return;
    }
    // The answer selects one of three ways to a file, and each ends in linkEntryWindow. That
    // function needs an open window, so each branch first looks its document up among the open
    // ones.
    const CreateFileAnswer answer = create(dictionary, rules.Kind, "Entry: " + entryName(dictionary, entryID));
    switch (answer.Action) {
    case CreateFileAnswer::Choice::OpenDocument: {
        TDocument *window = App ? App->FindOpenDocument(answer.FileName) : nullptr;
        if (window)
            linkEntryWindow(dictionary, entryID, *window, key);
        break;
    }
    case CreateFileAnswer::Choice::NewDocument: {
        auto &makeWindow = DictionaryCommandHooks.NewEntryFileWindow;
        if (!makeWindow.Available()) {
            ReportNotAvailable("A new code, specification or test window");
            return;
        }
        std::string type = rules.WantedType;
        // A new code file that was not asked for as a code document becomes a browse document.
        // FindEntryFile finds it again later because it accepts BROW where CODE is wanted.
        if (rules.Kind == DictionaryFileKind::Code && !answer.CodeDocument)
            type = "BROW";
        // This has to come before makeWindow, so that LastDialogFolder already holds the entry's
        // code folder while the new file is being made.
        SetSaveFolderForEntry(dictionary, entryID);
        const std::string proposed = ProposedEntryFileName(entryName(dictionary, entryID), rules.Kind);
        const std::string fileName = makeWindow(dictionary, type, proposed);
        // An empty name means that no file was made, and the command ends without a message. A
        // name whose window cannot be found is an error instead.
        if (fileName.empty())
            return;
        TDocument *window = App ? App->FindOpenDocument(fileName) : nullptr;
        if (window)
            linkEntryWindow(dictionary, entryID, *window, key);
        else
            LastError = kReferenceFailed;
        break;
    }
    case CreateFileAnswer::Choice::ExistingDocument: {
        // Without a project the picker is given no starting folder. It is skipped altogether when
        // the answer already carries a file name.
        const platform::FilePath folder = ProjectFolderPath.empty() ? platform::FilePath() : GetOpenDialogFolder();
        const platform::FilePath path = answer.FileName.empty() ? ChooseOpenFile(folder, rules.ExistingFilter)
                                                                : platform::FilePath::fromRecorded(answer.FileName);
        if (path.empty())
            return;
        LastDialogFolder = FolderOfPath(path);
        rules.Open(path, false);
        // Open returns nothing, so success is judged by whether the file now has an open window.
        TDocument *window = App ? App->FindOpenDocument(path) : nullptr;
        if (window)
            linkEntryWindow(dictionary, entryID, *window, key);
        else
            LastError = kReferenceFailed;
        break;
    }
    case CreateFileAnswer::Choice::Cancel:
        break;
    }
}

void openLinkedFile(TDataDoc &dictionary, std::int32_t entryID, const FileKindRules &rules, const EntryFileFind &file)
{
    std::string path;
    // Specification and test files keep this value, which equals neither restricted access value,
    // so namespace limits affect only code.
    std::int16_t access = 4;
    if (rules.Kind == DictionaryFileKind::Code) {
        path = LocateEntryCodeFile(dictionary, entryID, file.FileName);
        access = dictionary.GetEntryNamespaceAccess(entryID);
    }
    // Open windows are searched before the access test, so a file that is already open is shown
    // even when the namespace would refuse to open it. LastError is tested straight afterwards
    // because null may mean a window of the wrong kind.
    TDocument *window = findOpenWindow(dictionary, file.FileName, path, rules.Kind);
    if (LastError != 0)
        return;
    if (window) {
        showKeyIn(dictionary, entryID, *window, file.Key);
        return;
    }
    if (access == kEntryAccessNoCode) {
        LastError = kNoCode;
        return;
    }
    // The path is empty for specification and test files, which have not been searched for yet,
    // and for code that LocateEntryCodeFile did not find. The project search is the last chance
    // before the command gives up.
    if (path.empty() && !FindProjectFileRecord(file.FileName, path)) {
        LastError = kCannotOpenDocument;
        return;
    }
    rules.Open(platform::FilePath::fromRecorded(path), access == kEntryAccessReadOnly);
    // The file is looked up again because opening it gives no window back. If it opened in a
    // window of another kind, the error set by the lookup is shown by openEntryFile.
    window = findOpenWindow(dictionary, file.FileName, path, rules.Kind);
    if (window)
        showKeyIn(dictionary, entryID, *window, file.Key);
}

void openEntryFile(TDataDoc &dictionary, std::int32_t entryID, DictionaryFileKind kind)
{
    if (!dictionary.EntryAt(entryID))
        return;
    LastError = 0;
    const FileKindRules rules = rulesFor(kind);
    // The key is wrapped in its prefix and suffix only for the built-in windows, which search for
    // it. For an outside editor it stays bare.
    const EntryFileFind file = FindEntryFile(dictionary, Interactive, entryID, !rules.CustomEditor, rules.WantedType);
    // A linked name with a folder in it, such as sub/unit.cpp, is refused before any branch uses
    // it, because the lookups further on join the name to folders of their own choice.
    if (file.Found && !IsPlainFileName(file.FileName)) {
        refuseFileName(file.FileName);
    } else if (rules.CustomEditor) {
        // The bracket lasts to the end of this branch, so the shared state is written back after
        // LinkEntryFile has added its references.
        TeamBracket team(dictionary);
        if (!team.Ok())
            return;
        std::string fileName = file.FileName;
        if (!file.Found) {
            // The test command starts the picker in the project folder; the others start in the
            // last-used folder, or nowhere in particular without a project.
            const platform::FilePath folder = rules.StartInProject        ? ProjectFolderPath
                                              : ProjectFolderPath.empty() ? platform::FilePath()
                                                                          : GetOpenDialogFolder();
            const platform::FilePath path = ChooseOpenFile(folder, rules.ExistingFilter);
            if (path.empty())
                return;
            if (rules.RememberFolder)
                LastDialogFolder = FolderOfPath(path);
            // The entry records the name as the reference list does, whole or not at all.
            if (!RecordReferenceName(path, kReferenceList, fileName))
                return;
        }
        // This branch does not call showKeyIn. The clipboard carries the key to the outside editor
        // instead, and it is filled before the editor opens.
        CopyTextToClipboard(file.Key);
        platform::FilePath found;
        if (FindProjectFile(fileName, found))
            rules.Open(found, false);
        // This also runs for a file that was already linked: the call makes the entry current, and
        // addKeyReference skips a whole-file reference that is already there.
        LinkEntryFile(dictionary, entryID, fileName, rules.WantedType);
    } else if (!file.Found) {
        TeamBracket team(dictionary);
        if (!team.Ok())
            return;
        createEntryFile(dictionary, entryID, rules, file.Key);
    } else {
        openLinkedFile(dictionary, entryID, rules, file);
    }
    if (LastError != 0)
        ShowLastError();
}

std::vector<platform::FilePath> htmlFilesIn(const platform::FilePath &folder)
{
    std::vector<platform::FilePath> paths;
    if (folder.empty())
        return paths;
    const QDir dir(DocumentLocalPath(folder));
    if (!dir.exists())
        return paths;
    // Only files directly in the folder are listed, sorted by name; subfolders are not entered. A
    // folder that is empty text or does not exist gives an empty list.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        // The suffix is what follows the last dot, so index.Html is taken as .HTML, while
        // page.htm.bak gives .BAK and is left out.
        const QString suffix = "." + info.suffix().toUpper();
        if (name.size() > 2 && (suffix == ".HTML" || suffix == ".HTM"))
            paths.push_back(platform::FilePath::fromQString(info.absoluteFilePath()));
    }
    return paths;
}

bool looksLikeHTML(const platform::FilePath &path)
{
    // Only the end of the text is compared, so an anchor would hide the extension: page.html#top
    // fails. OpenEntryHTML therefore passes the path before the key is appended.
    const std::string u = upper(path.bytes());
    const auto endsWith = [&](const std::string &tail) {
        return u.size() >= tail.size() && u.compare(u.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".HTML") || endsWith(".HTM");
}

} // namespace

bool IsPlainFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // The cast matters where char is signed: an accented letter above 127 would otherwise be
        // negative, fall below 32 and make the name fail.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

std::string ProposedEntryFileName(const std::string &entryName, DictionaryFileKind kind)
{
    std::string name = entryName;
    for (char &c : name) {
        // Each character that IsPlainFileName refuses is replaced by one underscore, so the entry
        // App::Run is proposed as App__Run, and as App__Run.spc for a specification. Code names
        // get no extension here.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32)
            c = '_';
    }
    // A leading dot is replaced as well, which turns the special name .. into _. and makes it an
    // ordinary one.
    if (!name.empty() && name.front() == '.')
        name.front() = '_';
    if (kind == DictionaryFileKind::Specification)
        name = (name + ".spc").substr(0, 205);
    else if (kind == DictionaryFileKind::Test)
        name = (name + ".Test").substr(0, 206);
    return name;
}

// Gathers the entry's key references whose document has the wanted type, chooses one, and derives
// from it the file name and the text to search for. Found stays false when the entry is unknown or
// has no such reference, and the other fields are then empty.
EntryFileFind FindEntryFile(TDataDoc &dictionary, bool interactive, std::int32_t entryID, bool wrapKey,
                            const std::string &wantedType)
{
    EntryFileFind result;
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return result;
    const std::int64_t count = entryrefs::Count(entry->References, true);
    std::vector<std::pair<std::string, entryrefs::EntryReference>> matches;
    // References are numbered from 1, so the loop includes count itself.
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry->References, i);
        if (item.ObjectType != kEntryKeyReference)
            continue;
        std::string name, type;
        dictionary.GetDocumentReference(item.ReferenceID, name, type);
        // A reference whose number no longer yields a document name is passed over, so it cannot
        // become the chosen file.
        if (name.empty())
            continue;
        if (type != wantedType && !(wantedType == "CODE" && type == "BROW"))
            continue;
        matches.emplace_back(name, item);
    }
    if (matches.empty())
        return result;
    // Without a question, or with an answer outside the list, the last match is used. Duplicate
    // still tells the caller that there were several.
    std::size_t chosen = matches.size() - 1;
    result.Duplicate = matches.size() > 1;
    if (result.Duplicate && interactive && DictionaryCommandHooks.SelectDuplicateTarget.Available()) {
        std::vector<std::string> names;
        for (const auto &match : matches)
            names.push_back(match.first);
        const int pick = DictionaryCommandHooks.SelectDuplicateTarget(names);
        if (pick >= 0 && static_cast<std::size_t>(pick) < matches.size()) {
            // The walk takes the last reference to the chosen document.
            for (std::size_t i = 0; i < matches.size(); ++i) {
                // The loop keeps overwriting the choice while names agree. With matches A, B, A
                // and a pick of 0, index 0 is stored first and then index 2, so the second A is
                // used.
                if (upper(matches[i].first) == upper(matches[static_cast<std::size_t>(pick)].first))
                    chosen = i;
            }
        }
    }
    const auto &[docName, item] = matches[chosen];
    // The name leaves here in upper case, so a caller that depends on letter case, as web
    // addresses do, has to fetch the original spelling again.
    result.FileName = upper(docName).substr(0, kFileNameLength);
    std::string key = item.TargetString;
    // A reference to the whole file has no key of its own, so the entry's name serves, without
    // anything up to its first colon: Shape:Circle is searched for as Circle.
    if (key.empty()) {
        key = entry->Name;
        const std::size_t colon = key.find(':');
        if (colon != std::string::npos)
            key = key.substr(colon + 1);
    }
    // The details are parsed first so that the value read next belongs to this entry. For an inner
    // class or interface StripQualifierHead then shortens the key in place; the kind it reports is
    // not used.
    ParseEntryDetails(dictionary, entryID);
    const std::string dataType = GetEntryDetailValue(dictionary, entryID, 41);
    if (dataType == "innerclass" || dataType == "innerinterface") {
        std::int16_t kind = 0;
        StripQualifierHead(key, kind);
    }
    // Wrapping comes last, so the steps above work on the bare name. It follows the wanted type
    // and not the one found: a BROW file reached through the code command gets the CODE prefix and
    // suffix.
    if (wrapKey)
        key = GetKeyPrefix(wantedType) + key + GetKeySuffix(wantedType);
    result.Key = key;
    result.Found = true;
    return result;
}

// Tries four places and returns the first hit: the entry's own code folder, the project folder,
// the namespace folders, and finally the project search. The order matters when several folders
// hold a file of the same name. The result is record text, to be read with FilePath::fromRecorded,
// and it is empty when nothing is found.
std::string LocateEntryCodeFile(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName)
{
    if (!IsPlainFileName(fileName))
        return {};
    const auto exists = [](const std::string &path) {
        // A folder that happens to bear the file's name does not count as a hit.
        return QFileInfo(DocumentLocalPath(platform::FilePath::fromRecorded(path))).isFile();
    };
    const EntryCodeFolder folder = dictionary.EntryCodeFolderOf(entryID);
    if (!folder.folder.empty()) {
        std::string path = folder.folder;
        // A separator is added only when the stored folder ends in neither kind, so both src and
        // src/ lead to src/unit.cpp.
        if (path.back() != '/' && path.back() != '\\')
            path += '/';
        path += fileName;
        if (exists(path))
            return path;
    }
    if (!ProjectFolderPath.empty()) {
        const std::string path = routeText(ProjectFolderPath / platform::FilePath::fromRecorded(fileName));
        if (exists(path))
            return path;
    }
    std::string path;
    if (FindFileInNamespaceFoldersRecord(fileName, path))
        return path;
    if (FindProjectFileRecord(fileName, path))
        return path;
    return {};
}

void OpenEntryCode(TDataDoc &dictionary, std::int32_t entryID)
{
    openEntryFile(dictionary, entryID, DictionaryFileKind::Code);
}

void OpenEntrySpec(TDataDoc &dictionary, std::int32_t entryID)
{
    openEntryFile(dictionary, entryID, DictionaryFileKind::Specification);
}

void OpenEntryTest(TDataDoc &dictionary, std::int32_t entryID)
{
    openEntryFile(dictionary, entryID, DictionaryFileKind::Test);
}

std::string HTMLTargetOf(const std::string &path, const std::string &key, std::string &keyToClipboard)
{
    // Cleared first, so a non-empty value afterwards means that there is something to copy. For
    // page.html, the key #top gives page.html#top and no clipboard text, while the key Chapter 2
    // leaves the path alone and goes to the clipboard.
    keyToClipboard.clear();
    if (key.empty())
        return path;
    if (key.front() == '#')
        return path + key;
    keyToClipboard = key;
    return path;
}

void OpenEntryHTML(TDataDoc &dictionary, std::int32_t entryID)
{
    if (!dictionary.EntryAt(entryID))
        return;
    LastError = 0;
    // The key is left unwrapped because it serves as a page anchor or as clipboard text, not as a
    // search in a code window.
    const EntryFileFind file = FindEntryFile(dictionary, Interactive, entryID, false, "HTML");
    if (!file.Found) {
        TeamBracket team(dictionary);
        if (!team.Ok())
            return;
        auto &select = DictionaryCommandHooks.SelectHTMLFile;
        if (!select.Available()) {
            ReportNotAvailable("Select HTML File");
            return;
        }
        // The paths and the names built from them run in the same order, because the picked index
        // is taken from the names and applied to the paths. The project's pages come first, then
        // those of code folders 1, 2 and so on.
        std::vector<platform::FilePath> paths = htmlFilesIn(ProjectFolderPath);
        for (std::int32_t n = 1; n <= dictionary.NumberOfCodeFolders(); ++n) {
            for (platform::FilePath &path : htmlFilesIn(ExpandToLocalPath(dictionary.GetNamespaceFolder(n))))
                paths.push_back(std::move(path));
        }
        std::vector<std::string> names;
        for (const platform::FilePath &path : paths)
            names.push_back(DocumentFileName(path).inMessage());
        const int pick = select("Entry: " + entryName(dictionary, entryID), names);
        // An index outside the list ends the command with nothing opened or linked.
        if (pick < 0 || static_cast<std::size_t>(pick) >= paths.size())
            return;
        const platform::FilePath &picked = paths[static_cast<std::size_t>(pick)];
        // The page opens before its name is recorded, so a name that the list cannot hold costs
        // only the link and not the view.
        OpenInBrowser(routeText(picked));
        std::string recorded;
        if (RecordReferenceName(picked, kReferenceList, recorded))
            LinkEntryFile(dictionary, entryID, recorded, "HTML");
    } else {
        std::string name = file.FileName;
        std::string path;
        // Addresses are sorted out first, since their colon and slashes would make IsPlainFileName
        // refuse them.
        if (IsWebAddress(name)) {
            // Addresses keep their letter case: take the reference's own spelling.
            std::int32_t number = 0;
            std::string type;
            dictionary.FindDocumentReference(number, name, type);
            path = name;
        } else if (!IsPlainFileName(name)) {
            refuseFileName(name);
        } else if (!FindProjectFileRecord(name, path)) {
            LastError = kCannotOpenDocument;
        }
        if (LastError == 0) {
            std::string clip;
            const std::string target = HTMLTargetOf(path, file.Key, clip);
            // Without a key to hand over, the user's clipboard is left as it was.
            if (!clip.empty())
                CopyTextToClipboard(clip);
            // A page named by a shared dictionary that is no web page opens only when the user
            // agrees, knowing which file it is.
            const bool web = IsWebAddress(path) || looksLikeHTML(platform::FilePath::fromRecorded(path));
            if (web
                || AskYesNoText("Open File", "Open this file, which is not an HTML page?\r\r"
                                                 + platform::FilePath::fromRecorded(path).inMessage()))
                OpenInBrowser(target);
        }
    }
    if (LastError != 0)
        ShowLastError();
}

// Links a file without needing a window for it, which suits outside editors and the browser. The
// document reference comes first, because the entry's key reference stores its number; the entry
// is then made current. The name must already be in recorded form.
void LinkEntryFile(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName, const std::string &type)
{
    const std::int32_t docRef = takeDocumentReference(dictionary, fileName, type);
    LastError = 0;
    addKeyReference(dictionary, entryID, docRef);
    loadEntry(dictionary, entryID);
}

std::string EntryDisplayName(const TDictDoc &dictionary, std::int32_t entryID)
{
    // The name as typed; the tree key is upper-cased.
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    // An ID without an entry gives an empty string, so callers can build titles from it without a
    // test of their own. Longer names are cut to 201 bytes.
    return entry ? entry->Name.substr(0, std::min<std::size_t>(entry->Name.size(), 201)) : std::string();
}

void SetSaveFolderForEntry(TDataDoc &dictionary, std::int32_t entryID)
{
    const EntryCodeFolder folder = dictionary.EntryCodeFolderOf(entryID);
    // When the entry has no code folder, the last-used folder stays in force.
    if (!folder.folder.empty())
        LastDialogFolder = ExpandToLocalPath(folder.folder);
}
