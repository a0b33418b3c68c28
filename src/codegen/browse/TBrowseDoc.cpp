/*
 * Keeps a code window's three lists in step with a bound dictionary and carries out its buttons.
 * The selected class decides what the operation and attribute lists hold: UpdateBrowseWindow
 * parses them anew from that entry's Definition and Composition. The buttons, menus and key
 * pasting act on fActivePanel, the panel last clicked, so a command must read its target before
 * focus moves back to the text. Edits go into the dictionary first and then through
 * RefreshAfterEdit, which redraws from the entries. A selection is held as an entry ID for the
 * class and a row number for a member, with 0 meaning none.
 */
#include "codegen/browse/TBrowseDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "codegen/browse/TNameEntry.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextMacros.h"

#include <QPlainTextEdit>

namespace {

// Shown when an attribute is to be deleted from an owner for which IsComplexComposition is true.
constexpr MessageNumber kDeleteNotAllowed = 2119;

bool oneOf(std::int16_t value, std::initializer_list<std::int16_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The member part of a list item (a Composition may name its members qualified).
std::string plainMember(const std::string &item)
{
    // Cuts after the first qualifier: found at index 5, it leaves the text from index 6 on. An
    // unqualified item comes back whole.
    const std::size_t q = FirstQualifier(item);
    return q == std::string::npos ? item : item.substr(q + 1);
}

bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    // Comparing keys instead of raw text makes a row match a name under the same case rule that
    // the entry tree search uses.
    return MakeEntryKey(a, caseSensitive) == MakeEntryKey(b, caseSensitive);
}

} // namespace

// Depends on its inputs alone, and each state starts as false. Example: a writable dictionary, the
// Class panel, a class-like selection, writable text, generate access and language 2 turn on all
// six buttons; with language 8 instead, Code stays off.
BrowseButtonStates BrowseButtonRule(const BrowseButtonInputs &in)
{
    BrowseButtonStates s;
    const bool writable = in.Bound && !in.Protected;
    // An unbound or protected dictionary leaves all six buttons off, whatever is selected.
    if (!writable)
        return s;
    const bool classLike = in.ClassSelected && IsClassLikeEntry(in.ClassKinds);
    const bool memberPanel = in.Panel == BrowsePanel::Operation || in.Panel == BrowsePanel::Attribute;
    // The selection has to belong to the active panel: a selected class does not enable Edit or
    // Delete while the Operation panel is active without a selected row.
    const bool selection = (in.Panel == BrowsePanel::Class && in.ClassSelected) || (memberPanel && in.MemberSelected);
    // A new class needs no selection, but a new member needs a class-like entry to belong to.
    s.New = in.Panel == BrowsePanel::Class || (memberPanel && classLike);
    s.Subclass = in.Panel == BrowsePanel::Class && classLike;
    s.Edit = selection;
    s.Delete = selection;
    // Key writes into the window's text, so a selection is not enough when that text is read-only.
    s.Key = selection && !in.TextReadOnly;
    // Code builds on Key, so it also needs a selection and writable text. The Attribute panel has
    // no branch here and leaves Code off.
    if (s.Key && in.NamespaceAccess == kAccessGenerate) {
        if (in.Panel == BrowsePanel::Class)
            s.Code = classLike ? oneOf(in.Language, {1, 2, 3, 4, 11, 13})
                               : (in.ClassKinds & EntryKindBit("MODULE")) != 0 && in.Language != 8;
        else if (in.Panel == BrowsePanel::Operation)
            s.Code = in.Language == 1 || in.Language == 2;
    }
    return s;
}

TBrowseDoc *BrowseDocumentOf(TDocument *document)
{
    // The cast gives null for a null document and for one of another kind, so callers must test
    // the result.
    return dynamic_cast<TBrowseDoc *>(document);
}

TBrowseDoc::TBrowseDoc() : TCodeWindowDoc(72) {}

