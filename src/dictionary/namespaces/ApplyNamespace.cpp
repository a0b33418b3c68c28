/*
 * Moves dictionary entries into, between or out of namespaces, and carries the new names into
 * entry texts and diagrams. The command gets a namespace from a dialog hook, then
 * ApplyNamespaceToSelection collects names, checks for conflicts, updates open diagrams and
 * renames entries, in that order, because the diagram step looks entries up by their old names.
 * EntryGroupRenamer does the renaming in two phases: Rename handles one name and its members and
 * records old key to new name, and Finish later rewrites the texts from that record. The entries'
 * Referenced flags are shared state and must be cleared before a pass. A separate command edits
 * which namespaces are visible.
 */
#include "dictionary/namespaces/ApplyNamespace.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/text/CharClasses.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "shapes/base/TDgmShape.h"

#include <QApplication>

#include <unordered_set>

namespace {

constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kBlankReplacement = 453;
constexpr MessageNumber kEntryNotFound = 2606;
constexpr MessageNumber kDuplicateTarget = 2807;

// Shows a numbered message with a name appended. The combined text has to be in CustomMessage
// before ShowLastError runs, and LastError goes back to 0 so that later checks of it do not see
// this message as a failure.
void showCustom(MessageNumber number, const std::string &tail)
{
    std::string text;
    GetMessageText(number, text);
    CustomMessage = text + tail;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void showInfo(MessageNumber number)
{
    LastError = number;
    ShowLastInfo();
    LastError = 0;
}

// These characters join an owner's name to its member's. The same test decides which keys belong
// to an entry and where a word in a text may be split.
bool isQualifier(char c)
{
    return c == '$' || c == '\'' || c == '-' || c == '.';
}

// Names are cut before keys are made from them, so an overlong name is compared and stored in the
// same shortened form.
std::string cutName(const std::string &name)
{
    return name.substr(0, std::min(name.size(), kKeyStringLength));
}

// In a document that ignores case the two names are compared as folded keys, so "sales" and
// "SALES" count as one namespace there and as two in a case-sensitive one.
bool sameNamespace(const TDictDoc &document, const std::string &a, const std::string &b)
{
    if (document.fState.CaseSensitive)
        return a == b;
    return MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

void noteTeam(TDictDoc &document, DictionaryTeamApi::ChangeCode code, std::int32_t id)
{
    if (document.TeamApi())
        document.TeamApi()->AddChangeRec(code, id);
}

} // namespace

// An existing prefix is dropped before the new one goes on, so prefixes replace each other instead
// of piling up: "Old:Order" under "Sales" gives "Sales:Order", and under kNoNamespaceName gives
// "Order". The cut comes last and therefore shortens the end of the name, not the namespace.
std::string NamespacedName(const std::string &oldName, const std::string &nameSpace)
{
    const std::string bare = StripNamespacePrefix(oldName);
    return cutName(nameSpace == kNoNamespaceName ? bare : nameSpace + ":" + bare);
}

// Renaming ------------------------------------------------------------------------------------------

EntryGroupRenamer::EntryGroupRenamer(TDictDoc &document) : fDocument(document)
{
    // IDs start at 1 and may have gaps, for which EntryAt gives null. The map is ordered because
    // Rename relies on an entry and its members lying in one stretch of keys. It is a snapshot, so
    // entries added or deleted by other means while the renamer lives are not seen.
    for (std::int32_t id = 1; id <= document.MaxID(); ++id)
        if (const TDDEntry *entry = document.EntryAt(id))
            fKeys.emplace(entry->Key, id);
    document.ClearSelection();
}

// Collects the entry and its members from the key index, then gives each a new name by inserting a
// new entry, copying the content and deleting the old one, so a renamed entry normally gets a new
// ID. The result tells whether anything matched, not whether a rename succeeded: refused and
// clashing names still return true.
bool EntryGroupRenamer::Rename(const std::string &newNameIn, const std::string &oldNameIn)
{
    const std::string newName = cutName(newNameIn);
    const std::string oldName = cutName(oldNameIn);
    const bool caseSensitive = fDocument.fState.CaseSensitive;
    const std::string matchKey = MakeEntryKey(oldName, caseSensitive);

    // The matches first: the renames below change the index.
    std::vector<std::int32_t> matches;
    // Keys that begin with matchKey are neighbours in the sorted map, so the scan starts at the
    // first possible one and ends at the first key without that beginning.
    for (auto it = fKeys.lower_bound(matchKey); it != fKeys.end(); ++it) {
        const std::string &key = it->first;
        if (key.compare(0, matchKey.size(), matchKey) != 0)
            break;
        // A longer key counts only if a qualifier follows the owner's name: for ORDER, the key
        // ORDER'ID belongs and ORDERS does not. Skipping instead of stopping matters, since a key
        // such as ORDER+X sorts between ORDER'X and ORDER-X.
        if (key.size() != matchKey.size() && !isQualifier(key[matchKey.size()]))
            continue;
        const TDDEntry *entry = fDocument.EntryAt(it->second);
        // A set Referenced flag means the entry already took its new name in this pass. Without
        // the test a later Rename could move it a second time.
        if (entry && !entry->Referenced)
            matches.push_back(it->second);
    }

    for (const std::int32_t id : matches) {
        TDDEntry *old = fDocument.EntryAt(id);
        if (!old)
            continue;
        if (newName.empty()) {
            showInfo(kBlankReplacement);
            continue;
        }
        // The tail is what follows the owner's name, in its original spelling. Renaming Order to
        // Sales:Order turns Order'Id into Sales:Order plus 'Id; for the owner itself the tail is
        // empty.
        const std::string tail = old->Name.size() > oldName.size() ? old->Name.substr(oldName.size()) : std::string();
        const std::string entryName = cutName(newName + tail);
        const std::string newKey = MakeEntryKey(entryName, caseSensitive);
        const auto taken = fKeys.find(newKey);
        if (taken == fKeys.end()) {
            // The key is copied because the old entry is deleted further down, while its key is
            // still needed to erase the index record.
            const std::string oldKey = old->Key;
            TDDEntry *made = fDocument.InsertEntry(newKey, fDocument.fState.StartID, fDocument.fState.NumberOfEntries);
            // The entry is looked up again by ID, as the pointer taken before the insertion is not
            // relied on after the table has grown.
            old = fDocument.EntryAt(id);
            if (!made || !old) {
                // No ID to be had: the message was shown; the entry keeps its name.
                LastError = 0;
                continue;
            }
            made->Name = entryName;
            CopyEntryContent(*old, *made);
            made->Type = old->Type;
            // Marks the new entry as done, so that later calls of Rename in the same pass leave it
            // alone.
            made->Referenced = true;
            ++made->ChangeCount;
            const std::int32_t madeID = made->ID;
            fDocument.UpdateEntryVisibility(madeID);
            noteTeam(fDocument, DictionaryTeamApi::kAdded, madeID);
            // Finish works from this record. The key is the old one, since the texts still contain
            // the old name, and the value keeps the new name's letter case.
            fRenamed[oldKey] = entryName;
            noteTeam(fDocument, DictionaryTeamApi::kDeleted, id);
            fDocument.DeleteEntry(oldKey, fDocument.fState.StartID, fDocument.fState.NumberOfEntries);
            // The index follows the table at once, so the next name in the pass sees the freed key
            // and finds the new one taken.
            fKeys.erase(oldKey);
            fKeys.emplace(newKey, madeID);
        } else if (taken->second == id) {
            // The same entry, its name differing in letter case only.
            noteTeam(fDocument, DictionaryTeamApi::kChanged, id);
            // Nothing is inserted or deleted here: the key is the same, so the entry keeps its ID
            // and its place in the index, and only the spelling changes.
            fRenamed[old->Key] = entryName;
            old->Name = entryName;
            old->Referenced = true;
        } else {
            // Another entry owns the new key. This entry keeps its old name, and the loop goes on
            // with the remaining members.
            showCustom(kDuplicateEntryName, " " + entryName);
        }
    }
    return !matches.empty();
}

// Whole names of a text, and the owner part of member names, take their new names.
void EntryGroupRenamer::replaceNamesIn(std::string &text, bool &changed) const
{
    // Walks the text word by word and copies it to a new string only when something is replaced.
    // Replaced words are not scanned again, so a new name that equals another old name is not
    // changed twice. The flag is set but never cleared, which lets a caller use one flag for
    // several texts.
    const bool caseSensitive = fDocument.fState.CaseSensitive;
    std::string out;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (!IsNameChar(static_cast<unsigned char>(text[position]))) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < text.size() && IsNameChar(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string word = text.substr(position, end - position);
        std::string replacement;
        bool replace = false;
        // The whole word is tried first, so a member that was itself renamed gets its own recorded
        // name before its owner's name is considered.
        const auto whole = fRenamed.find(MakeEntryKey(word, caseSensitive));
        if (whole != fRenamed.end()) {
            replacement = whole->second;
            replace = true;
        } else {
            // A member of a renamed owner, or a name followed by a full stop.
            for (std::size_t q = 1; q < word.size() && !replace; ++q) {
                if (!isQualifier(word[q]))
                    continue;
                // Owners are tried from the shortest part upwards: for A.B.C first A, then A.B.
                // The first renamed one wins and the rest of the word is kept as written.
                const auto owner = fRenamed.find(MakeEntryKey(word.substr(0, q), caseSensitive));
                if (owner != fRenamed.end()) {
                    replacement = owner->second + word.substr(q);
                    replace = true;
                }
            }
        }
        if (replace && replacement != word) {
            // Copies the untouched stretch since the last replacement. Both offsets refer to the
            // original text, so a change of length in the output does not disturb them.
            out.append(text, copied, position - copied);
            out += replacement;
            copied = end;
            changed = true;
        }
        position = end;
    }
    // A replacement leaves copied at the end of a word, which is at least 1, so 0 means that
    // nothing was replaced and the text can stay as it is.
    if (copied == 0)
        return;
    out.append(text, copied, std::string::npos);
    text = std::move(out);
}

// Makes one sweep over the entries for all recorded renames, so it belongs after the last Rename
// of a pass. Until it runs, the texts still hold the old names. The record is emptied at the end,
// so a second call does nothing and RenamedCount is 0 afterwards.
void EntryGroupRenamer::Finish()
{
    if (fRenamed.empty())
        return;
    bool any = false;
    const bool dictionary = fDocument.IsDataDictionary();
    for (std::int32_t id = 1; id <= fDocument.MaxID(); ++id) {
        TDDEntry *entry = fDocument.EntryAt(id);
        if (!entry)
            continue;
        bool changed = false;
        if (dictionary) {
            // Composition has its own flag because the names derived from it must be dropped when
            // it changes, but not when only the Definition does.
            bool compositionChanged = false;
            entry->Composition.edit([&](std::string &text) { replaceNamesIn(text, compositionChanged); });
            if (compositionChanged)
                entry->DropCompositionNames();
            changed = compositionChanged;
        }
        entry->Definition.edit([&](std::string &text) { replaceNamesIn(text, changed); });
        // An entry with both texts changed still counts one change and sends one team record.
        if (changed) {
            noteTeam(fDocument, DictionaryTeamApi::kChanged, id);
            ++entry->ChangeCount;
            any = true;
        }
    }
    if (any)
        fDocument.BumpChangeCount();
    fRenamed.clear();
}

void RenameEntryGroup(TDictDoc &document, const std::string &newName, const std::string &oldName)
{
    EntryGroupRenamer renamer(document);
    const bool matched = renamer.Rename(newName, oldName);
    // The texts are updated before any message appears. The not-found message depends on matches
    // alone, so a refused or clashing rename does not bring up a second, misleading message.
    renamer.Finish();
    if (!matched)
        showInfo(kEntryNotFound);
}

// Diagrams ------------------------------------------------------------------------------------------

bool ApplyNamespaceToDocument(TDictDoc &dictionary, TMultiDoc &diagram, const std::string &oldName,
                              const std::string &nameSpace)
{
    const std::string key = MakeEntryKey(oldName, dictionary.fState.CaseSensitive);
    const std::string newName = NamespacedName(oldName, nameSpace);
    bool changed = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(diagram, walk, shape)) {
        const std::string name = shape->EntryName();
        // The cheap exact comparison comes first; a folded key is built only for shapes that fail
        // it. Shapes without a name are passed over.
        if (name.empty() || (name != key && MakeEntryKey(name, false) != key))
            continue;
        shape->SetEntryName(newName);
        shape->fSequenceNumber = -1;
        changed = true;
    }
    // The hook call stands before "|| changed" on purpose: the other way round, a renamed shape
    // would short-circuit the expression and the state-table cells would keep the old name.
    if (diagram.itsFileType == "MSTD" && DictionaryNamespaceHooks.RenameStateTableCells.Available())
        changed = DictionaryNamespaceHooks.RenameStateTableCells(diagram, key, newName) || changed;
    if (changed)
        diagram.BumpChangeCount();
    return changed;
}

namespace {

bool referencesDocument(const TDictDoc &dictionary, const TDocument &document)
{
    std::int32_t number = 0;
    std::string name = RecordedDocumentName(document.fFilename);
    std::string type;
    if (name.empty())
        return false;
    // The number stays 0 unless the lookup fills it in, and so serves as the found mark.
    dictionary.FindDocumentReference(number, name, type);
    return number != 0;
}

} // namespace

void ApplyNamespaceToOpenDocuments(TDictDoc &dictionary, const std::string &oldName, const std::string &nameSpace)
{
    if (!App)
        return;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    // The diagrams are gathered first and changed after the walk over the application's documents
    // has ended, so editing does not take place in the middle of that walk.
    std::vector<TMultiDoc *> diagrams;
    while (App->ForAllDocumentsDo(cursor, document))
        if (TMultiDoc *diagram = AsMultiDoc(document); diagram && referencesDocument(dictionary, *diagram))
            diagrams.push_back(diagram);
    for (TMultiDoc *diagram : diagrams)
        ApplyNamespaceToDocument(dictionary, *diagram, oldName, nameSpace);
}

void ApplyNamespaceToDiagrams(TDictDoc &dictionary, const std::vector<std::string> &names, const std::string &nameSpace)
{
    std::vector<std::string> all = names;
    // The loop runs over the original names, not over the growing list, because appending to a
    // vector while iterating over it would invalidate the iterators.
    for (const std::string &name : names) {
        const TDDEntry *entry = dictionary.EntryAt(dictionary.FindEntryID(name));
        if (!entry || !IsClassLikeEntry(static_cast<std::uint32_t>(entry->Type)))
            continue;
        // Members are listed by their own names; their shapes carry the owner's name in front.
        const auto full = [&](const std::string &member, const char *qualifier) {
            // Builds the name a shape carries. For the owner Order and the qualifier ', the member
            // Id and the member 'Id both give Order'Id, while a member with a qualifier further
            // inside, such as Customer'Id, is taken as already complete.
            if (FirstQualifier(member) == 0)
                return entry->Name + member;
            return FirstQualifier(member) == std::string::npos ? entry->Name + qualifier + member : member;
        };
        for (const std::string &member : ParseAttributeNames(entry->Composition, false, true))
            all.push_back(full(member, "'"));
        for (const std::string &member : ParseOperationNames(entry->Definition, true))
            all.push_back(full(member, "."));
    }
    for (const std::string &name : all)
        ApplyNamespaceToOpenDocuments(dictionary, name, nameSpace);
}

// The pass --------------------------------------------------------------------------------------------

ApplyNamespaceOutcome ApplyNamespaceToSelection(TDictDoc &document, const std::string &nameSpace, bool diagrams,
                                                const ApplyNamespaceProgress &progress)
{
    // Both callbacks are optional. Calling an empty std::function throws, so they are tested
    // before each use.
    const auto say = [&](const std::string &message) {
        if (progress.Show)
            progress.Show(message);
    };
    const auto cancelled = [&] { return progress.Cancelled && progress.Cancelled(); };
    const bool caseSensitive = document.fState.CaseSensitive;
    const bool noNamespace = nameSpace == kNoNamespaceName;

    say("...Analyzing selected entries.");
    std::vector<std::string> names;
    std::unordered_set<std::string> listed;
    // A name already in the namespace stays as it is: renaming it would find itself taken.
    const auto wanted = [&](const std::string &name) {
        const std::string prefix = NamespacePrefix(name);
        // With Sales as the target, Order and Old:Order are wanted and Sales:Order is not. When
        // prefixes are to be removed, only names that have one are wanted.
        if (prefix.empty())
            return !noNamespace;
        return noNamespace || !sameNamespace(document, prefix, nameSpace);
    };
    const auto add = [&](const std::string &name) {
        // The set holds keys rather than names, so in a document that ignores case two spellings
        // of one name are listed once, in the spelling met first.
        if (!name.empty() && wanted(name) && listed.insert(MakeEntryKey(name, caseSensitive)).second)
            names.push_back(name);
    };
    // The chain has to be read before the renamer is built, since its constructor clears the
    // selection.
    std::int32_t link = document.fState.SelectionID;
    // A chain never holds more entries than the table: a damaged one cannot loop.
    for (std::int32_t steps = 0; link > 0 && steps <= document.MaxID(); ++steps) {
        const TDDEntry *entry = document.EntryAt(link);
        if (!entry)
            break;
        // A selected entry that is already in the namespace is skipped together with the names its
        // Composition uses.
        if (wanted(entry->Name)) {
            add(entry->Name);
            if (document.IsDataDictionary() && !IsClassLikeEntry(static_cast<std::uint32_t>(entry->Type)))
                for (const std::string &used : ParseAttributeNames(entry->Composition, false, true))
                    add(used);
        }
        link = entry->SelectionID;
    }
    if (cancelled())
        return ApplyNamespaceOutcome::Cancelled;

    say("...Checking for conflicting entry names.");
    // All listed targets are checked before anything is changed, so a conflict or a cancel up to
    // this point leaves entries and diagrams as they were. Members are not checked unless they are
    // listed themselves; Rename reports their clashes one by one.
    for (const std::string &name : names) {
        const std::string target = NamespacedName(name, nameSpace);
        if (document.FindEntryID(target) != 0) {
            say("...Applying namespace to associate diagram object names.");
            showCustom(kDuplicateTarget, target);
            return ApplyNamespaceOutcome::Conflict;
        }
    }
    if (cancelled())
        return ApplyNamespaceOutcome::Cancelled;

    say("...Applying namespace to associate diagram object names.");
    if (diagrams && document.IsDataDictionary())
        ApplyNamespaceToDiagrams(document, names, nameSpace);
    if (DiagramEditHooks.SaveLoadedEntryEdits.Available())
        DiagramEditHooks.SaveLoadedEntryEdits();

    // Referenced is the renamer's done-mark, and one left set from earlier use would make Rename
    // pass over that entry.
    for (std::int32_t id = 1; id <= document.MaxID(); ++id)
        if (TDDEntry *entry = document.EntryAt(id))
            entry->Referenced = false;
    EntryGroupRenamer renamer(document);
    bool stopped = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        say("...Renaming entry " + std::to_string(i + 1) + " of " + std::to_string(names.size()));
        if (cancelled()) {
            stopped = true;
            // Leaves the loop instead of the function, so Finish still brings the texts into line
            // with the entries renamed so far.
            break;
        }
        // A listed name may have no entry, as when it comes from a Composition, or may be gone
        // already: if Order and Order'Id are both listed, renaming Order has moved Order'Id too.
        if (document.FindEntryID(names[i]) != 0)
            renamer.Rename(NamespacedName(names[i], nameSpace), names[i]);
    }
    renamer.Finish();
    say("...Finishing up.");

