/*
 * Carries out the new, load, save and delete commands of the entry form, and the operations built
 * on the same state: renaming across entries and going to an entry by name. DoEntryCommand picks
 * the handler; a save takes the form's texts, cleans the name, writes a TDDEntry and passes it to
 * finishStoredEntry, which selects and redraws it. NewEntryMode, CurrentEntryID and
 * CurrentEntryKey decide whether a save inserts, changes in place or renames. Outcomes travel in
 * the global LastError, so a step that may overwrite it has to run after the last test or keep its
 * value aside.
 */
#include "dictionary/form/EntryFormCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/records/NameList.h"
#include "runtime/text/TextMacros.h"

#include <algorithm>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kNothingToSave = 56;
constexpr MessageNumber kDuplicateName = 57;
constexpr MessageNumber kDeleteOne = 59;
constexpr MessageNumber kDeleteMany = 60;
constexpr MessageNumber kEntryFormReferenceWarning = 89;
constexpr MessageNumber kCreateEntry = 96;
constexpr MessageNumber kRenameScope = 190;
constexpr MessageNumber kDefineFailed = 196;
constexpr MessageNumber kDuplicateTarget = 381;
constexpr MessageNumber kRenameGroup = 2509;
constexpr MessageNumber kNameNotFound = 2606;
constexpr MessageNumber kReadOnlyEntryForm = 16; // "READONLY DOCUMENT"
constexpr std::int16_t kAdaLanguage = 6;
// Kinds whose rename asks whether the whole entry group follows: VIEW, ENTITY, the class-like
// kinds and OBJECT.
constexpr std::uint32_t kGroupKinds = 0x20000000 | 0x1000 | 0x1A000800 | 0x100;

