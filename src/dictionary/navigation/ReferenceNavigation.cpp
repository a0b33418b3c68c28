// TDataDoc's ParseFollowedReference (the data dictionary's reference language) lives here with the
// navigation it serves, not with the class in dictionary/document/.
#include "dictionary/navigation/ReferenceNavigation.h"
#include "app/services/NotAvailable.h"
#include "dictionary/services/ReferenceNavigationServices.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/search/LinkedDocuments.h"
#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditControls.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/classes/TEntity.h"

#include <QFileInfo>

#include <array>
#include <string_view>

namespace {

// These numbers go into LastError, from which the message routines take the text to show. Zero
// means no error is pending, so the code here puts it back after each showing.
constexpr MessageNumber kDictionaryUnavailable = 157;
constexpr MessageNumber kNotSupported = 383;
constexpr MessageNumber kObjectNotFound = 2589;
constexpr MessageNumber kEntryNotFound = 2606;
constexpr MessageNumber kDictionaryNotOpen = 2685;
constexpr MessageNumber kTargetNotFound = 2757;

// Document types that OpenParsedReference hands to OpenLinkedDocument. "MDIC" is absent on purpose
// of the dispatch: a dictionary type in this list would be opened as a document and never reach
// the branch that jumps to an entry.
constexpr std::array<std::string_view, 16> kOpenedKinds = {"DESD", "MDFD", "MERD", "CLAS", "CODE", "BROW",
                                                           "SPEC", "TEST", "MTSK", "MFRM", "MOBJ", "TEXT",
                                                           "HTML", "MRQT", "TRQT", "MSTD"};

// LastError carries the number only for the length of the call and is zero again on return, so a
// later check does not take a message already shown for a new failure.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

bool openedAsDocument(const std::string &type)
{
    for (std::string_view kind : kOpenedKinds)
        if (type == kind)
            return true;
    return false;
}

std::string upper(std::string text)
{
    UpperShortString(text);
    return text;
}

// Gives an empty string when no entry is loaded, and callers test for that before they let the
// name replace another one.
std::string loadedEntryName(const TDictDoc &dictionary)
{
    const TDDEntry *entry = dictionary.EntryAt(dictionary.CurrentEntryID);
    return entry ? entry->Name.str() : std::string();
}

// Tests the path in its local form and hands it back in its stored form. A folder of that name
// does not count, and found keeps its old value on failure.
bool fileExists(const platform::FilePath &candidate, platform::FilePath &found)
{
    const QString local = platform::localPath(candidate.toQString());
    if (!QFileInfo(local).isFile())
        return false;
    found = platform::FilePath::fromQString(platform::storedPath(local));
    return true;
}

void runCustomApplication(TDictDoc &dictionary, const ParsedEntryReference &reference)
{
    // Turns the pseudo-number into a position from 1 to 4: -101 gives 1 and -104 gives 4. The
    // caller has checked the range, which keeps the CustomApp index below between 0 and 3.
    const int application = -reference.number - 100;
    std::string objectName = reference.objectName.empty() ? loadedEntryName(dictionary) : reference.objectName;
    // The name is copied before the file is looked up, so it is on the clipboard even when the
    // target is not found or no program is set.
    if (!objectName.empty())
        CopyTextToClipboard(objectName);
    platform::FilePath candidate;
    platform::FilePath path;
    // Both steps must succeed, since only fileExists fills path. A candidate that is no existing
    // file leaves found false and lets the project folder be tried next.
    bool found = FindFileInNamespaceFolders(reference.target, candidate) && fileExists(candidate, path);
    if (!found && !ProjectFolderPath.empty()) {
        // The project folder is named as the file system names it, the target as it is recorded.
        found = fileExists(ProjectFolderPath / platform::FilePath::fromRecorded(reference.target), path);
    }
    if (!found) {
        showError(kTargetNotFound);
        return;
    }
    const std::string &program = Options().CustomApp[static_cast<std::size_t>(application - 1)].Path;
    if (program.empty()) {
        ReportNotAvailable("Custom application " + std::to_string(application));
        return;
    }
    const platform::FilePath programPath = platform::FilePath::fromRecorded(program);
    if (!MayGiveFileToApplication(path.toQString(), programPath.toQString()))
        return;
    // The user's own program gets the file as its one argument; no command interpreter sees it.
    RunExternalTool(programPath, path);
}

// A minimized window is restored before it is raised. A document without a window is left alone,
// so callers need not check for one.
void bringDictionaryForward(TDocument &dictionary)
{
    if (QWidget *window = dictionary.fMainForm) {
        if (window->isMinimized())
            window->showNormal();
        if (FrameForm)
            FrameForm->BringToFront(window);
    }
}

} // namespace

