/*
 * Takes the user from a shape to what it refers to: the line that continues on a parent or child
 * diagram, the target a node explodes to, or the shape's dictionary entry or requirement
 * reference. An explosion is sorted by the node's file type code into custom applications, files
 * and diagrams; a diagram target is resolved first, opening its document if need be, and then
 * shown and selected. Other parts of the program are reached through hooks, which are tested with
 * Available() before they are called. LastError carries failures between the steps, so the entry
 * points clear it before starting or when done.
 */
#include "diagram/view/DiagramNavigation.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "app/services/AppHooks.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/ProjectServices.h"
#include "diagram/links/LinkFileOpener.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditControls.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QFileInfo>

#include <charconv>
#include <vector>

namespace {

constexpr MessageNumber kFileWillNotOpen = 35;
constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kCreateEntry = 96;
constexpr MessageNumber kCannotExplode = 257;
constexpr MessageNumber kObjectNotFound = 2589;

// The message routine takes its number from LastError. It is cleared afterwards so that a caller
// testing LastError later does not find an error that has already been shown.
void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

void showInfo(MessageNumber number)
{
    LastError = number;
    ShowLastInfo();
    LastError = 0;
}

std::string upper(std::string text)
{
    UpperShortString(text);
    return text;
}

// Whether the open document's file is the one a document records by name, however the record
// spells a letter beyond Windows-1252.
bool sameFile(const platform::FilePath &open, const std::string &recorded)
{
    // The folder in the record is dropped, so a file still matches after it has moved to another
    // folder. A document without a file name matches nothing.
    return !open.empty() && RecordedNameIsFile(RecordedNameWithoutFolder(recorded), DocumentFileName(open));
}

// A null window is accepted, so callers can pass a document's main form without checking it.
void bringForward(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    if (FrameForm)
        FrameForm->BringToFront(window);
    else
        window->raise();
}

// The first point of a line belongs to its node 1 and the last to its node 2. A line without
// points answers a default point.
SPoint endPointAt(const TLine &line, bool node2End)
{
    const std::vector<SPoint> points = line.Points();
    if (points.empty())
        return SPoint{};
    return node2End ? points.back() : points.front();
}

// Whether the node lies above the line's end at it.
bool nodeAbove(const TDgmShape &node, const TLine &line, bool node2End)
{
    // Y grows down the page: a node at Y 40 is above a line end at Y 100, and a node at the same Y
    // is not above.
    return node.fPos.Y < endPointAt(line, node2End).Y;
}

// Kinds without registered rules share one default object, so callers never have to test for null.
// It is static because a reference to it is returned.
const ShapeViewRules &viewRulesOf(const TDgmShape &shape)
{
    static const ShapeViewRules none;
    const ShapeViewRules *rules = ShapeViewRulesOf(shape.Typ);
    return rules ? *rules : none;
}

// This test separates the subdiagram shapes, which a line passes through, from the nodes at which
// FollowLine stops.
bool opensOntoChild(const TDgmShape &shape)
{
    return viewRulesOf(shape).linesGoOnInChildDiagram;
}

bool tellsDirection(const TDgmShape &shape)
{
    return viewRulesOf(shape).tellsLineDirection;
}

// The document's own setting decides about case. Both names are converted as copies, so the shapes
// keep their spelling.
bool namesMatch(const TMultiDoc &document, const std::string &a, const std::string &b)
{
    return document.CaseSensitive ? a == b : upper(a) == upper(b);
}

// Keeps the order of the shape table, in which empty slots are possible. FollowLine relies on that
// order: where several shapes match, the last one is taken. The pointers still belong to the
// document.
std::vector<TDgmShape *> shapesOn(TMultiDoc &document, std::int16_t diagram)
{
    std::vector<TDgmShape *> shapes;
    for (TDgmShape *shape : document.ShapeTable())
        if (shape && shape->fMyLevel == diagram)
            shapes.push_back(shape);
    return shapes;
}

// The loop does not stop at a match, so the last fitting document in the application's order is
// the answer. The file type has to agree as well as the name.
TMultiDoc *lastOpenDocument(const std::string &fileName, const std::string &type)
{
    TMultiDoc *found = nullptr;
    if (!App)
        return nullptr;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    while (App->ForAllDocumentsDo(cursor, document))
        if (TMultiDoc *diagram = AsMultiDoc(document))
            if (sameFile(diagram->fFilename, fileName) && diagram->itsFileType == type)
                found = diagram;
    return found;
}

// Unlike lastOpenDocument, this accepts documents of any kind, since file targets may be text as
// well as diagrams.
TDocument *lastOpenDocumentNamed(const std::string &fileName)
{
    TDocument *found = nullptr;
    if (!App)
        return nullptr;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    while (App->ForAllDocumentsDo(cursor, document))
        if (sameFile(document->fFilename, fileName))
            found = document;
    return found;
}

// The document hooks take the path as the file system's bytes.
void openDocument(const platform::FilePath &path)
{
    if (Hooks.OpenDocument.Available())
        Hooks.OpenDocument(path, false);
    else
        ReportNotAvailable("Opening documents");
}

void openDocumentByType(const platform::FilePath &path, const std::string &type)
{
    if (ProjectHooks.OpenOldByType.Available())
        ProjectHooks.OpenOldByType(path, type, false);
    else
        ReportNotAvailable("Opening documents");
}

// "ID=" and a decimal identifier; false (nothing found) for any other text after "ID=".
bool parseIdentifier(const std::string &text, std::int16_t &identifier)
{
    // Skips "ID=", so the caller must have checked that prefix.
    const char *first = text.data() + 3;
    const char *last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The number has to fill the rest of the text: "ID=27" gives 27, while "ID=", "ID=27x" and
    // "ID= 27" are refused. The range is checked before the value is narrowed to 16 bits.
    if (error != std::errc() || end != last || value < 1 || value > kMaxShapeID)
        return false;
    identifier = static_cast<std::int16_t>(value);
    return true;
}

// A file named by a document that is none of our kinds: web addresses in the browser, programs
// never, anything else with the desktop's handler once the user agrees.
void openOutsideFile(const std::string &recorded)
{
    std::string address = recorded;
    if (IsWebAddress(address)) {
        OpenInBrowser(address);
        return;
    }
    const platform::FilePath path = platform::FilePath::fromRecorded(recorded);
    const QString local = platform::localPath(path.toQString());
    // A folder is not a file either and gets the same message as a missing target.
    if (!QFileInfo(local).isFile()) {
        showInfo(kObjectNotFound);
        return;
    }
    // Judged by what the file is, not by its name: a launcher named ".txt" or ".pdf" is one.
    const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(local);
    // Programs are turned down before any question is asked, so the user cannot agree to run one
    // from here.
    if (judged.kind == platform::DesktopTarget::Program) {
        CustomMessage = "CANNOT OPEN TARGET" + MessageSeparator + "The file \"" + path.inMessage() + "\" is "
                        + platform::toCp1252(judged.what) + "; explosions never run programs.";
        showError(kCustomMessage);
        return;
    }
    // A recognized document needs a plain yes or no; every other kind of target is put to
    // MayHandOver instead.
    const bool agreed = judged.kind == platform::DesktopTarget::Document
                            ? AskYesNoText("Open Target",
                                           "Open the file \"" + path.inMessage()
                                               + "\" with the application the desktop associates with it?")
                            : MayHandOver(local, QStringLiteral("the desktop"));
    if (agreed && !platform::openFileWithAssociatedApplication(platform::FilePath::fromQString(local)))
        showError(kToolStartFailed);
}

void openCustomApplicationTarget(const TExplodeNode &node, int application)
{
    // The key is copied before the checks below, so it is on the clipboard even when the
    // application turns out not to be set. An empty key leaves the clipboard alone.
    const std::string key = node.Key();
    if (!key.empty())
        CopyTextToClipboard(key);
    std::string file = node.FileName();
    std::string address = file;
    // A name with a colon in second place, as in "C:\plans\a.doc", already has its drive and is
    // used as recorded. Other names are looked up in the project, and one that is not found there
    // stays as it is. The length test keeps file[1] within the text.
    if (file.size() > 4 && !IsWebAddress(address) && file[1] != ':') {
        std::string path;
        if (FindProjectFileRecord(file, path))
            file = path;
    }
    // Applications count from 1 and the options array from 0: code "0003" arrives as 3 and uses
    // CustomApp[2].
    const std::string &program = Options().CustomApp[static_cast<std::size_t>(application - 1)].Path;
    if (program.empty()) {
        CustomMessage = "CANNOT EXPLODE TO FILE" + MessageSeparator + "Custom application "
                        + std::to_string(application) + " is not set in the preferences.";
        showError(kCustomMessage);
        return;
    }
    const platform::FilePath programPath = platform::FilePath::fromRecorded(program);
    const platform::FilePath filePath = platform::FilePath::fromRecorded(file);
    if (!MayGiveFileToApplication(filePath.toQString(), programPath.toQString()))
        return;
    // The user's own program gets the file as its one argument; no command interpreter is used.
    RunExternalTool(programPath, filePath);
}

void openFileTarget(const TExplodeNode &node, const std::string &code)
{
    const std::string fileName = node.FileName();
    const std::string key = node.Key();
    // An open document is only brought forward, not opened again. Its key is then searched for in
    // the window, except for code "0008" and for documents without a code interface.
    if (TDocument *open = lastOpenDocumentNamed(fileName)) {
        bringForward(open->fMainForm);
        if (code != "0008" && !key.empty()) {
            if (CodeDocumentApi *text = open->CodeApi())
                text->FindKey(key);
        }
        return;
    }
    std::string path = fileName;
    if (path.size() > 2 && path[1] != ':') {
        std::string found;
        if (FindProjectFileRecord(path, found))
            path = found;
    }
    const AppOptionsRecType &options = Options();
    // These targets are meant for an outside program, in which FindKey cannot look for the key. A
    // key starting with "#" is kept as an anchor; any other goes to the clipboard.
    const bool outsideEditor = (code == "0005" && options.CustomCodeEditor)
                               || (code == "0007" && options.CustomSpecEditor)
                               || (code == "0009" && options.CustomTestEditor) || code == "0008";
    std::string anchor;
    if (outsideEditor && !key.empty()) {
        if (key[0] == '#')
            anchor = key;
        else
            CopyTextToClipboard(key);
    }
    const platform::FilePath file = platform::FilePath::fromRecorded(path);
    if (code == "0005")
        openDocumentByType(file, "TEXT");
    else if (code == "0007")
        openDocumentByType(file, "SPEC");
    else if (code == "0008")
        openDocumentByType(platform::FilePath::fromRecorded(path + anchor), "HTML"); // the key is recorded text too
    else if (code == "0009")
        openDocumentByType(file, "TEST");
    else if (IsOwnDocumentFile(file))
        openDocument(file);
    else
        openOutsideFile(path);
}

} // namespace