// The function-local static is built on first use, and the returned reference lets
// SetEntryScopeAsker replace the asker that saveEntry calls. saveEntry reads the answer 1 as this
// entry only, 2 as the other entries' texts too, and any other number as no rename.
EntryScopeAsker &scopeAsker()
{
    static EntryScopeAsker asker = [](MessageNumber message) { return AskScope(message); };
    return asker;
}

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// Form texts come with CR LF or LF line ends; the entry keeps CR alone.
std::string withCRLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pair is tested before the lone LF, and the extra step skips its LF; otherwise one
        // line end would become two. "a\r\nb\nc" comes out as "a\rb\rc", and a CR at the very end
        // is copied as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            ++i;
        } else if (text[i] == '\n') {
            out += '\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Copies by size and not up to a zero byte, so binary reference data keeps its zeros. A null block
// gives an empty string.
std::string blockBytes(const TypedBlock &block)
{
    if (block.isNull())
        return {};
    return std::string(reinterpret_cast<const char *>(block.data()), static_cast<std::size_t>(block.allocatedSize()));
}

void refreshToolButtons()
{
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void formUnavailable()
{
    ReportNotAvailable("The dictionary window's entry form");
}

// Needs doc.TypedName to hold the cleaned name already, which saveEntry sees to. It overwrites the
// texts without any check, so validation has to come first.
void fillEntryFromForm(TDictDoc &doc, TDDEntry &entry, const EntryFormTexts &texts)
{
    entry.Name = doc.TypedName;
    entry.Definition = withCRLineEnds(texts.Definition);
    if (doc.IsDataDictionary()) {
        entry.Composition = withCRLineEnds(texts.Composition);
    } else {
        // A requirement document keeps its parent references in the Composition slot.
        entry.Composition = blockBytes(doc.TextToReferences(withCRLineEnds(texts.Composition), false));
    }
    // Goes with each rewrite of Composition, here as in ReplaceNameInEntries; a new place that
    // changes Composition needs it too.
    entry.DropCompositionNames();
    ++entry.ChangeCount;
    entry.References = doc.TextToReferences(withCRLineEnds(texts.References), false);
}

// The reference warning counts as success: the entry is stored and the warning still reaches the
// user when saveEntry shows LastError at its end.
bool okOrWarning()
{
    return LastError == 0 || LastError == kEntryFormReferenceWarning;
}

// After a new, changed or renamed entry was stored: it is shown, selected alone and loaded.
void finishStoredEntry(TDictDoc &doc, TDDEntry &entry, const std::string &key)
{
    const std::int32_t id = entry.ID;
    // The type is worked out from the references, so this has to follow fillEntryFromForm, which
    // has just replaced them.
    if (doc.IsDataDictionary())
        entry.Type = static_cast<std::int32_t>(CalculateType(entry.References));
    doc.UpdateEntryVisibility(id);
    if (TDictView *view = doc.DictView()) {
        view->ScrollToEntry(id);
        view->UpdateScrollRange();
    }
    doc.CurrentEntryKey = key;
    // Emptying the chain before adding leaves this entry as the only one selected; the flags are
    // worked out from the chain and so come last.
    doc.ClearSelectionChain();
    doc.AddToSelection(id);
    doc.UpdateSelectionFlags();
    doc.EntryEditPending = false;
    DictionaryFormApi *form = doc.FormApi();
    if (form) {
        form->SetSaveEnabled(false);
        form->SetDeleteEnabled(true);
    }
    if (auto *data = dynamic_cast<TDataDoc *>(&doc)) {
        // A Physical name filled in from the entry's name is shown by loading the entry again.
        const MessageNumber kept = LastError;
        // The call may change LastError, which still holds the save's own result, so the value is
        // kept before it and put back after it. Without that, a reference warning could be lost
        // before saveEntry shows it.
        if (UpdatePhysicalName(*data, entry.Name, false, false) && form) {
            doc.CurrentEntryID = id;
            doc.ShowEntryInForm(entry);
        }
        LastError = kept;
    }
    if (TDictView *view = doc.DictView())
        view->Draw();
    doc.UpdateCodeWindows(true);
}

void saveEntry(TDictDoc &doc)
{
    LastError = 0;
    DictionaryFormApi *form = doc.FormApi();
    if (!form) {
        formUnavailable();
        return;
    }
    std::string name = form->NameText();
    // Names are looked up, compared and written into code as Windows-1252 bytes; a letter beyond
    // that code page would be taken out of the name without a word. Refused instead, with the
    // letters named, before anything is stored: the form keeps what was typed.
    if (RefuseNameBeyondCodePage(platform::fromCp1252(name), "An entry name",
                                 "The entry was not saved; change its name to save it.")) {
        // Marks the save as failed for the caller; the return skips the common ending, so
        // ShowLastError is not called here.
        LastError = kCustomMessage;
        return;
    }
    doc.BumpChangeCount();
    // The cleaned name feeds both TypedName and the key, so the stored name and the key it is
    // found by agree. The test for an empty name further down also sees the cleaned form.
    CleanName(name);
    doc.TypedName = name;
    const bool caseSensitive = doc.fState.CaseSensitive;
    const std::string key = MakeEntryKey(name, caseSensitive);
    EntryFormTexts texts;
    form->GetEntryFormTexts(texts);
    auto exists = [&](const std::string &k) {
        std::int32_t position = 0;
        return doc.SearchEntryTree(k, doc.fState.StartID, false, false, caseSensitive, position) != 0;
    };

    // Stays null until an entry has been written. The ending uses it to tell a stored entry from a
    // refused or declined save, whose edits must stay pending.
    TDDEntry *stored = nullptr;
    bool groupRename = false;
    std::string oldName;
    if (name.empty()) {
        LastError = kInvalidEntryName;
    } else if (doc.NewEntryMode) {
        if (exists(key)) {
            LastError = kDuplicateName;
        } else {
            doc.ValidateEntry(key);
            // A new entry is inserted only when LastError is 0; the two branches for a loaded
            // entry also go on with the reference warning.
            if (LastError == 0) {
                stored = doc.InsertEntry(key, doc.fState.StartID, doc.fState.NumberOfEntries);
                if (stored) {
                    fillEntryFromForm(doc, *stored, texts);
                    doc.NoteEntryAddedForTeam(stored->ID);
                    doc.NewEntryMode = false;
                }
            }
        }
    } else if (doc.CurrentEntryID != 0 && key == doc.CurrentEntryKey) {
        doc.ValidateEntry(key);
        TDDEntry *entry = doc.EntryAt(doc.CurrentEntryID);
        if (okOrWarning() && entry) {
            doc.NoteEntryChangedForTeam(entry->ID);
            fillEntryFromForm(doc, *entry, texts);
            if (FirstQualifier(name) != std::string::npos)
                doc.MarkOwnerChanged(entry->ID);
            stored = entry;
        }
    } else if (doc.CurrentEntryID != 0) {
        TDDEntry *old = doc.EntryAt(doc.CurrentEntryID);
        if (exists(key)) {
            LastError = kDuplicateName;
        } else if (old) {
            doc.ValidateEntry(key);
            if (okOrWarning()) {
                // The question, the replacements, the delete and the insert below may all touch
                // LastError. The validation result is kept here and put back after them, so the
                // ending judges the save by it.
                const MessageNumber warning = LastError;
                const int scope = scopeAsker()(kRenameScope);
                oldName = old->Name;
                if (scope == 2) {
                    // For the group kinds the user may hand the replacement to the hook instead.
                    // The local replacement is then skipped, and the hook runs after the renamed
                    // entry has been stored.
                    bool replaceHere = true;
                    if (doc.IsDataDictionary() && (static_cast<std::uint32_t>(old->Type) & kGroupKinds) != 0
                        && DiagramEditHooks.ReplaceTextInEntries.Available()) {
                        CustomMessage = messageText(kRenameGroup) + " " + oldName + " to..." + name + "?";
                        groupRename = AskYesNo(kCustomMessage);
                        replaceHere = !groupRename;
                    }
                    if (replaceHere)
                        ReplaceNameInEntries(doc, oldName, name, false, false);
                }
                if (scope == 1 || scope == 2) {
                    // Entries are found by key, so a rename is a delete followed by an insert. The
                    // key is copied because the old entry, and with it its strings, must not be
                    // used once DeleteEntry has run; the loaded ID is cleared for the same reason.
                    const std::string oldKey = old->Key;
                    doc.NoteEntryDeletedForTeam(old->ID);
                    doc.CurrentEntryID = 0;
                    doc.DeleteEntry(oldKey, doc.fState.StartID, doc.fState.NumberOfEntries);
                    stored = doc.InsertEntry(key, doc.fState.StartID, doc.fState.NumberOfEntries);
                    if (stored) {
                        fillEntryFromForm(doc, *stored, texts);
                        doc.NoteEntryAddedForTeam(stored->ID);
                    }
                    LastError = warning;
                }
            }
        }
    } else {
        LastError = kNothingToSave;
    }

    if (stored && okOrWarning()) {
        // A name holds no blanks nor other characters a name cannot hold: the field shows the
        // name as it was stored, so that it reads as the list does.
        if (form->NameText() != stored->Name)
            form->SetNameText(stored->Name);
        finishStoredEntry(doc, *stored, key);
        if (groupRename) {
            doc.EntryEditPending = false;
            // Runs after finishStoredEntry, when the entry already stands under its new name. The
            // new name is passed first, the other way round from ReplaceNameInEntries.
            DiagramEditHooks.ReplaceTextInEntries(name, oldName);
        }
    }
    // No option of these documents asks to be warned of duplicate target references.
    if (LastError == kDuplicateTarget)
        LastError = 0;
    // Edits that were not stored stay pending, so that closing the document still asks for them.
    if (stored)
        doc.EntryEditPending = false;
    if (LastError != 0)
        ShowLastError();
}

void newEntry(TDictDoc &doc)
{
    DictionaryFormApi *form = doc.FormApi();
    if (!form) {
        formUnavailable();
        return;
    }
    doc.SuppressEditTracking = false;
    // Must come before ClearEntryForm, which drops the pending mark and overwrites the fields, so
    // typed text would be lost.
    doc.SavePendingEntryEdit();
    ClearEntryForm(doc);
    doc.ClearSelectionChain();
    doc.UpdateSelectionFlags();
    if (TDictView *view = doc.DictView())
        view->Draw();
    form->SetDeleteEnabled(false);
    form->FocusNameField();
    if (!doc.IsDataDictionary() && doc.fState.EntryNameDialogOnNew)
        form->DoEntryNameBtnClick();
}

} // namespace

// Returns the asker that was in place, so a caller can put it back later. An empty asker brings
// back the AskScope question, so saveEntry never calls an empty function.
EntryScopeAsker SetEntryScopeAsker(EntryScopeAsker asker)
{
    EntryScopeAsker previous = std::move(scopeAsker());
    scopeAsker() = asker ? std::move(asker) : [](MessageNumber message) { return AskScope(message); };
    return previous;
}

// Discards whatever the form holds, so callers store pending edits first. It turns on
// NewEntryMode, which makes the next save insert an entry; this happens even when the document has
// no form.
void ClearEntryForm(TDictDoc &doc)
{
    doc.EntryEditPending = false;
    // Texts not filled from the template stay empty, and setting them blanks the fields of the
    // entry shown before.
    EntryFormTexts texts;
    if (doc.fState.PasteTemplate && !doc.fState.isProtected) {
        texts.Definition = doc.TextTemplateText(1);
        ExpandTextMacros(texts.Definition);
    }
    doc.NewEntryMode = true;
    doc.CurrentEntryID = 0;
    if (DictionaryFormApi *form = doc.FormApi()) {
        form->SetNameText(std::string());
        form->SetEntryFormTexts(texts);
        form->SetSaveEnabled(false);
    }
}

void ShowSelectedEntry(TDictDoc &doc)
{
    doc.LoadSelectedEntry();
}

// False means that nothing was selected or the user declined. True means that the deletion pass
// ran, even if it stopped early at an entry that could not be deleted.
bool DeleteSelectedEntries(TDictDoc &doc, bool removeMembers)
{
    doc.SavePendingEntryEdit();
    doc.UpdateSelectionFlags();
    if (!doc.HasSelection)
        return false;
    if (doc.fState.ConfirmDeletes && !AskYesNo(doc.SingleSelection ? kDeleteOne : kDeleteMany))
        return false;
    if (doc.SingleSelection) {
        // The members go while their owner still exists, since the owner is what they are looked
        // up by. With several entries selected, only the selected ones are deleted.
        if (TDDEntry *single = doc.EntryAt(doc.SelectedEntryID);
            single && (static_cast<std::uint32_t>(single->Type) & (entrykind::ClassLike | entrykind::TableLike)) != 0)
            doc.DeleteClassMembers(*single);
    }
    // The head of the chain goes first each time, so unlinking it never walks the chain.
    std::int32_t steps = doc.fState.NumberOfEntries + 1;
    // The loop counts on DeleteEntry to move the chain's head on. The step limit, fixed before the
    // count shrinks, ends it even if the head stays put: 3 entries allow at most 4 rounds.
    while (doc.fState.SelectionID > 0 && steps-- > 0) {
        TDDEntry *e = doc.EntryAt(doc.fState.SelectionID);
        if (!e)
            break;
        // Copied because the entry is gone after DeleteEntry, while its name is still needed to
        // take it out of its class.
        const std::string key = e->Key;
        const std::string name = e->Name;
        doc.NoteEntryDeletedForTeam(e->ID);
        if (!doc.DeleteEntry(key, doc.fState.StartID, doc.fState.NumberOfEntries))
            break;
        if (removeMembers)
            doc.RemoveMemberFromClass(name);
    }
    doc.ClearSelectionChain();
    ClearEntryForm(doc);
    DictionaryFormApi *form = doc.FormApi();
    if (form)
        form->FocusNameField();
    doc.CurrentEntryID = 0;
    if (TDictView *view = doc.DictView()) {
        view->UpdateScrollRange();
        view->Draw();
    }
    if (form)
        form->SetDeleteEnabled(false);
    doc.BumpChangeCount();
    doc.UpdateCodeWindows(true);
    return true;
}

// Decides whether a Definition is searched only before its hash mark in ReplaceNameInEntries.
// Besides the class-like kinds, bits 23 and 24 qualify: a type of 0x800000 is enough by itself.
bool IsAdaMemberEntry(const TDictDoc &doc, const TDDEntry &entry)
{
    const auto type = static_cast<std::uint32_t>(entry.Type);
    return CurrentLanguage == kAdaLanguage && doc.IsDataDictionary()
           && ((type & entrykind::ClassLike) != 0 || (type & ((1u << 23) | (1u << 24))) != 0);
}

// Each entry is first searched without being changed, and only a match leads to the real
// replacement. Entries without the name thus keep their ChangeCount and are not reported to the
// team.
void ReplaceNameInEntries(TDictDoc &doc, const std::string &oldName, const std::string &newName, bool wholeWord,
                          bool everywhere)
{
    // Is 0 while no entry has the new name; IDs start at 1 in the loop, so the physical name step
    // is then passed over.
    const std::int32_t newID = doc.FindEntryID(newName);
    const bool exact = doc.fState.CaseSensitive;
    bool anyChanged = false;
    auto *data = dynamic_cast<TDataDoc *>(&doc);
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        TDDEntry *e = doc.EntryAt(id);
        if (!e)
            continue;
        const bool codeSections = IsAdaMemberEntry(doc, *e);
        auto replaces = [&](CompactText &text, bool beforeHashOnly, bool testOnly) {
            return !text.empty() && text.edit([&](std::string &bytes) {
                return ReplaceWordInTextBlock(bytes, oldName, newName, beforeHashOnly, testOnly, exact, everywhere,
                                              !wholeWord);
            });
        };
        // One match is enough to go on, so Definition is not searched when Composition has
        // matched; the replacement below handles both. Composition is left out for requirement
        // documents, where it holds reference bytes and not text.
        bool changed = (doc.IsDataDictionary() && replaces(e->Composition, false, true))
                       || replaces(e->Definition, codeSections, true);
        // Unlike the searches above, this call makes its change at once. It runs only when neither
        // text held the old name, and its result makes the entry count as changed.
        if (!changed && data && id == newID && oldName != newName)
            changed = UpdatePhysicalName(*data, e->Name, false, false);
        if (!changed)
            continue;
        doc.NoteEntryChangedForTeam(id);
        if (doc.IsDataDictionary() && replaces(e->Composition, false, false))
            e->DropCompositionNames();
        replaces(e->Definition, codeSections, false);
        ++e->ChangeCount;
        anyChanged = true;
    }
    if (anyChanged)
        doc.BumpChangeCount();
}