TBrowseDoc::~TBrowseDoc()
{
    // The lists were built with a pointer to this document, so they are freed here in the body,
    // while it is still a whole TBrowseDoc.
    fOperationView.reset();
    fAttributeView.reset();
    fClassView.reset();
}

// Makes just the text view. The lists come later from IBrowseViews, because they need the pictures
// that the form owns.
TView *TBrowseDoc::DoMakeViews()
{
    auto *view = new TBrowseTextView(this, fMemo);
    fTextView = view;
    // DoSetupMenus reads this flag and fills the lists when it is set.
    fEvaluateDict = true;
    StuffTitle();
    // Cleared as the last step, so that changes counted while the window was being set up do not
    // mark the new document as changed.
    fChangeCount = 0;
    return view;
}

void TBrowseDoc::IBrowseViews(const BrowsePictures &pictures)
{
    fClassView = std::make_unique<TClassView>(this, pictures.ClassImage);
    fOperationView = std::make_unique<TOperationView>(this, pictures.OperationImage);
    fAttributeView = std::make_unique<TAttributeView>(this, pictures.AttributeImage);
    // Binding waits until the class view exists, because syncBinding can hand the dictionary only
    // to a view that is there.
    TDataDoc *dictionary = CurrentDictionary();
    if (dictionary && IsDictionaryCodeFile(*dictionary, *this))
        BindDictionary(dictionary);
}

void TBrowseDoc::syncBinding()
{
    // Binds only on a difference, so UpdateBrowseWindow can call this on each refresh. It also
    // catches up when fDataDict was set before the class view was made.
    if (fClassView && fClassView->Dictionary() != fDataDict)
        fClassView->Bind(fDataDict);
}

// Null is allowed and unbinds. Nothing is redrawn here: the next UpdateBrowseWindow refills the
// lists, or empties them when there is no dictionary.
void TBrowseDoc::BindDictionary(TDataDoc *dictionary)
{
    fDataDict = dictionary;
    syncBinding();
}

std::int32_t TBrowseDoc::SelectedClass() const
{
    // The ID is returned unchecked and may name an entry that is gone; SelectedClassEntry does the
    // lookup.
    return fClassView ? fClassView->fSelectedID : 0;
}

// Stores the ID alone. The member lists still show the former class until UpdateBrowseWindow runs,
// and their selected rows stay unless ClearAttrOperSelects is called.
void TBrowseDoc::SetSelectedClass(std::int32_t entryID)
{
    if (fClassView)
        fClassView->fSelectedID = entryID;
}

// Rows count from 1, so index 0 stands for no selection.
void TBrowseDoc::ClearAttrOperSelects()
{
    if (fOperationView)
        fOperationView->fSelectionIndex = 0;
    if (fAttributeView) {
        fAttributeView->fSelectionIndex = 0;
        fAttributeView->fMaxIndex = 0;
    }
}

// Returns an entry of whatever kind, so a caller that needs a class must still test it with
// IsClassLikeEntry. Null means no dictionary, no class list or an ID that finds no entry.
const TDDEntry *TBrowseDoc::SelectedClassEntry() const
{
    return fDataDict && fClassView ? fDataDict->EntryAt(fClassView->fSelectedID) : nullptr;
}

// Null for the Class, Text and None panels, and for a member panel whose list has not been made
// yet.
TBrowseMemberView *TBrowseDoc::ActiveMemberView() const
{
    if (fActivePanel == BrowsePanel::Operation)
        return fOperationView.get();
    if (fActivePanel == BrowsePanel::Attribute)
        return fAttributeView.get();
    return nullptr;
}

