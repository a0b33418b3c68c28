// The commands every diagram window shares, their enabling before a menu opens, and the
// operations behind them (creating, duplicating and deleting diagrams, zoom, locks, the entry
// and link openers, double-click actions and requirement links).
// TMultiView's menu members: they post the commands and open the dialogs, so they stand with the
// window above the commands rather than with the view.

#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/view/TMultiView.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DictionaryServices.h"
#include "app/services/NotAvailable.h"
#include "diagram/window/DiagramCommandTable.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/DiagramDuplication.h"
#include "diagram/links/LinkFileOpener.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TNoDataDlg.h"
#include "diagram/dialogs/TObjectLinksDlg.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramWindowServices.h"
#include "platform/Clipboard.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>

namespace {

constexpr MessageNumber kUndefinedEntry = 138;
constexpr MessageNumber kDictionaryUnavailable = 2740;
constexpr MessageNumber kDeleteVisibleDiagram = 2745;

constexpr MessageNumber kReadOnlyDocumentMenu = 16; // "READONLY DOCUMENT"

// Color > Foreground: the seven colours (123 to 129), the tool bar's colour grid (130) and Pick a
// Color (131).
bool isRecolourCommand(CommandNumber number)
{
    return number >= 123 && number <= kPickColorMenuCommand;
}

// Commands that move, recolour or renumber shapes, or make, copy, delete or lock diagrams: a
// protected document refuses them with its message, as it refuses a drag, instead of taking the
// change without a word.
bool multiViewMenuChangesShapes(CommandNumber number)
{
    return isRecolourCommand(number) || number == kBringToFrontCommand || number == kSendToBackCommand
           || number == kRenumberCommand || number == kAlignmentPaletteCommand || number == kObjectSizePaletteCommand
           || number == kBackgroundColorMenuCommand || number == 350 || number == 361 || number == 364 || number == 2634
           || number == 2635;
}

// Commands whose work another part of the diagram framework registers (DiagramCommandTable).
bool isTableCommand(CommandNumber number)
{
    return isRecolourCommand(number) || number == kPasteCmd || number == 401 || number == 406
           || number == kTitleBlockCommand || number == kBringToFrontCommand || number == kSendToBackCommand
           || number == kRenumberCommand || number == kPropertiesCommand || number == kAlignmentPaletteCommand
           || number == kObjectSizePaletteCommand || number == kDefaultColorCommand;
}

void enableRegistered(CommandNumber number, bool enabled)
{
    EnableCommand(number, enabled && DiagramCommandAvailable(number));
}

std::string quoted(const std::string &text)
{
    return QuoteShortString(text);
}

} // namespace

// Commands ---------------------------------------------------------------------------------------------