ReferenceNavigationServices ReferenceNavigationHooks;

// Tests the document types first and the pseudo-numbers after them. A number that fits no branch,
// such as 0, ends in the "not supported" message.
void OpenParsedReference(TDictDoc &dictionary, const ParsedEntryReference &reference)
{
    std::string fileName;
    // Four blanks match no document type, so a pseudo-number, for which no lookup is made, falls
    // through to the tests on its number.
    std::string type = "    ";
    if (reference.number > 0)
        dictionary.GetDocumentReference(reference.number, fileName, type);
    if (openedAsDocument(type)) {
        std::string objectName = reference.objectName;
        // A requirement's reference names its object itself; a dictionary entry is the object.
        const bool requirements = type == "MRQT" || type == "TRQT" || !dictionary.IsDataDictionary();
        // A requirement reference with a target keeps its own object name. Otherwise the loaded
        // entry's name takes over, unless no entry is loaded, in which case the reference's name
        // stands.
        if (!(requirements && !reference.target.empty())) {
            const std::string loaded = loadedEntryName(dictionary);
            if (!loaded.empty())
                objectName = loaded;
        }
        OpenLinkedDocument(fileName, type, reference.target, objectName, reference.kind);
    } else if (reference.number >= -13 && reference.number <= -11) {
        GotoEntryInDictionary(dictionary, reference.target);
    } else if (type == "MDIC") {
        GotoEntryInOtherDictionary(reference.target, fileName);
    } else if (reference.number >= -104 && reference.number <= -101) {
        runCustomApplication(dictionary, reference);
    } else if (reference.number == -26) {
        // The target is the current data dictionary, which may be another document than the one
        // the reference was followed from, so its window is raised after the jump.
        if (TDataDoc *current = CurrentDictionary()) {
            GotoEntryInDictionary(*current, reference.target);
            bringDictionaryForward(*current);
        } else {
            showError(kDictionaryNotOpen);
        }
    } else {
        showError(kNotSupported);
    }
    LastError = 0;
}

// Leaves reference untouched when the line does not parse. The object name is not filled in here,
// so the functions that act on the reference fall back on the loaded entry's name.
bool TDataDoc::ParseFollowedReference(const std::string &line, ParsedEntryReference &reference) const
{
    entryrefs::EntryReference parsed;
    if (!ParseReferenceLine(line, parsed))
        return false;
    reference.number = parsed.ReferenceID;
    reference.kind = parsed.ObjectType;
    reference.target = parsed.TargetString;
    return true;
}

