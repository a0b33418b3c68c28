/*
 * Finds the target references in requirement documents that point at a renamed or deleted item,
 * then rewrites or drops them once a chooser has approved the entries. UpdateAffectedRqtReferences
 * collects the open requirement documents and hands each to UpdateAffectedRqtReferencesIn, which
 * first scans without changing anything, then asks, and only then edits. An entry keeps one target
 * list as raw bytes in Composition and another as a block in References, so the first is converted
 * to a block and back around each use. The same match test serves the scan, the renaming and the
 * removal, so what is offered is also what gets changed.
 */
#include "dictionary/links/AffectedRqtReferences.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/dialogs/TAffectRqtReferencesDlg.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/DialogForm.h"

#include <memory>
#include <string_view>

namespace {

// In mode 1 the reference's Name is ignored, so a changed diagram also catches the references to
// objects inside it. In any other mode both the diagram and the object name must agree, because
// two diagrams may hold objects of the same name.
bool matches(const entryrefs::TargetRef &ref, std::int16_t docRef, const std::string &oldName,
             const std::string &diagramName, std::int16_t mode)
{
    if (ref.DocRefID != docRef)
        return false;
    if (mode == 1)
        return ref.TargetStr == oldName;
    return ref.TargetStr == diagramName && ref.Name == oldName;
}

// Copies the bytes into a block of their own; empty input gives a null block, which the list
// functions here treat as no references.
TypedBlock blockOf(std::string_view bytes)
{
    TypedBlock block;
    if (!bytes.empty() && AllocBlock(block, static_cast<std::int64_t>(bytes.size())))
        block.writeBytes(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

std::string bytesOf(const TypedBlock &block)
{
    if (block.isNull())
        return {};
    // The length follows from the list's own count but is capped at the allocation: a count that
    // calls for 900 bytes in a 600-byte block copies 600, so the read stays inside the block.
    const std::int64_t size = std::min(entryrefs::ListBytes(entryrefs::Count(block, false), false),
                                       block.allocatedSize());
    return std::string(reinterpret_cast<const char *>(block.data()), static_cast<std::size_t>(size));
}

} // namespace

// Without a new name this is a pure query and the list stays as it was. With one, the loop runs on
// past the first hit so that each matching reference is rewritten in place; the list's length does
// not change.
bool HasAffectedRqtReference(TypedBlock *list, std::int16_t docRef, const std::optional<std::string> &newName,
                             const std::string &oldName, const std::string &diagramName, std::int16_t mode)
{
    if (!list || list->isNull())
        return false;
    bool any = false;
    const std::int64_t count = entryrefs::Count(*list, false);
    // List positions count from 1, so the last one is count itself.
    for (std::int64_t i = 1; i <= count; ++i) {
        entryrefs::TargetRef ref = entryrefs::GetTargetRef(*list, i);
        if (!matches(ref, docRef, oldName, diagramName, mode))
            continue;
        any = true;
        if (newName) {
            // The changed item's name sits in TargetStr for a diagram and in Name for an object.
            // Each is cut to its own limit: a 230-byte diagram name is stored as its first 220
            // bytes.
            if (mode == 1)
                ref.TargetStr = newName->substr(0, 220);
            else
                ref.Name = newName->substr(0, 201);
            entryrefs::SetTargetRef(*list, i, ref);
        }
    }
    return any;
}

void RemoveAffectedRqtReferences(TypedBlock &list, std::int16_t docRef, const std::string &oldName,
                                 const std::string &diagramName, std::int16_t mode)
{
    if (list.isNull())
        return;
    const std::int64_t count = entryrefs::Count(list, false);
    std::vector<entryrefs::TargetRef> kept;
    for (std::int64_t i = 1; i <= count; ++i) {
        entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        if (!matches(ref, docRef, oldName, diagramName, mode))
            kept.push_back(std::move(ref));
    }
    // Nothing matched, so the original block stays as it is and no new one is built.
    if (static_cast<std::int64_t>(kept.size()) == count)
        return;
    if (kept.empty()) {
        list.reset();
        return;
    }
    // The list is rebuilt at its new size from the kept references; the + 1 turns the vector's
    // index into a list position.
    TypedBlock fresh = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), false);
    for (std::size_t i = 0; i < kept.size(); ++i)
        entryrefs::SetTargetRef(fresh, static_cast<std::int64_t>(i + 1), kept[i]);
    list = std::move(fresh);
}