void TMultiView::DoMenuCommand(CommandNumber number)
{
    TMultiDoc *doc = MultiDoc;
    if (!doc) {
        TView::DoMenuCommand(number);
        return;
    }
    // Every command acts on the text as typed so far.
    EndTextEdit(false);
    if (multiViewMenuChangesShapes(number) && RefusedAsProtected())
        return;
    if (number >= 711 && number <= 718) {
        ScaleTo(static_cast<std::int16_t>(number - 710));
        return;
    }
    if (isTableCommand(number)) {
        if (number == kAlignmentPaletteCommand || number == kObjectSizePaletteCommand) {
            if (App)
                App->CommitLastCommand();
        }
        RunDiagramCommand(*this, number);
        return;
    }
    switch (number) {
    case kSelectAllCmd:
        SelectAll();
        return;
    case 178:
        PrintDiagram(true, false);
        return;
    case 201:
        doc->ShowPageBreaks = !doc->ShowPageBreaks;
        doc->BumpChangeCount();
        ForceRedraw();
        return;
    case 350:
        CreateDiagram();
        return;
    case 361:
        DeleteDiagram();
        return;
    case 364:
        DuplicateDiagram();
        return;
    case 704:
        doc->ShowDiagramTitles = !doc->ShowDiagramTitles;
        doc->BumpChangeCount();
        ForceRedraw();
        return;
    case 705:
        doc->GridOn = !doc->GridOn;
        doc->BumpChangeCount();
        return;
    case 706:
        doc->ShowAttachmentKnobs = !doc->ShowAttachmentKnobs;
        doc->BumpChangeCount();
        ForceRedraw();
        return;
    case 720:
        doc->ShowGridLines = !doc->ShowGridLines;
        doc->BumpChangeCount();
        ForceRedraw();
        return;
    case 721:
        doc->ShowObjectIDs = !doc->ShowObjectIDs;
        doc->BumpChangeCount();
        ForceRedraw();
        return;
    case 860:
        doc->ApplyDiagramParams(0);
        return;
    case 864:
        ShowShapeEntry();
        return;
    case 870:
    case 871:
        LinkRequirements(number);
        return;
    case 886:
        if (doc->SingleSelected && doc->SelectedShape) {
            LastError = 0;
            EditShapeEntry(*doc, doc->SelectedShape->EntryName(), ShapeEntryKind(*doc, *doc->SelectedShape));
            if (LastError != 0)
                ShowLastError();
            LastError = 0;
        }
        return;
    case 887:
    case 889:
    case 894:
    case 904: {
        TDgmShape *shape = doc->SingleSelected ? doc->SelectedShape : nullptr;
        if (!shape)
            return;
        const std::string name = shape->EntryName();
        const std::string &link = number == 887   ? shape->fCodeLink
                                  : number == 889 ? shape->fSpecLink
                                  : number == 894 ? shape->fHTMLLink
                                                  : shape->fTestLink;
        if (OpenLinkFile(link, name))
            return;
        if (number == 887)
            OpenShapeEntryCode(name);
        else if (number == 889)
            OpenShapeEntrySpec(name);
        else if (number == 894)
            OpenShapeEntryHTML(name);
        else
            OpenShapeEntryTest(name);
        return;
    }
    case 903:
        if (doc->SingleSelected && doc->SelectedShape)
            EditShapeEntryNotes(doc->SelectedShape->EntryName());
        return;
    case 910:
        if (DiagramWindowHooks.RemoveRequirementReferences.Available())
            DiagramWindowHooks.RemoveRequirementReferences(*doc);
        else
            ReportNotAvailable("Remove References");
        return;
    case 911:
        if (doc->SingleSelected && doc->SelectedShape && ShowObjectLinks(*doc->SelectedShape, doc->Protected))
            doc->BumpChangeCount();
        return;
    case 1019:
        SaveClipboardDoc();
        return;
    case 1020:
        LoadClipboardDoc(doc->itsFileType);
        return;
    case 2634:
    case 2635:
        LockAllDiagrams(number == 2634);
        return;
    default:
        TView::DoMenuCommand(number);
        return;
    }
}