// Rebuilds what the window shows from the dictionary: binding, type filter, selected class, member
// lists, buttons and then drawing. The order matters, because each step uses what the one before
// it settled.
void TBrowseDoc::UpdateBrowseWindow(bool adjustClassView)
{
    // Calls that come before IBrowseViews has made the lists do nothing.
    if (!fClassView || !fOperationView || !fAttributeView)
        return;
    syncBinding();
    fOperationView->fList.clear();
    fAttributeView->fList.clear();
    if (fDataDict) {
        // Under a changed type filter the selected class may no longer be listed, so the class and
        // member selections are dropped and the scroller is updated even if the caller did not ask
        // for it.
        if (fDataDict->fDefaults.BrowseByType != fClassView->fTypeMask) {
            fClassView->fTypeMask = fDataDict->fDefaults.BrowseByType;
            fClassView->fSelectedID = 0;
            ClearAttrOperSelects();
            adjustClassView = true;
        }
        const TDDEntry *selected = fDataDict->EntryAt(fClassView->fSelectedID);
        // The entry may have been deleted or renamed elsewhere since the last refresh; a stale ID
        // must not survive.
        if (!selected)
            fClassView->fSelectedID = 0;
        // Both lists were emptied above, so a selection that is not class-like, or that has empty
        // texts, shows no members.
        if (selected && IsClassLikeEntry(std::uint32_t(selected->Type))) {
            if (!selected->Definition.empty())
                fOperationView->fList = ParseOperationNames(selected->Definition, true);
            if (!selected->Composition.empty())
                fAttributeView->fList = ParseAttributeNames(selected->Composition, true, true);
        }
    } else {
        fClassView->fSelectedID = 0;
    }
    // The button states read the selection, so they are worked out after a stale one has been
    // reset.
    EnableBrowseButtons();
    if (adjustClassView)
        fClassView->UpdateClassScroller();
    fOperationView->AdjustFrame();
    fAttributeView->AdjustFrame();
    fClassView->Draw();
    fOperationView->Draw();
    fAttributeView->Draw();
}

// Shows a dictionary entry in the lists. A dot-qualified name such as Order.Add selects the class
// Order and the row Add among the operations; a quote-qualified one selects an attribute row; an
// unqualified name selects just the class.
void TBrowseDoc::PositionBrowseLists(std::int32_t entryID)
{
    TDataDoc *dictionary = fDataDict;
    const TDDEntry *entry = dictionary ? dictionary->EntryAt(entryID) : nullptr;
    if (!entry || !fClassView)
        return;
    String200 member = entry->Name;
    std::int16_t kind = kNoQualifier;
    StripQualifierHead(member, kind);
    // Names with another kind of qualifier have no row in these lists, so the current position is
    // kept.
    if (kind != kNoQualifier && kind != kQuoteQualifier && kind != kDotQualifier)
        return;
    const bool caseSensitive = dictionary->fState.CaseSensitive;
    // The owner is what stands before the first qualifier; a name without one is searched for
    // whole.
    const std::size_t q = FirstQualifier(entry->Name);
    const std::string classPart = q == std::string::npos ? entry->Name.str() : entry->Name.substr(0, q);
    std::int32_t position = 0;
    const std::int32_t classID = dictionary->SearchEntryTree(MakeEntryKey(classPart, caseSensitive),
                                                             dictionary->fState.StartID, false, false, caseSensitive,
                                                             position);
    const TDDEntry *owner = dictionary->EntryAt(classID);
    // A class that is missing or hidden by the type filter cannot be shown, so the method leaves
    // before it changes the selection.
    if (!owner || (std::uint32_t(owner->Type) & std::uint32_t(fClassView->fTypeMask)) == 0)
        return;
    fClassView->fSelectedID = classID;
    // The member lists must be refilled for the new class before the loops below search them for
    // the row.
    UpdateBrowseWindow(false);
    fClassView->ScrollToEntry(classID);
    if (kind == kQuoteQualifier) {
        const std::vector<std::string> &items = fAttributeView->fList;
        std::int16_t row = 0;
        // There is no early stop, so the last of several equal names wins, while the operation
        // loop below stops at the first. Matches in rows 2 and 5 give 5 here and 2 there. Rows
        // count from 1, and BrowseItemOfRow turns them into list indexes.
        for (int k = 1, rows = BrowseRowCount(items); k <= rows; ++k) {
            if (sameName(plainMember(items[std::size_t(BrowseItemOfRow(items, k))]), member, caseSensitive))
                row = std::int16_t(k);
        }
        // Without a match the row is 0, which clears the selection.
        fAttributeView->fSelectionIndex = row;
        fAttributeView->ScrollSelectionIntoView();
        // Clearing the other list keeps at most one member selected in the window.
        fOperationView->fSelectionIndex = 0;
        fOperationView->Draw();
    } else if (kind == kDotQualifier) {
        const std::vector<std::string> &items = fOperationView->fList;
        std::int16_t row = 0;
        for (int k = 1, rows = BrowseRowCount(items); k <= rows && row == 0; ++k) {
            if (sameName(plainMember(items[std::size_t(BrowseItemOfRow(items, k))]), member, caseSensitive))
                row = std::int16_t(k);
        }
        fOperationView->fSelectionIndex = row;
        fOperationView->ScrollSelectionIntoView();
        fAttributeView->fSelectionIndex = 0;
        fAttributeView->Draw();
    }
    // UpdateBrowseWindow set the buttons before the member row was known, so they are worked out
    // once more.
    EnableBrowseButtons();
}