bool UpdateAffectedRqtReferencesIn(TDictDoc &requirements, const AffectedRqtChange &change,
                                   const AffectedRqtChooser &choose)
{
    // An empty old name would match references whose compared field is empty, so it is refused
    // here.
    if (change.oldName.empty())
        return false;
    std::int32_t number = 0;
    // Copies, because the lookup takes its arguments by reference and the change is const.
    std::string name = change.fileName;
    std::string type = change.fileType;
    requirements.FindDocumentReference(number, name, type);
    // References carry the document's number, not its name. Zero means this requirement document
    // has no number for the changed file, so none of its entries can match.
    if (number == 0)
        return false;
    const auto docRef = static_cast<std::int16_t>(number);

    // Names are gathered rather than entry pointers, and the walk is finished before the chooser
    // runs or an entry is edited.
    std::vector<std::string> entries;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (requirements.BinaryEach(walk, requirements.fState.StartID, entry)) {
        TypedBlock parents = blockOf(entry->Composition);
        if (HasAffectedRqtReference(&parents, docRef, std::nullopt, change.oldName, change.diagramTitle, change.mode)
            || HasAffectedRqtReference(&entry->References, docRef, std::nullopt, change.oldName, change.diagramTitle,
                                       change.mode))
            entries.push_back(entry->Name);
    }
    if (entries.empty())
        return false;
    // True even when the user declines, since the result tells whether something was offered, not
    // whether it was changed. On acceptance the chooser has replaced entries with the checked
    // names.
    if (!choose(DocumentFileName(requirements.fFilename).inMessage(), entries, change))
        return true;
    // The window's unsaved edits go in first: its fields still show the references as they were,
    // and saving them later would put the old references back.
    requirements.SavePendingEntryEdit();
    bool loadedChanged = false;
    for (const std::string &entryName : entries) {
        // Looked up afresh by name, after the dialog and the saving of pending edits; an entry
        // that can no longer be found is skipped.
        TDDEntry *target = requirements.EntryAt(requirements.FindEntryID(entryName));
        if (!target)
            continue;
        TypedBlock parents = blockOf(target->Composition);
        if (change.newName) {
            // Two separate calls, not joined with || as in the scan: short-circuiting would leave
            // the second list with the old name whenever the first one matched.
            HasAffectedRqtReference(&parents, docRef, change.newName, change.oldName, change.diagramTitle, change.mode);
            HasAffectedRqtReference(&target->References, docRef, change.newName, change.oldName, change.diagramTitle,
                                    change.mode);
        } else {
            RemoveAffectedRqtReferences(parents, docRef, change.oldName, change.diagramTitle, change.mode);
            RemoveAffectedRqtReferences(target->References, docRef, change.oldName, change.diagramTitle, change.mode);
        }
        // The parents block is only a copy, so it has to be written back, while References was
        // changed in place.
        target->Composition = bytesOf(parents);
        requirements.MarkEntryChanged(target->ID);
        // In new-entry mode the form does not show the stored entry, so it does not count as
        // loaded and is not refreshed below.
        loadedChanged = loadedChanged || (!requirements.NewEntryMode && target->ID == requirements.CurrentEntryID);
    }
    requirements.BumpChangeCount();
    // The window shows the loaded entry's references as they now are, unless its edits stayed
    // unsaved (the user declined): those are left to the user.
    if (loadedChanged && !requirements.EntryEditPending)
        if (TDDEntry *loaded = requirements.EntryAt(requirements.CurrentEntryID))
            requirements.ShowEntryInForm(*loaded);
    return true;
}

// The returned function creates the dialog on its first call and reuses it afterwards. The
// unique_ptr sits inside a shared_ptr because std::function needs a copyable callable; the dialog
// lives until the last copy is gone.
AffectedRqtChooser AffectedRqtDialogChooser()
{
    // One dialog for every requirement document of the change.
    auto dialog = std::make_shared<std::unique_ptr<TAffectRqtReferencesDlg>>();
    return [dialog](const std::string &file, std::vector<std::string> &entries, const AffectedRqtChange &change) {
        if (!*dialog) {
            TAffectRqtReferencesDlg *raw = nullptr;
            dialog->reset(CreateDialogForm(raw));
        }
        (*dialog)->Prepare(file, entries, change.oldName, !change.newName.has_value());
        if ((*dialog)->exec() != QDialog::Accepted)
            return false;
        entries = (*dialog)->CheckedEntries();
        return true;
    };
}

void UpdateAffectedRqtReferences(const AffectedRqtChange &change)
{
    if (!App || change.oldName.empty())
        return;
    const AffectedRqtChooser choose = AffectedRqtDialogChooser();
    // The documents are collected before any is updated, so the cursor's walk is over by the time
    // dialogs open and entries change.
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    std::vector<TDictDoc *> requirements;
    while (App->ForAllRqtDocsDo(cursor, document))
        if (auto *rqt = dynamic_cast<TDictDoc *>(document))
            requirements.push_back(rqt);
    for (TDictDoc *rqt : requirements)
        UpdateAffectedRqtReferencesIn(*rqt, change, choose);
}