void TMultiView::DoSetupMenus()
{
    TView::DoSetupMenus();
    TMultiDoc *doc = MultiDoc;
    if (!doc)
        return;
    EnableCommand(2607, true);
    EnableCheckCommand(2610, true, doc->ShowPackageList);
    EnableCommand(888, doc->ListedInRequirements && DiagramWindowHooks.ShowRequirements.Available());
    EnableCommand(178, HasPrinter());
    if (IsDocListedInRqt(DocumentFileName(doc->fFilename), doc->itsFileType)) {
        const bool linking = DiagramWindowHooks.SelectedRequirementEntries.Available()
                             && DiagramWindowHooks.AppendRequirementReference.Available()
                             && DiagramWindowHooks.RequirementEntryLoaded();
        EnableCommand(870, linking);
        EnableCommand(871, linking);
        EnableCommand(910, DiagramWindowHooks.RemoveRequirementReferences.Available());
    }
    for (CommandNumber n = 711; n <= 718; ++n)
        EnableCheckCommand(n, true, doc->ScaleFactor == n - 710);
    EnableCheckCommand(201, true, doc->ShowPageBreaks);
    EnableCheckCommand(720, true, doc->ShowGridLines);
    EnableCheckCommand(705, true, doc->GridOn);
    EnableCheckCommand(704, true, doc->ShowDiagramTitles);
    EnableCheckCommand(706, true, doc->ShowAttachmentKnobs);
    EnableCheckCommand(721, true, doc->ShowObjectIDs);

    const DgmRec *record = CurrentDiagram();
    EnableCommand(kSelectAllCmd,
                  record && record->ShapeList && !record->ShapeList->Shapes().empty() && !record->Locked);
    enableRegistered(406, true);
    enableRegistered(401, true);
    EnableCommand(1019, true);
    EnableCommand(1020, ClipboardDocExists(doc->itsFileType));
    const bool paste = (App && App->GetClipboard(doc->itsFileType)) || platform::clipboardHasBitmap()
                       || (EventControlDown && ClipboardDocExists(doc->itsFileType));
    enableRegistered(kPasteCmd, paste);

    enableRegistered(850, doc->AnySelected && !doc->Protected);
    enableRegistered(851, doc->AnySelected && !doc->Protected);
    enableRegistered(852, !doc->Protected);
    EnableCommand(350, doc->NumberOfLevels < kMaxDiagrams);
    EnableCommand(364, doc->NumberOfLevels < kMaxDiagrams);
    EnableCommand(361, doc->CountDiagrams() > 1);

    enableRegistered(860, true);
    enableRegistered(719, true);
    for (CommandNumber n : {1013, 1014, 1016, 1017, 1018})
        EnableCommand(n, true);
    enableRegistered(1809, true);
    enableRegistered(1851, true);
    // Organize is offered wherever the kind's settings allow it; it says so itself when not.
    EnableCommand(1852, !doc->Protected);

    if (doc->AnySelected) {
        const bool notLine = !doc->SingleSelected || !doc->SelectedShape || !doc->SelectedShape->DecendentOfLine();
        enableRegistered(1864, notLine);
        for (CommandNumber n = 123; n <= 129; ++n)
            enableRegistered(n, true);
        enableRegistered(131, true);
        if (DiagramCommandAvailable(cmdColorGrid))
            ShowToolBarColorGrid();
        enableRegistered(896, doc->itsFileType != "DESD");
        enableRegistered(907, doc->itsFileType != "DESD");
    }
    for (CommandNumber n : {864, 886, 903, 887, 889, 904, 894})
        EnableCommand(n, CommandAvailable(n));
    EnableCommand(911, doc->SingleSelected && doc->SelectedShape);
}

bool TMultiView::CommandAvailable(CommandNumber number)
{
    TMultiDoc *doc = MultiDoc;
    if (!doc || !doc->SingleSelected || !doc->SelectedShape)
        return false;
    const TDgmShape &shape = *doc->SelectedShape;
    bool available = false;
    if (doc->ListedInDictionary && IsValidEntryShapeChecked(shape)) {
        if (number == 864)
            available = true;
        if (number == 886)
            available = SelectedHasEntry(*doc);
        const bool entry = DictionaryHooks.CurrentDictionaryHasEntry.Available()
                           && DictionaryHooks.CurrentDictionaryHasEntry(shape.EntryName());
        if (entry && DiagramWindowHooks.OpenEntryFile.Available()
            && (number == 887 || number == 889 || number == 894 || number == 903 || number == 904))
            available = true;
    }
    if ((number == 887 && !shape.fCodeLink.empty()) || (number == 889 && !shape.fSpecLink.empty())
        || (number == 904 && !shape.fTestLink.empty()) || (number == 894 && !shape.fHTMLLink.empty()))
        available = true;
    return available;
}

// Diagrams --------------------------------------------------------------------------------------------------