std::int32_t TBrowseDoc::ActiveEntryID() const
{
    // The class ID is returned only when its entry exists. The Text and None panels fall through
    // to 0.
    if (fActivePanel == BrowsePanel::Class)
        return SelectedClassEntry() ? fClassView->fSelectedID : 0;
    if (const TBrowseMemberView *view = ActiveMemberView(); view && view->fSelectionIndex != 0)
        return view->GetEntryID();
    return 0;
}

void TBrowseDoc::DoBrowseDefine()
{
    LastError = 0;
    DisableUndo();
    if (!fDataDict)
        return;
    TDataDoc &dictionary = *fDataDict;
    // Pending edits are saved before the form loads another entry, which would replace them.
    SavePendingEntryEdits(dictionary);
    const std::int32_t id = ActiveEntryID();
    if (LastError != 0)
        ShowLastError();
    // Without an active entry the form keeps what it shows, and just its Save button is turned off
    // below.
    if (id != 0) {
        SelectEntryAlone(dictionary, id);
        DoEntryCommand(dictionary, kEntryLoadCommand);
        if (TDictView *list = dictionary.DictView())
            list->ScrollToEntry(id);
        if (DictionaryFormApi *form = dictionary.FormApi())
            form->BringToFront();
    }
    if (DictionaryFormApi *form = dictionary.FormApi())
        form->SetSaveEnabled(false);
}

void TBrowseDoc::DoBrowseByType()
{
    if (!fDataDict)
        return;
    TDataDoc &dictionary = *fDataDict;
    DictionaryTeamSessionApi *team = dictionary.IsTeamDocument() ? dictionary.TeamSession() : nullptr;
    // A team dictionary is read first, so that the dialog starts from the shared type filter. If
    // that read fails, nothing is asked or changed.
    if (team && !team->ReadCommon())
        return;
    auto mask = std::uint32_t(dictionary.fDefaults.BrowseByType);
    AskEntryTypes(mask);
    const bool changed = mask != std::uint32_t(dictionary.fDefaults.BrowseByType);
    if (changed) {
        dictionary.fDefaults.BrowseByType = std::int32_t(mask);
        // The refresh reaches UpdateBrowseWindow, which sees the new mask and drops the old
        // selections.
        RefreshAfterEdit(true);
    }
    // WriteCommon follows the successful read even when the mask is the same, with the flag
    // telling it so. The change count is raised here only for a dictionary without a team session.
    if (team)
        team->WriteCommon(changed);
    else if (changed)
        dictionary.BumpChangeCount();
}