// Lines across diagrams ---------------------------------------------------------------------------------

bool FollowLine(TMultiDoc &document, TLine &line, bool fromNode1, bool &above, bool &side, std::int16_t &node,
                TLine *&found)
{
    // The far end is the one the walk heads for: node 2 when coming from node 1, else node 1.
    // `found`, `node` and `side` are set only on success, but `above` may change even when the
    // answer is false, so a caller must not read it as a sign of a match. `side` is true when the
    // node found sits at node 2 of the line found.
    const std::int16_t farID = fromNode1 ? line.fNode2ID : line.fNode1ID;
    const std::int16_t nearID = fromNode1 ? line.fNode1ID : line.fNode2ID;
    TDgmShape *far = farID != 0 ? document.ShapeByID(farID) : nullptr;
    TDgmShape *near = nearID != 0 ? document.ShapeByID(nearID) : nullptr;

    // The walk ends at an ordinary node, so the line itself is the answer. The far node decides
    // `above` if its kind tells direction; otherwise the near node does, measured at its own end,
    // and without a near node `above` is left as it was.
    if (far && !opensOntoChild(*far)) {
        found = &line;
        node = farID;
        side = fromNode1;
        if (tellsDirection(*far))
            above = nodeAbove(*far, line, fromNode1);
        else if (fromNode1 && near)
            above = nodeAbove(*near, line, false);
        else if (!fromNode1 && near)
            above = nodeAbove(*near, line, true);
        return true;
    }

    if (far) { // a subdiagram shape: continue on its child diagram
        // The line inside the child diagram is recognized by this name, which its free end must
        // carry. Without a near node the name is empty and nothing can match, because lines with
        // an empty termination name are skipped below.
        const std::string name = near ? near->EntryName() : std::string();
        if (near && tellsDirection(*near))
            above = nodeAbove(*near, line, !fromNode1);
        auto *subdiagram = dynamic_cast<TExplodeNode *>(far);
        const std::int16_t child = subdiagram ? subdiagram->fChildDgm : 0;
        if (child == 0 || !document.UsedDiagram(child))
            return false;
        bool result = false;
        for (TDgmShape *shape : shapesOn(document, child)) {
            auto *candidate = dynamic_cast<TLineWithTermination *>(shape);
            if (!candidate || !viewRulesOf(*candidate).namesItsFreeEnd)
                continue;
            const bool node1Free = candidate->fNode1ID == 0, node2Free = candidate->fNode2ID == 0;
            // Exactly one end has to be free. With both free there is no node to answer, and with
            // both attached the line does not leave the diagram.
            if (node1Free == node2Free || candidate->TerminationName().empty())
                continue;
            if (!namesMatch(document, candidate->TerminationName(), name))
                continue;
            found = candidate;
            // A line with node 1 ID 0 and node 2 ID 14 gives side true and node 14. The loop runs
            // on, so a later match replaces this one.
            side = node1Free; // the attached end is node 2 when node 1 is free
            node = side ? candidate->fNode2ID : candidate->fNode1ID;
            if (TDgmShape *at = document.ShapeByID(node); at && tellsDirection(*at))
                above = nodeAbove(*at, *candidate, side);
            result = true;
        }
        return result;
    }

    // A free end: continue on the parent diagram through the subdiagram shape that shows this one.
    bool result = false;
    const DgmRec *record = document.UsedDiagram(line.fMyLevel);
    const std::int16_t parent = record ? record->ParentDiagramID : 0;
    auto *terminated = dynamic_cast<TLineWithTermination *>(&line);
    const std::string termination = terminated ? terminated->TerminationName() : std::string();
    // A diagram recorded as its own parent is not followed, since the search would come back to
    // the same page.
    if (parent != 0 && document.UsedDiagram(parent) && parent != line.fMyLevel) {
        TDgmShape *subdiagram = nullptr;
        const std::vector<TDgmShape *> onParent = shapesOn(document, parent);
        for (TDgmShape *shape : onParent) {
            auto *explode = dynamic_cast<TExplodeNode *>(shape);
            if (explode && opensOntoChild(*explode) && explode->fChildDgm == line.fMyLevel)
                subdiagram = explode;
        }
        // A far node whose ID is set but whose shape cannot be found also leads here; such a line
        // has no free end and is not continued.
        const bool oneFree = (line.fNode1ID == 0) != (line.fNode2ID == 0);
        if (subdiagram && oneFree && !termination.empty()) {
            for (TDgmShape *shape : onParent) {
                auto *candidate = dynamic_cast<TLine *>(shape);
                if (!candidate)
                    continue;
                std::int16_t candidateID = 0;
                bool candidateSide = false;
                // The line on the parent must join the subdiagram shape to another node. With the
                // subdiagram as shape 5, a line from 5 to 9 gives node 9 and side true, and one
                // from 9 to 5 gives node 9 and side false. The node's entry name must then equal
                // the termination name of the line we came from.
                if (candidate->fNode1ID == subdiagram->fIdentifier && candidate->fNode2ID != 0) {
                    candidateID = candidate->fNode2ID;
                    candidateSide = true;
                } else if (candidate->fNode2ID == subdiagram->fIdentifier && candidate->fNode1ID != 0) {
                    candidateID = candidate->fNode1ID;
                    candidateSide = false;
                } else {
                    continue;
                }
                TDgmShape *at = document.ShapeByID(candidateID);
                if (!at || !namesMatch(document, at->EntryName(), termination))
                    continue;
                found = candidate;
                node = candidateID;
                side = candidateSide;
                if (tellsDirection(*at))
                    above = nodeAbove(*at, *candidate, candidateSide);
                result = true;
            }
        }
    }
    // These two tests come last on purpose of order: a direction-telling node on the starting line
    // overrides what the parent's line gave, and node 2 overrides node 1.
    if (TDgmShape *n1 = line.fNode1ID ? document.ShapeByID(line.fNode1ID) : nullptr; n1 && tellsDirection(*n1))
        above = nodeAbove(*n1, line, false);
    if (TDgmShape *n2 = line.fNode2ID ? document.ShapeByID(line.fNode2ID) : nullptr; n2 && tellsDirection(*n2))
        above = nodeAbove(*n2, line, true);
    return result;
}