void GotoOrCreateEntry(TDictDoc &doc, const std::string &name, bool fromInheritanceWindow)
{
    LastError = 0;
    TDictDoc *target = &doc;
    // The key is built with the case setting of the document being searched, because the search
    // may move from the given document to the current dictionary.
    auto lookUp = [&name](TDictDoc &in) {
        std::int32_t position = 0;
        return in.SearchEntryTree(MakeEntryKey(name, in.fState.CaseSensitive), in.fState.StartID, true, true,
                                  in.fState.CaseSensitive, position);
    };
    std::int32_t id = lookUp(doc);
    TDataDoc *current = CurrentDictionary();
    // A requirement document may fall back on the current dictionary only if that dictionary lists
    // the document's file as MRQT or TRQT. Otherwise, or with no current dictionary, the search
    // ends with kDefineFailed and no entry is offered for creation.
    if (id == 0 && !doc.IsDataDictionary()) {
        bool listed = false;
        if (current) {
            const platform::FilePath own = DocumentFileName(doc.fFilename);
            for (const DocumentReference &ref : current->fDocumentReferences)
                listed = listed
                         || (RecordedNameIsFile(ref.FileName, own)
                             && (ref.FileType == "MRQT" || ref.FileType == "TRQT"));
        }
        if (listed) {
            target = current;
            id = lookUp(*current);
        } else {
            LastError = kDefineFailed;
        }
    }
    if (id == 0 && LastError == 0) {
        if (current) {
            CustomMessage = messageText(kCreateEntry) + name;
            if (AskOkCancel(kCustomMessage)) {
                // The entry is created in the current dictionary, even when the search began in
                // another document, so the target moves with it. The second search decides whether
                // there is an entry to show.
                CreateUndefinedEntries(*current, {name}, 0);
                target = current;
                id = lookUp(*current);
            }
        } else {
            LastError = kNameNotFound;
            ShowLastInfo();
        }
    }
    if (id != 0) {
        if (TDictView *view = target->DictView())
            view->ScrollToEntry(id);
        target->ClearSelectionChain();
        target->AddToSelection(id);
        target->UpdateSelectionFlags();
        // Loads what is selected, so the selection has to be set before it.
        ShowSelectedEntry(*target);
        DictionaryFormApi *form = target->FormApi();
        if (form)
            form->SetDeleteEnabled(true);
        if (TDictView *view = target->DictView())
            view->Draw();
        // The window comes forward only if the entry was really loaded, and only when the user
        // would otherwise be left looking at another window.
        if (form && (fromInheritanceWindow || target != &doc) && target->CurrentEntryID == id)
            form->BringToFront();
    }
    if (LastError != 0)
        ShowLastError();
}