BrowseButtonStates TBrowseDoc::ButtonStates() const
{
    BrowseButtonInputs in;
    in.Bound = fDataDict != nullptr;
    in.Protected = fDataDict && fDataDict->fState.isProtected;
    in.Panel = fActivePanel;
    const TDDEntry *selected = SelectedClassEntry();
    in.ClassSelected = selected != nullptr;
    in.ClassKinds = selected ? std::uint32_t(selected->Type) : 0;
    const TBrowseMemberView *member = ActiveMemberView();
    in.MemberSelected = member && member->fSelectionIndex != 0;
    // A missing memo counts as read-only text, which keeps both Key and Code off.
    in.TextReadOnly = fReadOnly || !fMemo || fMemo->isReadOnly();
    // With no class selected there is no entry to ask, so generate access is assumed.
    in.NamespaceAccess = selected ? fDataDict->GetEntryNamespaceAccess(selected->ID) : std::int16_t(kAccessGenerate);
    in.Language = fDataDict ? fDataDict->fDefaults.Language : 0;
    return BrowseButtonRule(in);
}

void TBrowseDoc::RefreshAfterEdit(bool adjustClassView)
{
    if (fDataDict)
        UpdateCodeWindows(*fDataDict, adjustClassView);
    // Repeats the refresh for this window, because UpdateCodeWindows goes by the dictionary and
    // this document may be unbound or not listed there.
    UpdateBrowseWindow(adjustClassView);
}

void TBrowseDoc::EnableBrowseButtons()
{
    if (OnEnableButtons)
        OnEnableButtons(ButtonStates());
}

// LastError is cleared before the save, so an error that the save leaves is a new one. The result
// tells only whether a dictionary is bound, not whether the save worked.
bool TBrowseDoc::readyForEntryEdit()
{
    LastError = 0;
    if (!fDataDict)
        return false;
    SavePendingEntryEdits(*fDataDict);
    return true;
}

void TBrowseDoc::NewBtnClick()
{
    if (!readyForEntryEdit())
        return;
    TNameEntry dialog(fMainForm);
    // ID 0 and an empty name start a new entry, where EditBtnClick passes those of an existing
    // one. The first flag is true for a new class and false for a new member.
    dialog.Init(this, fActivePanel == BrowsePanel::Class, false, 0, {});
    dialog.exec();
    ShowLastError();
}

void TBrowseDoc::SubclassBtnClick()
{
    if (!readyForEntryEdit())
        return;
    TNameEntry dialog(fMainForm);
    dialog.Init(this, false, true, 0, {});
    // Set after Init, so this is the value the dialog starts with.
    dialog.fWhichType = 102;
    dialog.exec();
    ShowLastError();
}