// Explosion targets ----------------------------------------------------------------------------------------

bool ResolveDiagramReference(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram,
                             std::int16_t &object, std::int16_t &table)
{
    object = 0;
    diagram = 0;
    table = 0;
    const std::string key = node.Key();
    const std::string fileName = node.FileName();
    const std::string type = node.FileType();
    // The key is a diagram name, optionally followed by a bar and an object: "Orders|ID=27" means
    // shape 27 on diagram Orders, and "Orders|Clerk" the shape with the entry name Clerk. Without
    // a bar, npos makes the whole key the diagram name.
    const std::size_t bar = key.find('|');
    const std::string diagramName = key.substr(0, bar);
    const std::string objectPart = bar == std::string::npos ? std::string() : key.substr(bar + 1);

    document = lastOpenDocument(fileName, type);
    if (!document && !fileName.empty() && !key.empty()) {
        platform::FilePath path;
        if (FindProjectFile(RecordedNameWithoutFolder(fileName), path)) {
            openDocument(path);
            // The open hook's result is not used, so the document is searched for again; it is
            // still null if the opening failed or gave another file type.
            document = lastOpenDocument(fileName, type);
        } else {
            showInfo(kObjectNotFound);
        }
    }
    if (!document)
        return false;
    // The name may belong to a diagram or to a state table. A diagram goes first: the object part
    // is looked at only when one was found.
    document->FindDiagramOrTableByName(diagramName, diagram, table);
    if (diagram != 0) {
        bringForward(document->fMainForm);
        if (!objectPart.empty()) {
            std::int16_t identifier = 0;
            const bool byIdentifier = objectPart.rfind("ID=", 0) == 0;
            if (byIdentifier && !parseIdentifier(objectPart, identifier)) {
                showInfo(kObjectNotFound); // "ID=" followed by no number names no object
            } else {
                for (TDgmShape *shape : document->ShapeTable()) {
                    if (!shape || shape->fMyLevel != diagram)
                        continue;
                    // An object that is not found leaves `object` at 0 and the reference still
                    // counts as resolved, so the diagram is shown with nothing selected by this
                    // call. Among shapes of the same name, the last in the table is taken.
                    if (byIdentifier ? shape->fIdentifier == identifier : shape->EntryName() == objectPart)
                        object = shape->fIdentifier;
                }
            }
        }
    }
    return diagram != 0 || table != 0;
}