// Appends to the name, so callers pass an empty one and use it only on true; on false it may hold
// the part read so far. Skipped characters vanish even inside the text: "*My Item" gives "MyItem".
// An empty selection returns true with nothing added.
bool GetSelectedName(const std::string &selectedText, std::string &name)
{
    // The zero character is added as a string of length one, because a literal beginning with it
    // would be taken as empty.
    static const std::string skipped = std::string(1, '\0') + "\n\r !&*+@^";
    for (const char c : selectedText) {
        if (skipped.find(c) != std::string::npos)
            continue;
        if (!IsNameChar(static_cast<unsigned char>(c)))
            return false;
        // Characters past the 201st are dropped but still checked, so a bad one late in a long
        // selection makes the result false.
        if (name.size() < 201)
            name += c;
    }
    return true;
}

void DoEntryCommand(TDictDoc &doc, CommandNumber command)
{
    // Cleared so that, after the command, LastError speaks of this command alone. Loading is still
    // allowed in a protected document, since it is not among the refused commands below.
    LastError = 0;
    // A protected dictionary (one opened read-only among them) takes no new, changed or deleted
    // entry: the form's buttons say so at once, as a drag in a protected diagram does, instead
    // of taking a change that could only be lost. The refusal stays in LastError for the caller.
    if (doc.fState.isProtected
        && (command == kEntryNewCommand || command == kEntrySaveCommand || command == kEntryDeleteCommand)) {
        LastError = kReadOnlyEntryForm;
        ShowLastError();
        refreshToolButtons();
        return;
    }
    switch (command) {
    case kEntryNewCommand:
        newEntry(doc);
        break;
    case kEntryLoadCommand:
        ShowSelectedEntry(doc);
        break;
    case kEntrySaveCommand:
        saveEntry(doc);
        break;
    case kEntryDeleteCommand:
        DeleteSelectedEntries(doc, true);
        break;
    default:
        break;
    }
    refreshToolButtons();
}