// Class-like entries and entities open their detail dialogs; other entries and members go to the
// name dialog. A member that has no entry of its own may be given one first.
void TBrowseDoc::EditBtnClick()
{
    if (!readyForEntryEdit())
        return;
    DisableUndo();
    TDataDoc &dictionary = *fDataDict;
    std::int32_t id = 0;
    std::string name;
    if (fActivePanel == BrowsePanel::Class) {
        const TDDEntry *selected = SelectedClassEntry();
        if (!selected)
            return;
        const auto kinds = std::uint32_t(selected->Type);
        // Tested before the entity bit, so an entry that carries both kinds opens as a class.
        if (IsClassLikeEntry(kinds)) {
            ShowBrowseEntryDialog(entrykind::Class, selected->ID);
            return;
        }
        if (kinds & entrykind::Entity) {
            ShowBrowseEntryDialog(entrykind::Entity, selected->ID);
            return;
        }
        id = selected->ID;
        name = selected->Name;
    } else if (TBrowseMemberView *member = ActiveMemberView(); member && member->fSelectionIndex != 0) {
        std::string lookup;
        // Yields two texts: the lookup key used to search and insert, and the name as it is to be
        // spelled in the entry.
        if (!member->GetEntryName(name, lookup))
            return;
        std::int32_t position = 0;
        const bool caseSensitive = dictionary.fState.CaseSensitive;
        id = dictionary.SearchEntryTree(lookup, dictionary.fState.StartID, false, true, caseSensitive, position);
        // An operation gets an entry when it lacks one; an attribute does so only if the
        // dictionary prefers attribute entries. Otherwise the dialog opens with ID 0 and the name.
        const bool create = !member->IsAttributeList() || dictionary.fDefaults.PreferAttributeEntries;
        if (id == 0 && create) {
            if (TDDEntry *made = dictionary.InsertEntry(lookup, dictionary.fState.StartID,
                                                        dictionary.fState.NumberOfEntries)) {
                // The entry was inserted under its lookup key, so the proper spelling is put in
                // afterwards.
                made->Name = name;
                if (dictionary.fState.PasteTemplate) {
                    std::string text = dictionary.TextTemplateText(1);
                    ExpandBlockMacros(text);
                    made->Definition = text;
                }
                id = made->ID;
                // The new entry is in the dictionary before the dialog opens, and nothing here
                // takes it out again, so visibility, team, change count and list are brought up to
                // date at once.
                dictionary.UpdateEntryVisibility(id);
                dictionary.NoteEntryAddedForTeam(id);
                dictionary.BumpChangeCount();
                if (TDictView *list = dictionary.DictView())
                    list->UpdateScrollRange();
            } else {
                ShowLastError();
                return;
            }
        }
    } else {
        return;
    }
    TNameEntry dialog(fMainForm);
    dialog.Init(this, false, false, id, name);
    dialog.exec();
    ShowLastError();
}

void TBrowseDoc::ShowBrowseEntryDialog(std::uint32_t kind, std::int32_t entryID)
{
    if (!fDataDict)
        return;
    TDataDoc &dictionary = *fDataDict;
    // Taken before the dialog runs, because it is the fallback for finding the class again when
    // its ID no longer leads to an entry.
    const std::string name = EntryDisplayName(dictionary, entryID);
    if (kind & (entrykind::Entity | entrykind::View))
        ShowEntityDetails(dictionary, entryID);
    else
        ShowClassDetails(dictionary, entryID, true);
    // The dialog may have renamed the entry, which then lives under another ID.
    if (!dictionary.EntryAt(fClassView->fSelectedID))
        fClassView->fSelectedID = dictionary.FindEntryID(name);
    RefreshAfterEdit(true);
    fClassView->ScrollToEntry(fClassView->fSelectedID);
}