// Leaves the selection as it is when the identifier names no shape. OpenExplosionTarget makes the
// shape's diagram current before calling this.
void SelectAndShowShape(TMultiDoc &document, std::int16_t identifier)
{
    TDgmShape *shape = document.ShapeByID(identifier);
    if (!shape)
        return;
    auto *view = dynamic_cast<TMultiView *>(document.fViewLink);
    if (view) {
        view->ScrollToShape(shape);
        view->DeselectAll();
        view->SelectShape(*shape, true);
    } else {
        // Without a diagram view the flags are set directly, and only shapes on the same diagram
        // are deselected.
        if (document.fViewLink)
            document.fViewLink->DeselectAll();
        for (TDgmShape *other : document.ShapeTable())
            if (other && other->fMyLevel == shape->fMyLevel)
                other->fIsSelected = false;
        shape->fIsSelected = true;
    }
    // The document's selection state is refreshed after the flags have changed and before the
    // redraw, on both paths.
    document.UpdateSelectionState();
    if (view) {
        view->SetHighlight(1, 3);
        view->ForceRedraw();
    } else if (document.fViewLink) {
        document.fViewLink->Redraw();
    }
}

void OpenExplosionTarget(const TExplodeNode &node)
{
    const std::string code = node.FileType();
    // Codes are compared as text. Whatever falls between these bounds starts with "000" and a
    // digit from 1 to 4, so code[3] exists and gives a valid application number.
    if (code >= "0001" && code <= "0004") {
        openCustomApplicationTarget(node, code[3] - '0');
    } else if (code >= "0005" && code <= "0009") {
        openFileTarget(node, code);
    } else {
        // Cleared first because the test after a failed resolve reads it; an old kFileWillNotOpen
        // would suppress the message about this target.
        LastError = 0;
        TMultiDoc *document = nullptr;
        std::int16_t diagram = 0, object = 0, table = 0;
        if (ResolveDiagramReference(node, document, diagram, object, table)) {
            if (diagram != 0) {
                document->SetCurrentLevel(diagram);
                bringForward(document->fMainForm);
                if (object != 0)
                    SelectAndShowShape(*document, object);
            } else if (DiagramLinkHooks.ShowStateTable.Available()) {
                DiagramLinkHooks.ShowStateTable(*document, table);
            } else {
                ReportNotAvailable("Showing state tables");
            }
        } else if (LastError != kFileWillNotOpen) {
            showError(kCannotExplode);
        }
    }
    LastError = 0;
}