void TMultiView::CreateDiagram()
{
    TMultiDoc *doc = MultiDoc;
    if (!doc)
        return;
    const std::int16_t old = doc->CurrentLevel;
    LastError = 0;
    const std::int16_t made = doc->AddDiagram(0, std::string(), 0);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        doc->BumpChangeCount();
        return;
    }
    doc->SetCurrentLevel(made);
    // Without the parameters dialog the new diagram stays, untitled; a dialog the user cancels
    // leaves nothing behind.
    if (DiagramCommandAvailable(860) && !RunDiagramCommand(*this, 860, 0)) {
        doc->SetCurrentLevel(old);
        doc->ClearDiagramRecord(made);
    }
    doc->BumpChangeCount();
}

void TMultiView::DuplicateDiagram()
{
    TMultiDoc *doc = MultiDoc;
    if (!doc || !CurrentDiagram())
        return;
    DuplicatingDiagram = true;
    const std::int16_t old = doc->CurrentLevel;
    LastError = 0;
    const std::int16_t made = doc->AddDiagram(0, std::string(), 0);
    if (LastError != 0) {
        DuplicatingDiagram = false;
        ShowLastError();
        LastError = 0;
        return;
    }
    doc->SetCurrentLevel(made);
    const DgmRec &from = *doc->Diagram(old);
    DgmRec &to = *doc->Diagram(made);
    to.ParentDiagramID = from.ParentDiagramID;
    to.DiagramNumber = from.DiagramNumber;
    to.Comment = from.Comment;
    to.HPages = from.HPages;
    to.VPages = from.VPages;
    to.DiagramPresentation = from.DiagramPresentation;
    to.Fields = from.Fields;
    to.ScrollPosition = from.ScrollPosition;
    doc->SetPageCount(to.HPages, to.VPages);
    SetScrollBarPositions(to.ScrollPosition);
    to.DiagramTitle = from.DiagramTitle + " " + DuplicateTitleDate() + "#" + std::to_string(made);

    doc->SetCurrentLevel(old);
    SelectAll();
    doc->CopySelectedShapes();
    doc->SetCurrentLevel(made);
    doc->PasteShapes();
    DeselectAll();

    DuplicatingDiagram = false;
    if (App)
        App->CommitLastCommand();
    ForceRedraw();
    ShowCurrentDiagramInContents();
    doc->BumpChangeCount();
}

void TMultiView::DeleteDiagram()
{
    TMultiDoc *doc = MultiDoc;
    if (!doc || doc->CountDiagrams() < 2)
        return;
    std::int16_t target = 0;
    const std::int16_t last = std::min<std::int16_t>(doc->NumberOfLevels, kMaxDiagrams);
    for (std::int16_t d = 1; d <= last; ++d)
        if (d != doc->CurrentLevel && doc->UsedDiagram(d))
            target = d;
    if (target == 0 || !AskYesNo(kDeleteVisibleDiagram))
        return;
    const std::int16_t old = doc->CurrentLevel;
    const DgmRec *deleted = doc->UsedDiagram(old);
    const std::string title = deleted ? deleted->DiagramTitle : std::string();
    if (!title.empty())
        ShowAffectedRqtReferences(*doc, 1, title, std::nullopt, title);
    doc->SetCurrentLevel(target);
    doc->UnlinkAndDeleteDiagram(old);
    // Paths in the open documents that led to the diagram lead nowhere now.
    if (!title.empty())
        RenamePathReferences(*doc, 1, title, std::string(), title);
    doc->BumpChangeCount();
}