// Deletes the selected class, or a member together with its mention in the owner's text. Whatever
// the dictionary had loaded and selected is brought back at the end.
void TBrowseDoc::DeleteBtnClick()
{
    if (!readyForEntryEdit())
        return;
    DisableUndo();
    TDataDoc &dictionary = *fDataDict;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    // The loaded and selected entries are remembered by name, since an ID may not hold across a
    // deletion.
    const std::string loaded = dictionary.CurrentEntryID ? EntryDisplayName(dictionary, dictionary.CurrentEntryID)
                                                         : std::string();
    const std::string single = dictionary.SingleSelection && dictionary.SelectedEntryID
                                   ? EntryDisplayName(dictionary, dictionary.SelectedEntryID)
                                   : std::string();
    TBrowseMemberView *member = ActiveMemberView();
    TDDEntry *owner = fDataDict->EntryAt(fClassView->fSelectedID);
    std::int32_t id = 0;
    if (fActivePanel == BrowsePanel::Class) {
        id = owner ? owner->ID : 0;
        if (id == 0)
            return;
    } else if (member && member->fSelectionIndex != 0 && owner) {
        if (member->IsAttributeList() && IsComplexComposition(*owner)) {
            LastError = kDeleteNotAllowed;
            ShowLastError();
            return;
        }
        // An ID of 0 is no failure here: the member exists only in its owner's text. The reason
        // left in LastError is therefore cleared.
        id = member->GetEntryID();
        LastError = 0;
    } else {
        return;
    }
    // The row, the member's name and the owner's ID are taken now, because deleting and refreshing
    // change the lists and may move entries. The owner is then looked up again by ID.
    const std::int16_t selection = member ? member->fSelectionIndex : 0;
    const std::string memberName = member ? member->SelectedName() : std::string();
    const std::int32_t ownerID = owner ? owner->ID : 0;
    if (id != 0) {
        SelectEntryAlone(dictionary, id);
        // When the deletion does not go through, the owner's text is left untouched too.
        if (!DeleteSelectedEntries(dictionary, false))
            return;
        // The list is parsed from the owner's text, so a name left there would show the member
        // again although its entry is gone.
        if (member) {
            if (TDDEntry *ownerEntry = dictionary.EntryAt(ownerID)) {
                dictionary.MarkEntryChanged(ownerID);
                RemoveItemFromEntryText(*ownerEntry, !member->IsAttributeList(), memberName, false, caseSensitive);
                ownerEntry->DropCompositionNames();
            }
        }
        // Only a deleted class changes the class list, so only then does its scroller need an
        // update.
        RefreshAfterEdit(fActivePanel == BrowsePanel::Class);
        if (TDictView *list = dictionary.DictView())
            list->UpdateScrollRange();
    } else if (TDDEntry *ownerEntry = dictionary.EntryAt(ownerID)) {
        dictionary.MarkEntryChanged(ownerID);
        RemoveItemFromEntryText(*ownerEntry, !member->IsAttributeList(), memberName, false, caseSensitive);
        ownerEntry->DropCompositionNames();
        RefreshAfterEdit(false);
    }
    if (member) {
        // Keeps the row number so that the next member moves into the selection. With 5 rows,
        // deleting row 2 leaves 2 selected, deleting row 5 gives min(5, 4) = 4, and deleting a
        // sole row gives 0.
        member->fSelectionIndex = std::min<std::int16_t>(selection, member->Rows());
        member->fMaxIndex = member->Rows();
        member->Draw();
    } else {
        // No member list is active after a class deletion, and the old rows belonged to the
        // deleted class.
        ClearAttrOperSelects();
    }
    // SelectEntryAlone replaced the user's own selection in the dictionary, so it is restored by
    // name.
    dictionary.GotoEntryByName(loaded, single);
    RedrawDictionaryList(dictionary);
    dictionary.BumpChangeCount();
    EnableBrowseButtons();
}

void TBrowseDoc::KeyBtnClick()
{
    LastError = 0;
    DisableUndo();
    // Must be read before OnFocusText runs, since that makes Text the active panel, for which the
    // ID is 0.
    const std::int32_t id = ActiveEntryID();
    if (id != 0)
        DoPasteKeyFor(id);
    else
        ShowLastError();
    if (OnFocusText)
        OnFocusText();
}

// Generates code for the active class or operation. The fragment number is 1 for a class-like
// entry, 3 for a module, 7 for an operation and 0 for other kinds. The Attribute panel gives no
// ID, so nothing is generated for it.
void TBrowseDoc::CodeBtnClick()
{
    LastError = 0;
    DisableUndo();
    std::int32_t id = 0;
    std::int16_t fragment = 0;
    if (fActivePanel == BrowsePanel::Class) {
        if (const TDDEntry *selected = SelectedClassEntry()) {
            id = selected->ID;
            const auto kinds = std::uint32_t(selected->Type);
            fragment = IsClassLikeEntry(kinds) ? 1 : (kinds & EntryKindBit("MODULE")) ? 3 : 0;
        }
        fClassView->Draw();
    } else if (fActivePanel == BrowsePanel::Operation && fOperationView->fSelectionIndex != 0) {
        id = fOperationView->GetEntryID();
        fragment = 7;
        fOperationView->Draw();
    }
    if (id != 0)
        DoEntryCodeGenerate(id, fragment);
    else
        ShowLastError();
    // Comes last because it switches the active panel to Text, and the choice above depends on the
    // panel.
    if (OnFocusText)
        OnFocusText();
}

