/*
 * Follows a link to a document: finds or opens the file, then moves to the diagram, state table,
 * requirement entry or piece of code the link names. OpenLinkedDocument directs the work: HTML
 * pages go to a browser or the desktop, while for other types findOpen looks among the open
 * documents and placeToOpen works out a path when none matches. The document's type and the
 * interfaces it offers then decide which show function takes over. Messages travel through the
 * global LastError, which must be set before a message is shown and cleared after it. The
 * application, frame and options objects may be absent and are tested before use.
 */
#include "app/search/LinkedDocuments.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/TCodeDoc.h"
#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryDocumentApi.h"
#include "app/services/EntryDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditControls.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace {

constexpr MessageNumber kDocumentNotFound = 32;
constexpr MessageNumber kTargetNotFound = 384;
constexpr MessageNumber kOtherWindowType = 2125;
constexpr MessageNumber kEntryNotFound = 2606;
constexpr MessageNumber kNoCode = 2686;
constexpr std::int16_t kNoCodeFiles = 1;

// Asked both of the type a link states and of the type the opened document really has;
// OpenLinkedDocument compares the two answers.
bool isCodeLike(const std::string &type)
{
    static constexpr std::array<const char *, 5> kinds{"CODE", "BROW", "TEXT", "SPEC", "TEST"};
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

bool isRequirement(const std::string &type)
{
    return type == "MRQT" || type == "TRQT";
}

// Accepts nil, so callers can pass the current dictionary document without testing it first.
bool isDataDictionary(const TDocument *document)
{
    return document && (document->itsFileType == "MDIC" || document->itsFileType == "TDIC");
}

// The dictionary interface of a data dictionary document; nil for any other document.
DictionaryDocumentApi *dictionaryApiOf(TDocument *document)
{
    return isDataDictionary(document) ? document->DictionaryApi() : nullptr;
}

// Both separators count on every system, because a recorded path may be in the Windows form.
bool hasFolder(const std::string &name)
{
    return name.find_first_of("\\/") != std::string::npos;
}

// A folder of that name does not count as the file.
bool fileExists(const platform::FilePath &path)
{
    return QFileInfo(DocumentLocalPath(path)).isFile();
}

// LastError is cleared afterwards so that a later test of it, such as the one after
// SelectCellsNamed, does not take this message for a new failure.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

void showInformation(MessageNumber number)
{
    LastError = number;
    ShowLastInfo();
    LastError = 0;
}

// The option of the outside editor for code, specification and test files.
bool editedOutside(const std::string &type)
{
    // Without options nothing is edited outside. The code-like types BROW and TEXT have no such
    // option and stay in the program's own windows.
    if (!AppOptions)
        return false;
    return (type == "CODE" && AppOptions->CustomCodeEditor) || (type == "SPEC" && AppOptions->CustomSpecEditor)
           || (type == "TEST" && AppOptions->CustomTestEditor);
}

// --- HTML pages ---------------------------------------------------------------------------------

// The page's path: the last directory entry of that name (letter case aside) in the project
// folder, then in each namespace folder; empty when there is none.
platform::FilePath findPage(const std::string &fileName)
{
    std::vector<platform::FilePath> folders;
    if (!ProjectFolderPath.empty())
        folders.push_back(ProjectFolderPath);
    for (const std::string &folder : CurrentNamespaceFolders())
        folders.push_back(platform::FilePath::fromRecorded(folder));
    const QString wanted = platform::FilePath::fromRecorded(fileName).toQString();
    platform::FilePath path;
    for (const platform::FilePath &folder : folders) {
        const QDir dir(DocumentLocalPath(folder));
        if (!dir.exists())
            continue;
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
        for (const QString &entry : entries) {
            // The loop does not stop at a match: a later one replaces it, so a page present in
            // both the project folder and a namespace folder is taken from the namespace folder.
            if (entry.size() > 2 && entry.compare(wanted, Qt::CaseInsensitive) == 0)
                path = folder / platform::FilePath::fromQString(entry);
        }
    }
    return path;
}

void openPage(const std::string &fileName, const std::string &target)
{
    const platform::FilePath path = findPage(fileName);
    if (path.empty()) {
        showInformation(kDocumentNotFound);
        return;
    }
    // A target such as "#top" is a place in the page; any other text cannot be jumped to and goes
    // to the clipboard instead, before the page is opened.
    const bool anchor = !target.empty() && target[0] == '#';
    if (!target.empty() && !anchor)
        CopyTextToClipboard(target);
    if (AppOptions && AppOptions->CustomHTMLBrowser) {
        // The browser gets the anchor with its "#", as part of the address; the desktop call below
        // takes it as a separate argument without the "#".
        OpenInBrowser(anchor ? path.inMessage() + target : path.inMessage());
        return;
    }
    // Without a browser of the user's choice the desktop opens the page; a page name that turns
    // out to be a program, script or launcher starts nothing unless the user agrees, told what it is.
    const QString local = DocumentLocalPath(path);
    if (!MayHandOver(local, QStringLiteral("the desktop")))
        return;
    if (!platform::openFileWithAssociatedApplication(platform::FilePath::fromQString(local),
                                                     anchor ? platform::fromCp1252(target.substr(1)) : QString())) {
        CustomMessage = "CANNOT OPEN DOCUMENT" + MessageSeparator + "The page could not be opened: " + path.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
}

// --- Finding and opening ------------------------------------------------------------------------

// The open document of the link: by full path, or by its file name part for a bare name; the
// last match of the list.
TDocument *findOpen(const std::string &fileName)
{
    if (!App)
        return nullptr;
    // A bare name matches an open document in whatever folder it lies, whereas a name with a
    // folder must match as a whole path.
    const bool bare = !hasFolder(fileName);
    TDocument *found = nullptr;
    // The cursor holds the place in the list between calls, so it starts at 0 for a fresh walk.
    // The walk goes on to the end, since the last match is the one returned.
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    while (App->ForAllDocumentsDo(cursor, document)) {
        // A full path may be stored in the Windows form: compared as the local path it names.
        const bool same = bare ? RecordedNameIsFile(fileName, DocumentFileName(document->fFilename))
                               : DocumentLocalPath(document->fFilename)
                                         .compare(DocumentLocalPath(platform::FilePath::fromRecorded(fileName)),
                                                  Qt::CaseInsensitive)
                                     == 0;
        if (same)
            found = document;
    }
    return found;
}

// The path is a proposal: a link with a folder of its own is passed on unchecked, so the caller
// must still test that the file exists. `reported` tells the caller to add no message.
struct OpeningPlace {
    platform::FilePath path; // empty: nothing to open
    bool readOnly = false;
    bool reported = false; // the reason nothing opens has been shown
};

// Chooses where to look, first rule that fits: a folder in the link itself; the project search
// when the entry has no known namespace; otherwise the entry's code folder, the project folder and
// the namespace folders in turn. An entry whose mode says it has no code files ends the search
// with a message.
OpeningPlace placeToOpen(const std::string &fileName, TDocument *dictionary, const std::string &entryName)
{
    OpeningPlace place;
    std::int16_t ns = -1;
    EntryCodeFolder code;
    DictionaryDocumentApi *api = dictionaryApiOf(dictionary);
    if (api && !entryName.empty()) {
        // The name supplies just the namespace. The code folder comes from the dictionary's
        // current entry, and stays at its defaults when there is none.
        ns = api->FindNamespaceIndex(NamespacePrefix(entryName));
        const std::int32_t entry = api->CurrentEntry();
        if (entry != 0)
            code = api->GetEntryCodeFolder(entry);
    }
    if (hasFolder(fileName)) {
        place.path = platform::FilePath::fromRecorded(fileName);
    } else if (ns == -1) {
        if (!FindProjectFile(fileName, place.path)) {
            showInformation(kDocumentNotFound);
            place.path = platform::FilePath();
            place.reported = true;
        }
    } else if (code.mode == kNoCodeFiles) {
        showError(kNoCode);
        place.reported = true;
    } else {
        // Empty folders are skipped: a bare name alone would be looked for in the current folder.
        const platform::FilePath name = platform::FilePath::fromRecorded(fileName);
        place.path = code.folder.empty() ? platform::FilePath() : platform::FilePath::fromRecorded(code.folder) / name;
        if (!fileExists(place.path))
            place.path = ProjectFolderPath.empty() ? platform::FilePath() : ProjectFolderPath / name;
        // The result of this last search is not looked at, as the caller tests the path itself.
        if (!fileExists(place.path))
            FindFileInNamespaceFolders(fileName, place.path);
        // `api` cannot be nil here: `ns` leaves -1 only in the branch above that tested it. The
        // read-only state belongs to the entry's namespace, even when the file was found in the
        // project folder.
        place.readOnly = api->NamespaceReadOnly(ns);
    }
    return place;
}

// --- Showing the target -----------------------------------------------------------------------------

void bringForward(QWidget *window)
{
    // Documents without a window are passed over quietly. For a window inside the frame the
    // minimised state lies with the QMdiSubWindow around it, so that one is asked and restored
    // first.
    if (!window)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
    else if (window->isMinimized())
        window->showNormal();
    if (FrameForm)
        FrameForm->BringToFront(window);
}

// Finds the key in a code window through its own finder, else in a text window from its start,
// selecting it.
void findKey(TDocument &document, const std::string &key)
{
    if (CodeDocumentApi *code = document.CodeApi()) {
        code->FindKey(key);
        return;
    }
    auto *text = dynamic_cast<TCodeDoc *>(&document);
    if (!text || !text->fMemo || key.empty())
        return;
    // QTextDocument::find without flags ignores letter case. The cursor it returns holds the match
    // as its selection; when nothing is found, the user's own cursor is left alone.
    const QTextCursor found = text->fMemo->document()->find(platform::fromCp1252(key));
    if (!found.isNull())
        text->fMemo->setTextCursor(found);
}

void showCodeTarget(TDocument &document, TDocument *dictionary, std::string target, const std::string &entryName)
{
    // Without a dictionary document the code window is left where it stands, even if the link has
    // a target.
    if (!dictionary)
        return;
    // A link without a target looks for the entry itself, by its name without the namespace
    // prefix, as code would not contain the prefix.
    if (target.empty())
        target = StripNamespacePrefix(entryName);
    findKey(document, target);
    DictionaryDocumentApi *api = dictionaryApiOf(dictionary);
    CodeDocumentApi *code = document.CodeApi();
    // Browse windows also have lists to position, which takes the current entry of a real data
    // dictionary; for the other code-like types the text search is all there is.
    if (document.itsFileType != "BROW" || !api)
        return;
    const std::int32_t entry = api->CurrentEntry();
    if (entry != 0) {
        if (code)
            code->PositionBrowseLists(entry);
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
    }
}

void showRequirementEntry(TDocument &document, const std::string &target)
{
    EntryDocumentApi *entries = document.EntryApi();
    if (!entries) {
        ReportNotAvailable("Showing requirement entries");
        return;
    }
    // Entry 0 means not found. The window is brought forward after this test, so a failed link
    // does not disturb the order of the windows.
    const std::int32_t entry = entries->FindEntryID(target);
    if (entry == 0) {
        showError(kEntryNotFound);
        return;
    }
    bringForward(document.fMainForm);
    entries->ShowEntry(entry);
}

// The diagram or state table named by the target; true when one was found and shown (or the
// diagram windows are not there, which has been said).
bool showDiagramTarget(TDocument &document, TDocument *dictionary, const std::string &type, const std::string &target,
                       const std::string &entryName, std::int16_t objectKind)
{
    DiagramDocumentApi *api = document.DiagramApi();
    if (!api) {
        // False lets the caller simply bring the window forward. With a target the user has been
        // told, and true keeps the caller from adding a "not found" message.
        if (target.empty())
            return false;
        ReportNotAvailable("Showing diagrams of linked documents");
        return true; // said already
    }
    // Places count from 1, with 0 or less for no match; a diagram is preferred when both are
    // given.
    const auto [diagram, table] = api->FindDiagramOrTableByName(target);
    // Nil when there is no entry to select, in which case the diagram or table is still shown. The
    // interface is taken from the document directly, without the type test of dictionaryApiOf.
    DictionaryDocumentApi *named = !entryName.empty() && dictionary ? dictionary->DictionaryApi() : nullptr;
    if (diagram > 0) {
        if (QWidget *window = document.fMainForm) {
            if (type == "MSTD" && window->isHidden())
                api->ArrangeStateModelWindows();
            bringForward(window);
        }
        api->SetCurrentLevel(diagram);
        // The object kind narrows the selection in diagrams; in state tables the cells are
        // selected by name alone.
        if (named)
            named->SelectObjectsNamed(document, entryName, objectKind);
        return true;
    }
    if (table > 0) {
        if (QWidget *window = api->StateTableWindow()) {
            if (type == "MSTD" && window->isHidden())
                api->ArrangeStateModelWindows();
            bringForward(window);
        }
        api->SelectStateTable(table);
        if (named) {
            // Cleared first, so that a value found afterwards comes from SelectCellsNamed. Even
            // then the result is true, since the table itself was shown.
            LastError = 0;
            named->SelectCellsNamed(document, entryName);
            if (LastError != 0)
                showError(LastError);
        }
        return true;
    }
    return false;
}

} // namespace

// Ends with the target shown or, in most failures, a single message. Each helper that reports a
// problem itself says so in its result, so that no second message follows.
void OpenLinkedDocument(const std::string &fileName, const std::string &type, const std::string &linkTarget,
                        const std::string &entryName, std::int16_t objectKind)
{
    LastError = 0;
    TDocument *dictionary = CurrentDictionaryDocument();
    std::string target = linkTarget;
    bool handled = false;

    // The name to look for goes to the clipboard, for use in the outside editor. The function
    // still goes on to open the file; `handled` merely silences the message when the file is
    // missing.
    if (editedOutside(type)) {
        if (target.empty() && !entryName.empty())
            target = entryName;
        CopyTextToClipboard(target);
        handled = true;
    }
    if (type == "HTML") {
        openPage(fileName, target);
        return;
    }

    TDocument *document = findOpen(fileName);
    if (!document) {
        const OpeningPlace place = placeToOpen(fileName, dictionary, entryName);
        if (place.reported)
            return;
        if (!fileExists(place.path)) {
            if (!handled)
                showError(kTargetNotFound);
            return;
        }
        if (FrameForm)
            FrameForm->OpenOld(place.path, place.readOnly);
        // Looked up again by the same rules, because OpenOld's outcome is not taken from the call
        // itself.
        document = findOpen(fileName);
        // A file that exists but gave no document: the opening has said why, or an outside
        // editor has it.
        if (!document)
            return;
    }

    if (isCodeLike(type)) {
        showCodeTarget(*document, dictionary, target, entryName);
        return;
    }
    // From here on the link's type is not code-like. If the document found is, the link and the
    // file disagree, and there is no diagram to look for.
    if (isRequirement(type)) {
        showRequirementEntry(*document, target);
    } else if (isCodeLike(document->itsFileType)) {
        showError(kOtherWindowType);
        return;
    }
    const bool shown = !isRequirement(type)
                       && showDiagramTarget(*document, dictionary, type, target, entryName, objectKind);
    // Without a target, showing the window is enough. With the target "Main" and a diagram found
    // at 3, `shown` is true and neither branch runs; with nothing found, message 384 appears,
    // provided there is a dictionary document.
    if (target.empty() && (isDataDictionary(dictionary) || !dictionary)) {
        bringForward(document->fMainForm);
    } else if (dictionary && !shown && !isRequirement(type)) {
        showError(kTargetNotFound);
    }
}