    document.BumpChangeCount();
    document.ClearSelection();
    // Renamed entries were deleted and inserted anew, so an ID or form contents kept from before
    // could belong to an entry that no longer exists.
    document.CurrentEntryID = 0;
    if (DictionaryWindowApi *window = document.WindowApi())
        window->EmptyEntryForm();
    if (auto *data = dynamic_cast<TDataDoc *>(&document))
        UpdateCodeWindows(*data, true);
    return stopped ? ApplyNamespaceOutcome::Cancelled : ApplyNamespaceOutcome::Applied;
}

bool ApplyNamespaceAvailable()
{
    return DictionaryNamespaceHooks.AskApplyNamespace.Available();
}

void ApplyNamespace(TDictDoc &document)
{
    if (!ApplyNamespaceAvailable()) {
        ReportNotAvailable("Apply Namespace");
        return;
    }
    std::string nameSpace;
    bool diagrams = true;
    if (!DictionaryNamespaceHooks.AskApplyNamespace(document, document.IsDataDictionary(), nameSpace, diagrams))
        return;
    if (nameSpace.empty())
        return;
    if (!document.IsDataDictionary())
        diagrams = false;
    TProgressDlg *window = ShowPleaseWait();
    window->setWindowTitle(QStringLiteral("Applying Namespace"));
    window->SetCancellable(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Counts messages across calls of Show. Events are processed at message 1, 101, 201 and so on,
    // which is also when a click on Cancel can come through.
    std::size_t shown = 0;
    ApplyNamespaceProgress progress;
    // The global pointer is tested on each call instead of capturing the window, so a message is
    // dropped when there is no progress window.
    progress.Show = [&](const std::string &message) {
        if (!ProgressDlg)
            return;
        ProgressDlg->SetMessage(QString::fromLatin1(message.data(), static_cast<int>(message.size())));
        // Repainting every message would cost more than the renaming.
        if (++shown % 100 == 1)
            QApplication::processEvents();
    };
    progress.Cancelled = [] { return ProgressDlg && ProgressDlg->Cancelled(); };
    ApplyNamespaceToSelection(document, nameSpace, diagrams, progress);
    // Qt keeps override cursors on a stack, so each one set needs one restore. An early return
    // added before this point would leave the wait cursor showing and the window open.
    QApplication::restoreOverrideCursor();
    ClosePleaseWait();
}

// Visibility ------------------------------------------------------------------------------------------

bool NamespaceVisibilityAvailable()
{
    return DictionaryNamespaceHooks.AskVisibleNamespaces.Available();
}

void ShowNamespaceVisibility(TDictDoc &document)
{
    if (!NamespaceVisibilityAvailable()) {
        ReportNotAvailable("Namespace Visibility");
        return;
    }
    TDataDoc *current = CurrentDictionary();
    if (!current)
        return;
    const bool team = current->IsTeamDocument();
    // For a team dictionary the common data is read before the flags are copied for the dialog; if
    // that fails, nothing is shown or changed.
    if (team && DictionaryNamespaceHooks.TeamReadCommon.Available()
        && !DictionaryNamespaceHooks.TeamReadCommon(*current))
        return;
    // The flags are stored in the current dictionary in either case. This decides which of the two
    // sets is edited: VisibleEntries for the dictionary itself, VisibleRqts for another document.
    const bool own = &document == static_cast<TDictDoc *>(current);
    const std::int32_t last = current->NumberOfCodeFolders();
    std::vector<std::string> names;
    std::vector<bool> checks;
    // The upper bound is included: with NumberOfCodeFolders at 3, records 0 to 3 are offered, so
    // fNamespaces must hold one record more than that number.
    for (std::int32_t i = 0; i <= last; ++i) {
        const NamespaceRec &record = current->fNamespaces[static_cast<std::size_t>(i)];
        names.push_back(record.Name);
        checks.push_back(own ? record.VisibleEntries : record.VisibleRqts);
    }
    if (DictionaryNamespaceHooks.AskVisibleNamespaces(document, names, checks)) {
        // The dialog hook can change the size of checks, so the copy back stops at whichever ends
        // first.
        for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < checks.size(); ++i) {
            NamespaceRec &record = current->fNamespaces[static_cast<std::size_t>(i)];
            (own ? record.VisibleEntries : record.VisibleRqts) = checks[static_cast<std::size_t>(i)];
        }
        document.RefreshNamespaceVisibility();
        if (!team)
            current->BumpChangeCount();
    }
    // From here on the steps run whether or not the dialog was accepted, including the team write.
    document.ClearSelection();
    if (team && DictionaryNamespaceHooks.TeamWriteCommon.Available())
        DictionaryNamespaceHooks.TeamWriteCommon(*current, false);
}