void TBrowseDoc::ListDoubleClick(BrowsePanel panel, bool alt)
{
    if (!fDataDict)
        return;
    TDataDoc &dictionary = *fDataDict;
    auto open = [&](std::int32_t id) {
        if (alt)
            ShowEntryDetails(dictionary, id);
        else
            OpenEntryCode(dictionary, id);
        ShowLastError();
    };
    if (panel == BrowsePanel::Class) {
        fActivePanel = BrowsePanel::Class;
        if (const TDDEntry *selected = SelectedClassEntry()) {
            open(selected->ID);
            if (App)
                App->SetActiveDDandRqt(this);
            // Opening the entry may have led to edits, so the lists are rebuilt from the
            // dictionary.
            RefreshAfterEdit(true);
        }
        return;
    }
    // The two views are different types, so one is cast to the shared base to give the conditional
    // expression a common type.
    TBrowseMemberView *view = panel == BrowsePanel::Operation ? static_cast<TBrowseMemberView *>(fOperationView.get())
                                                              : fAttributeView.get();
    if (!view || view->fSelectionIndex == 0)
        return;
    // Cleared so that the message shown below can only come from the lookup in GetEntryID.
    LastError = 0;
    const std::int32_t id = view->GetEntryID();
    ShowLastError();
    if (id != 0)
        open(id);
}

void TBrowseDoc::DoSetupMenus()
{
    // Read before the base call, so the lists are still refreshed if that call resets the flag.
    const bool evaluate = fEvaluateDict;
    TCodeWindowDoc::DoSetupMenus();
    if (evaluate)
        UpdateBrowseWindow(true);
    EnableCommand(1843, fDataDict != nullptr);
}

void TBrowseDoc::DoMenuCommand(CommandNumber number)
{
    if (number == 1843) {
        DoBrowseByType();
        return;
    }
    TCodeWindowDoc::DoMenuCommand(number);
}

// The text view ---------------------------------------------------------------------------------

TBrowseTextView::TBrowseTextView(TBrowseDoc *document, QWidget *image)
    : TCodeView(document, image), fBrowseDoc(document)
{}

// The active list, if it exists, sets up the menus in place of the text; for the Text and None
// panels the text's own set-up runs.
void TBrowseTextView::DoSetupMenus()
{
    switch (fBrowseDoc->fActivePanel) {
    case BrowsePanel::Class:
        if (fBrowseDoc->fClassView) {
            fBrowseDoc->fClassView->DoSetupMenus();
            return;
        }
        break;
    case BrowsePanel::Operation:
    case BrowsePanel::Attribute:
        if (TBrowseMemberView *view = fBrowseDoc->ActiveMemberView()) {
            view->DoSetupMenus();
            return;
        }
        break;
    default:
        break;
    }
    TCodeView::DoSetupMenus();
    EnableCommand(1843, fBrowseDoc->fDataDict != nullptr);
}

// Chooses its receiver as DoSetupMenus does, so a command reaches the same view that enabled it.
void TBrowseTextView::DoMenuCommand(CommandNumber number)
{
    switch (fBrowseDoc->fActivePanel) {
    case BrowsePanel::Class:
        if (fBrowseDoc->fClassView) {
            fBrowseDoc->fClassView->DoMenuCommand(number);
            return;
        }
        break;
    case BrowsePanel::Operation:
    case BrowsePanel::Attribute:
        if (TBrowseMemberView *view = fBrowseDoc->ActiveMemberView()) {
            view->DoMenuCommand(number);
            return;
        }
        break;
    default:
        break;
    }
    if (number == 1843) {
        fBrowseDoc->DoBrowseByType();
        return;
    }
    TCodeView::DoMenuCommand(number);
}