void OpenReferencedDocument(TDictDoc &document, const std::string &line)
{
    if (line.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    ParsedEntryReference reference;
    LastError = 0;
    // A line that does not parse is no error to the user: whatever the parser left in LastError is
    // dropped without a message.
    if (!document.ParseFollowedReference(line, reference)) {
        LastError = 0;
        return;
    }
    OpenParsedReference(document, reference);
}

void SelectShapesNamed(TMultiDoc &diagram, const std::string &entryName, std::int16_t kind)
{
    std::string name = entryName;
    std::string member;
    bool throughOperation = false;
    // In this diagram type and method an entry of kind 103 is sought through its owner. With the
    // qualifier at index 5, the first five characters become the shape name, the text from index 6
    // the member, and the kind sought becomes 30.
    if (diagram.itsFileType == "MOBJ" && diagram.Method == 9 && kind == 103) {
        const std::size_t q = FirstQualifier(name);
        if (q != std::string::npos) {
            member = name.substr(q + 1);
            name = name.substr(0, q);
        }
        kind = 30;
        throughOperation = true;
    }
    // Both sides of the comparison must be folded alike, so the same test is repeated for each
    // shape's name in the walk.
    if (!diagram.CaseSensitive)
        name = upper(name);
    if (kind == 33)
        kind = 2;
    const bool dataModel = DictionaryFileType(diagram) == "MERD";
    TDgmShape *match = nullptr;
    if (diagram.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(diagram, walk, shape)) {
            if (match)
                continue; // the walk runs to its end so that its cursor is reset
            std::int16_t shapeKind = shape->GetDictionaryType();
            // In a data model a box of type 13 is matched as kind 13 whatever its dictionary type
            // says, except for a view, which keeps its dictionary type.
            if (dataModel && shape->Typ == 13)
                if (const auto *box = dynamic_cast<const TEntity *>(shape); box && box->fClassType != kViewClass)
                    shapeKind = 13;
            if (kind != 0 && shapeKind != kind)
                continue;
            std::string shapeName = shape->EntryName();
            if (!diagram.CaseSensitive)
                shapeName = upper(shapeName);
            if (shapeName != name)
                continue;
            if (throughOperation && shape->Typ == 30) {
                // A shape of the right name is still passed over when it lacks the operation, so a
                // later shape of the same name can be the match.
                const TypedBlock *operations = shape->OperationList();
                std::string sought = member;
                if (!operations || FindObjOperation(*operations, sought, true) == 0)
                    continue;
            }
            match = shape;
        }
    }
    if (!match) {
        LastError = kObjectNotFound;
        ShowLastInfo();
        LastError = 0;
        return;
    }
    SelectAndShowShape(diagram, match->fIdentifier);
}

void SelectCellsNamed(TDocument &stateModel, const std::string &name)
{
    ReferenceNavigationServices &hooks = ReferenceNavigationHooks;
    // An unregistered slot is reported as not available, which keeps it apart from the "not found"
    // message for a name that no cell has.
    if (!hooks.SelectStateCellNamed.Available()) {
        ReportNotAvailable("Showing state table cells");
        return;
    }
    if (!hooks.SelectStateCellNamed(stateModel, name)) {
        LastError = kEntryNotFound;
        ShowLastInfo();
        LastError = 0;
    }
}

void GotoEntryInDictionary(TDictDoc &dictionary, const std::string &name)
{
    const std::int32_t id = dictionary.FindEntryID(name);
    // An unknown name returns before anything changes, so pending edits and the current selection
    // stay as they were.
    if (!dictionary.EntryAt(id))
        return;
    // The jump never leaves typed edits behind, and does not ask about them.
    if (dictionary.EntryEditPending)
        DoEntryCommand(dictionary, kEntrySaveCommand);
    dictionary.ClearSelectionChain();
    // The flag is cleared whatever the save left in it, before the new entry is selected and
    // shown.
    dictionary.EntryEditPending = false;
    dictionary.AddToSelection(id);
    dictionary.UpdateSelectionFlags();
    ShowSelectedEntry(dictionary);
    if (TDictView *view = dictionary.DictView()) {
        view->ScrollToEntry(id);
        view->ForceRedraw();
    }
}

void GotoEntryInOtherDictionary(const std::string &name, const std::string &dictionaryFileName)
{
    TDictDoc *found = nullptr;
    if (App) {
        std::int16_t cursor = 0;
        TDocument *document = nullptr;
        // The walk goes on after a match, so of two open dictionaries that fit the name the later
        // one in the walk is used.
        while (App->ForAllDocumentsDo(cursor, document)) {
            if (document->itsFileType != "MDIC" && document->itsFileType != "TDIC")
                continue;
            if (RecordedNameIsFile(dictionaryFileName, DocumentFileName(document->fFilename)))
                if (auto *dictionary = dynamic_cast<TDictDoc *>(document))
                    found = dictionary;
        }
    }
    if (!found) {
        std::string text;
        GetMessageText(kDictionaryUnavailable, text);
        // The custom text must be in place before showError, because kCustomMessage stands for
        // whatever CustomMessage holds at that moment.
        CustomMessage = text + dictionaryFileName;
        showError(kCustomMessage);
        return;
    }
    bringDictionaryForward(*found);
    GotoEntryInDictionary(*found, name);
}