// Entries of shapes ------------------------------------------------------------------------------------------

void OpenOrCreateDictionaryEntry(const std::string &name, std::int16_t kind, const std::string &target,
                                 const std::string &fileName, TMultiDoc &document)
{
    (void)document;
    // The error is only recorded; ShowSelectedShapeEntry shows it after the call. A missing
    // dictionary, by contrast, ends the call without an error.
    if (name.empty()) {
        LastError = kInvalidEntryName;
        return;
    }
    if (!CurrentDictionaryDocument())
        return;
    DiagramEditServices &edit = DiagramEditHooks;
    if (CurrentDictionaryHasEntryNamed(name)) {
        // Pending edits of the loaded entry are saved before another entry takes its place.
        if (edit.SaveLoadedEntryEdits.Available())
            edit.SaveLoadedEntryEdits();
    } else {
        std::string text;
        GetMessageText(kCreateEntry, text);
        CustomMessage = text + " " + name;
        if (!AskOkCancel(kCustomMessage))
            return;
        // The test before showing the entry needs LastError at zero, so nothing from the question
        // may remain in it.
        LastError = 0;
    }
    // Both hooks are required before either is used, so no entry is defined that could not be
    // shown afterwards.
    if (!edit.DefineObjectEntry.Available() || !edit.SelectAndShowEntry.Available()) {
        ReportNotAvailable("Showing a shape's dictionary entry");
        return;
    }
    if (edit.DefineObjectEntry(name, kind, fileName, target) && LastError == 0)
        edit.SelectAndShowEntry(name);
}

void ShowSelectedShapeEntry(TMultiDoc &document)
{
    LastError = 0;
    if (!document.SingleSelected || !document.SelectedShape)
        return;
    const TDgmShape &shape = *document.SelectedShape;
    // Name and title are cut to the lengths passed on: a title of 230 characters goes out as its
    // first 220. Shorter texts are unchanged.
    const std::string name = shape.EntryName().substr(0, 201);
    const std::string fileName = RecordedDocumentName(document.fFilename);
    const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel);
    const std::string target = diagram ? diagram->DiagramTitle.substr(0, 220) : std::string();
    const std::int16_t kind = ShapeEntryKind(document, shape);
    OpenOrCreateDictionaryEntry(name, kind, target, fileName, document);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

void AppendRqtReference(std::int16_t command, const std::string &reference)
{
    LastError = 0;
    if (!CurrentRqtDocument())
        return;
    DiagramLinkServices &hooks = DiagramLinkHooks;
    if (!hooks.AppendRqtReference.Available()) {
        ReportNotAvailable("Adding requirement references");
        return;
    }
    // At most the first 255 characters of the reference are passed on.
    hooks.AppendRqtReference(command, reference.substr(0, 255));
}
