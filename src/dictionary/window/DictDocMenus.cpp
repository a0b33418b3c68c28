// The menu commands that every dictionary window handles, and the rule that enables them: members
// of TDictDoc that drive its view and commands, so they stand in window/ rather than in document/.
#include "app/core/MenuEnabling.h"
#include "runtime/services/ServiceTable.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/document/DictionaryCommandNumbers.h"

#include <map>

// Works out the state of the menu items common to dictionary windows and carries out their
// commands. MenuItemStates computes a list of states from the document and the focused field, and
// DoSetupMenus applies that list to the menus. DoMenuCommand then runs a chosen command itself,
// through DictionaryWindowHooks, or through a table of handlers that other code registers by
// command number. A command whose hook or handler is missing ends in a "not available" message.
// The tree commands at the end change the entries' list status and redraw the list.
DictionaryWindowServices DictionaryWindowHooks;
bool ConversionInProgress = false;

namespace {

enum : CommandNumber {
    kTemplate = 857,
    kTreeStructure = 1860,
    kExpandAll = 1861,
    kCollapseAll = 1862,
};

constexpr MessageNumber kPrintRefused = 380;
constexpr MessageNumber kReadOnlyDictionaryMenu = 16; // "READONLY DOCUMENT"

// Commands that rewrite entries or the document's own settings: a document opened read-only
// refuses them before any dialog, lock or change count, as it refuses any other edit.
bool changesDictionaryDocument(CommandNumber number)
{
    // Save is not among these: a read-only document holding changes still has to reach it to be
    // told why they cannot be stored.
    return number == kReplaceCommand || number == kApplyNamespaceCommand || number == kDocumentDefaultsCmd
           || number == kDefaultColorCommand;
}

// What the "not available" message names for a command nobody registered.
struct CommandCaption {
    CommandNumber number;
    const char *caption;
};
// Commands sent through runRegistered, and those that need a hook, look up their caption here; one
// without a row is reported as "This command".
constexpr CommandCaption kCaptions[] = {
    {kReplaceCommand, "Replace"},
    {kFindCommand, "Find"},
    {kApplyNamespaceCommand, "Apply Namespace"},
    {kImportDictionaryCommand, "Importing a dictionary"},
    {kWhereUsedCommand, "Where Used"},
    {kImportRequirementsCommand, "Importing requirements"},
    {kEntryDetailsCommand, "Entry Details"},
    {kSizeAndLocationCmd, "Size and Location"},
    {kDocumentDefaultsCmd, "Document Defaults"},
    {kTemplate, "Pasting a text template"},
    {kDocumentReferencesCommand, "Document References"},
    {kNamespaceVisibilityCommand, "Namespace Visibility"},
    {kDictionaryTemplateManagerCommand, "The Template Manager"},
};

ServiceTable<CommandNumber, DictionaryMenuHandler> &menuHandlers()
{
    // The table is made on the first call, so handlers can be registered even while other static
    // objects are still being set up.
    static ServiceTable<CommandNumber, DictionaryMenuHandler> handlers;
    return handlers;
}

std::string captionOf(CommandNumber number)
{
    for (const CommandCaption &row : kCaptions) {
        if (row.number == number)
            return row.caption;
    }
    return "This command";
}

void runRegistered(TDictDoc &doc, CommandNumber number)
{
    // An empty handler stands for "nobody registered this number" and leads to the message instead
    // of a call.
    if (DictionaryMenuHandler handler = DictionaryMenuCommand(number))
        handler(doc);
    else
        ReportNotAvailable(captionOf(number));
}

void redrawList(TDictDoc &doc)
{
    // A document may have no view yet. The scroll range is brought up to date before drawing
    // because the tree commands change how many entries are listed.
    if (TDictView *view = doc.DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
}

} // namespace

void RegisterDictionaryMenuCommand(CommandNumber number, DictionaryMenuHandler handler)
{
    menuHandlers().Register(number, std::move(handler));
}

void UnregisterDictionaryMenuCommand(CommandNumber number)
{
    menuHandlers().Unregister(number);
}

DictionaryMenuHandler DictionaryMenuCommand(CommandNumber number)
{
    const auto found = menuHandlers().find(number);
    // The caller gets a handler of its own rather than a reference into the table, so the call can
    // finish even if the handler unregisters its number while running.
    return found == menuHandlers().end() ? DictionaryMenuHandler() : found->second;
}

void ResetDictionaryWindowHooks()
{
    // Hooks, handlers and the conversion flag are reset together, so nothing registered earlier is
    // left to be called.
    DictionaryWindowHooks = DictionaryWindowServices{};
    menuHandlers().Clear();
    ConversionInProgress = false;
}

std::vector<DictMenuItemState> TDictDoc::MenuItemStates(bool editField, bool canUndo, bool hasSelection,
                                                        bool canPaste) const
{
    std::vector<DictMenuItemState> items;
    auto add = [&items](CommandNumber number, bool enabled) { items.push_back({number, enabled, false, false}); };
    // Replace and Document Defaults stay enabled in a read-only document as well; choosing them
    // brings up the message of RefusedWhileReadOnly.
    const CommandNumber alwaysOn[] = {
        kEntryDetailsCommand, kSelectAllCmd, kWhereUsedCommand,    kFindCommand,        kReplaceCommand,
        kCustomizeReportsCmd, kTemplate,     kDocumentDefaultsCmd, kSizeAndLocationCmd, kDocumentReferencesCommand};
    for (const CommandNumber number : alwaysOn)
        add(number, true);
    // This is the one checkable row, its mark showing the present tree setting. Expand, collapse
    // and namespace visibility depend on the same setting, since a flat list has nothing to open
    // or close.
    items.push_back({kTreeStructure, true, true, fState.TreeStructure});
    add(kExpandAll, fState.TreeStructure);
    add(kCollapseAll, fState.TreeStructure);
    add(kNamespaceVisibilityCommand, CurrentDictionary() != nullptr && fState.TreeStructure);
    add(kApplyNamespaceCommand, HasSelection);
    add(kDictionaryTemplateManagerCommand, IsDataDictionary());
    add(kRequirementTemplateManagerCommand, !IsDataDictionary());
    // A read-only document holding changes keeps Save, which says why they cannot go to its file,
    // and Save As, which writes them in another file.
    if (IsTeamDocument()) {
        // A writable team document can be saved even with a change count of 0, whereas an ordinary
        // document needs at least one change. Save As gets no row for a writable team document, so
        // it keeps the state it already had.
        add(cmdSave, !fReadOnly || fChangeCount != 0);
        if (fReadOnly)
            add(cmdSaveAs, true);
    } else {
        add(cmdSave, fChangeCount != 0);
        add(cmdSaveAs, true);
    }
    // Otherwise these keep the state the application gave them.
    if (editField) {
        add(kUndoCmd, canUndo);
        add(kCutCmd, hasSelection);
        add(kCopyCmd, hasSelection);
        add(kClearCmd, hasSelection);
        add(kPasteCmd, canPaste);
    }
    return items;
}

void TDictDoc::DoSetupMenus()
{
    // The base class goes first, so that the rows below overrule its states; a command without a
    // row keeps what it was given.
    TDocument::DoSetupMenus();
    DictionaryFormApi::EditFieldState field;
    if (const DictionaryFormApi *form = FormApi())
        field = form->ActiveEditField();
    for (const DictMenuItemState &item :
         MenuItemStates(field.isEditField, field.canUndo, field.hasSelection, field.canPaste)) {
        if (item.checkable)
            EnableCheckCommand(item.number, item.enabled, item.checked);
        else
            EnableCommand(item.number, item.enabled);
    }
}

// True means that the command has been dealt with, message included, and the caller must stop
// there.
bool TDictDoc::RefusedWhileReadOnly(CommandNumber number)
{
    if (!fReadOnly || !changesDictionaryDocument(number))
        return false;
    LastError = kReadOnlyDictionaryMenu;
    ShowLastError();
    LastError = 0;
    return true;
}

void TDictDoc::DoMenuCommand(CommandNumber number)
{
    if (RefusedWhileReadOnly(number))
        return;
    DictionaryFormApi *form = FormApi();
    // True only when there is a form, so the edit cases below can use the pointer without testing
    // it again.
    const bool inEditField = form && form->ActiveEditField().isEditField;
    switch (number) {
    case cmdSave:
    case cmdSaveAs:
        SaveDictionaryDocument(number);
        break;
    case kUndoCmd:
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kClearCmd:
        // Outside an edit field these commands do nothing, and they are not passed on to TDocument
        // either.
        if (inEditField)
            form->RunEditCommand(number);
        break;
    case kSelectAllCmd:
        if (inEditField) {
            form->RunEditCommand(number);
            break;
        }
        // Entries are selected before HasSelection is read for the Delete button, so an empty
        // dictionary leaves Delete off.
        SelectAllEntries();
        if (fDictView)
            fDictView->Draw();
        if (form) {
            form->SetSaveEnabled(false);
            form->SetDeleteEnabled(HasSelection);
        }
        break;
    case cmdPrint:
        LastError = kPrintRefused;
        ShowLastError();
        LastError = 0;
        break;
    case kWhereUsedCommand:
    case kEntryDetailsCommand:
        if (!DictionaryWindowHooks.PostTextReport.Available()) {
            ReportNotAvailable(captionOf(number));
            break;
        }
        // Entry Details commits the last command before its report is posted; Where Used does not.
        if (number == kEntryDetailsCommand && App)
            App->CommitLastCommand();
        DictionaryWindowHooks.PostTextReport(*this, number);
        break;
    case kSizeAndLocationCmd:
        if (DictionaryWindowHooks.ShowSizeAndLocation.Available())
            DictionaryWindowHooks.ShowSizeAndLocation(*this);
        else
            ReportNotAvailable(captionOf(number));
        break;
    case kDocumentReferencesCommand:
        // A pending edit is saved first so that the handler finds the stored entry. The user may
        // decline that, in which case the edit stays pending and the handler runs all the same.
        SavePendingEntryEdit();
        runRegistered(*this, number);
        break;
    case kReplaceCommand:
    case kFindCommand:
    case kApplyNamespaceCommand:
    case kImportDictionaryCommand:
    case kImportRequirementsCommand:
    case kDocumentDefaultsCmd:
    case kTemplate:
    case kNamespaceVisibilityCommand:
    case kDictionaryTemplateManagerCommand:
        runRegistered(*this, number);
        break;
    case kTreeStructure:
        ToggleTreeStructure();
        break;
    case kExpandAll:
        ExpandAllEntries();
        break;
    case kCollapseAll:
        CollapseAllEntries();
        break;
    default:
        TDocument::DoMenuCommand(number);
        break;
    }
}

void TDictDoc::ToggleTreeStructure()
{
    if (App)
        App->CommitLastCommand();
    DictionaryTeamSessionApi *team = IsTeamDocument() ? TeamSession() : nullptr;
    // The shared settings are read before the flag is flipped, and a failed read leaves the
    // setting as it was. TeamSession can give null, hence the test here and before the write at
    // the end.
    if (team && !team->ReadCommon())
        return;
    fState.TreeStructure = !fState.TreeStructure;
    BumpChangeCount();
    // Namespace visibility is worked out again before the redraw, because the new list depends on
    // it.
    RefreshNamespaceVisibility();
    redrawList(*this);
    if (IsDataDictionary())
        UpdateCodeWindows(true);
    if (team)
        team->WriteCommon(true);
}

void TDictDoc::ExpandAllEntries()
{
    // Entries of hidden namespaces too: they stay listed until the namespaces' visibility is
    // next worked out.
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        // IDs may have gaps, so each one is looked up. An owner becomes expanded and everything
        // else plain, which brings back members that a collapse had hidden.
        if (TDDEntry *e = EntryAt(id))
            e->ListStatus = HasMemberEntries(*e) ? kListExpandedOwner : kListPlain;
    }
    ClearSelectionChain();
    redrawList(*this);
}

void TDictDoc::CollapseAllEntries()
{
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        TDDEntry *e = EntryAt(id);
        // Entries hidden by their namespace keep that status; collapsing must not bring them back
        // into the list.
        if (!e || e->ListStatus == kListHiddenNamespace)
            continue;
        // The owner test comes first. With "Order" owning "Order.Ship", Order becomes collapsed
        // and Order.Ship hidden, while a member that has members of its own stays listed as a
        // collapsed owner.
        e->ListStatus = HasMemberEntries(*e) ? kListCollapsedOwner : IsMemberEntry(*e) ? kListHiddenMember : kListPlain;
    }
    // Entries that were selected may now be hidden, so the selection is dropped rather than left
    // on rows nobody can see.
    ClearSelectionChain();
    redrawList(*this);
}