void TMultiView::ScaleTo(std::int16_t code)
{
    if (!MultiDoc || code < 1 || code > 8)
        return;
    SetZoom(code); // closes the in-place editor before anything moves
    MultiDoc->BumpChangeCount();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

bool TMultiView::RefusedAsProtected()
{
    if (!MultiDoc || !MultiDoc->Protected)
        return false;
    LastError = kReadOnlyDocumentMenu;
    ShowLastError();
    LastError = 0;
    return true;
}

void TMultiView::LockAllDiagrams(bool locked)
{
    TMultiDoc *doc = MultiDoc;
    if (!doc)
        return;
    if (App)
        App->CommitLastCommand();
    DeselectAll();
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
        if (DgmRec *record = doc->Diagram(d))
            record->Locked = locked;
    doc->BumpChangeCount();
    UpdateLockButtons();
    ForceRedraw();
}

// Entry files and double clicks ----------------------------------------------------------------------

namespace {

void openEntry(TMultiDoc *doc, const std::string &name, EntryFileKind kind)
{
    if (!doc || !doc->ListedInDictionary)
        return;
    if (!DiagramWindowHooks.OpenEntryFile.Available()) {
        ReportNotAvailable("Opening an entry's files");
        return;
    }
    if (!DiagramWindowHooks.OpenEntryFile(name, kind)) {
        std::string text;
        GetMessageText(kUndefinedEntry, text);
        CustomMessage = text + " " + name;
        LastError = kCustomMessage;
        ShowLastError();
    }
    LastError = 0;
}

} // namespace

void TMultiView::OpenShapeEntryCode(const std::string &name)
{
    openEntry(MultiDoc, name, EntryFileKind::Code);
}

void TMultiView::OpenShapeEntrySpec(const std::string &name)
{
    openEntry(MultiDoc, name, EntryFileKind::Specification);
}

void TMultiView::OpenShapeEntryTest(const std::string &name)
{
    openEntry(MultiDoc, name, EntryFileKind::Test);
}

void TMultiView::OpenShapeEntryHTML(const std::string &name)
{
    openEntry(MultiDoc, name, EntryFileKind::HTML);
}

void TMultiView::EditShapeEntryNotes(const std::string &name)
{
    openEntry(MultiDoc, name, EntryFileKind::Notes);
}

bool TMultiView::HasShapeEntrySpec(const std::string &name)
{
    if (!MultiDoc || !MultiDoc->ListedInDictionary || !DiagramWindowHooks.EntryHasSpecification.Available())
        return false;
    bool found = false;
    const bool has = DiagramWindowHooks.EntryHasSpecification(name, found);
    if (!found) {
        std::string text;
        GetMessageText(kUndefinedEntry, text);
        CustomMessage = text + " " + name;
        LastError = kCustomMessage;
        ShowLastError();
        return false;
    }
    return has;
}

void TMultiView::OfferNewAssociatedData(const std::string &name, std::int16_t explosionKind)
{
    TMultiDoc *doc = MultiDoc;
    if (!doc || !doc->ListedInDictionary) {
        LastError = kDictionaryUnavailable;
        ShowLastError();
        LastError = 0;
        return;
    }
    TDgmShape *selected = doc->SingleSelected ? doc->SelectedShape : nullptr;
    auto *node = dynamic_cast<TExplodeNode *>(selected);
    NoDataChoice choice = NoDataChoice::Specification;
    if (!AskNoAssociatedData(explosionKind != 0 && node && !doc->Protected, choice))
        return;
    switch (choice) {
    case NoDataChoice::Specification:
        OpenShapeEntrySpec(name);
        return;
    case NoDataChoice::CodeFile:
        OpenShapeEntryCode(name);
        return;
    case NoDataChoice::HTMLFile:
        OpenShapeEntryHTML(name);
        return;
    case NoDataChoice::Notes:
        EditShapeEntryNotes(name);
        return;
    case NoDataChoice::TestFile:
        OpenShapeEntryTest(name);
        return;
    case NoDataChoice::ChildDiagram:
        break;
    }
    TMultiCmd command(kPropertiesCommand, this);
    command.fShape = node;
    LastError = 0;
    SetNodeExplosion(command, explosionKind, -1);
    if (LastError != 0 || node->fChildDgm == 0 || !doc->UsedDiagram(node->fChildDgm)) {
        // Too deep or too many diagrams: the object keeps no explosion.
        ShowLastError();
        LastError = 0;
        return;
    }
    node->fExplosionType = explosionKind;
    doc->GetDiagramNumberText(node->fChildDgm, node->GetNumber());
    ReattachAllNodeLines(command, false);
    doc->BumpChangeCount();
    ForceRedraw();
}

namespace {

// The actions 1 to 5 that a double-click and a Control-double-click share (the option's value);
// false for any other value.
bool runSharedDoubleClickAction(TMultiView &view, std::int16_t action, const std::string &name)
{
    switch (action) {
    case 1:
        view.OpenShapeEntryCode(name);
        return true;
    case 2:
        view.OpenShapeEntryHTML(name);
        return true;
    case 3:
        view.EditShapeEntryNotes(name);
        return true;
    case 4:
        view.OpenShapeEntryTest(name);
        return true;
    case 5:
        view.DoMenuCommand(kPropertiesCommand);
        return true;
    default:
        return false;
    }
}

} // namespace

void TMultiView::DoDoubleClickAction(const std::string &name, std::int16_t explosionKind)
{
    if (Options().DoubleclickAction != 0) {
        runSharedDoubleClickAction(*this, Options().DoubleclickAction, name);
        return;
    }
    LastError = 0;
    if (HasShapeEntrySpec(name))
        OpenShapeEntrySpec(name);
    else if (LastError == 0 && explosionKind != 0)
        OfferNewAssociatedData(name, explosionKind);
    LastError = 0;
}

void TMultiView::DoControlDoubleClickAction(const std::string &name)
{
    if (Options().ControlDoubleclickAction == 0)
        OpenShapeEntrySpec(name);
    else
        runSharedDoubleClickAction(*this, Options().ControlDoubleclickAction, name);
}

// Requirement links --------------------------------------------------------------------------------------

void TMultiView::LinkRequirements(CommandNumber number)
{
    TMultiDoc *doc = MultiDoc;
    if (!doc)
        return;
    if (!DiagramWindowHooks.SelectedRequirementEntries.Available()
        || !DiagramWindowHooks.AppendRequirementReference.Available()) {
        ReportNotAvailable("Linking requirements");
        return;
    }
    const std::vector<std::int32_t> entries = DiagramWindowHooks.SelectedRequirementEntries();
    if (entries.empty())
        return;
    const bool several = doc->AnySelected && !doc->SingleSelected;
    const bool ask = entries.size() > 1 || several;
    std::string type = DiagramWindowHooks.RequirementsFileType.Available()
                           ? DiagramWindowHooks.RequirementsFileType(RecordedDocumentName(doc->fFilename))
                           : std::string();
    const std::string typeText = type.size() == 4 ? DocTypeTermText(type) : std::string("    ");
    const DgmRec *record = CurrentDiagram();
    // The reference names the document as the requirement's list records it.
    const std::string prefix = typeText + " " + quoted(RecordedDocumentName(doc->fFilename)) + " "
                               + quoted(record ? record->DiagramTitle : std::string());
    const std::vector<TDgmShape *> selected = SelectedShapes();
    bool asked = false;
    bool yes = true;
    for (std::int32_t entry : entries) {
        if (ask && !asked) {
            const char *question =
                selected.size() == 1
                    ? "Do you want to link all selected requirement entries to the selected diagram object?"
                : !selected.empty()
                    ? "Do you want to link all selected requirement entries to all selected diagram objects?"
                    : "Do you want to link all selected requirement entries to this diagram?";
            yes = AskYesNoText("Confirmation", question);
            asked = true;
        }
        if (!yes)
            continue;
        if (selected.empty()) {
            DiagramWindowHooks.AppendRequirementReference(static_cast<std::int16_t>(number), entry, prefix + "\r");
        } else {
            for (const TDgmShape *shape : selected)
                DiagramWindowHooks.AppendRequirementReference(static_cast<std::int16_t>(number), entry,
                                                              prefix + " " + quoted(shape->EntryName()) + "\r");
        }
    }
    if (DiagramWindowHooks.ReselectRequirementEntries.Available())
        DiagramWindowHooks.ReselectRequirementEntries(entries);
}
