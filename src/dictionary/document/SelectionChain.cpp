// The selection chain of a dictionary document: the selected entries linked through their
// SelectionID fields from the document's SelectionID, the last one holding -1.
#include "dictionary/document/TDictDoc.h"

#include "dictionary/DictionaryFormApi.h"

#include <algorithm>

bool TDictDoc::EntryListed(const TDDEntry &entry) const
{
    if (!IsFiltered())
        return true;
    return entry.ListStatus != kListHiddenNamespace && entry.ListStatus != kListHiddenMember;
}

void TDictDoc::AddToSelection(std::int32_t id)
{
    TDDEntry *x = EntryAt(id);
    if (!x || x->SelectionID != 0)
        return; // an entry on the chain links to its successor or holds -1
    if (fState.SelectionID <= 0) {
        fState.SelectionID = id;
        x->SelectionID = -1;
        fSelectionTail = id;
        return;
    }
    // The chain's last entry is the one entry holding -1: the remembered one still does unless
    // the chain changed behind our back, and then a walk (bounded by the entry count, so a chain
    // read damaged cannot loop) finds it.
    const TDDEntry *tail = EntryAt(fSelectionTail);
    if (!tail || tail->SelectionID != -1) {
        fSelectionTail = 0;
        std::int32_t link = fState.SelectionID;
        std::int32_t steps = fState.NumberOfEntries + 1;
        while (link > 0 && steps-- > 0) {
            const TDDEntry *e = EntryAt(link);
            if (!e)
                break;
            if (e->SelectionID == -1) {
                fSelectionTail = link;
                break;
            }
            link = e->SelectionID;
        }
    }
    TDDEntry *last = EntryAt(fSelectionTail);
    if (!last) {
        // A chain that never ends is dropped rather than extended.
        ClearSelectionChain();
        fState.SelectionID = id;
        x->SelectionID = -1;
        fSelectionTail = id;
        return;
    }
    last->SelectionID = id;
    x->SelectionID = -1;
    fSelectionTail = id;
}

void TDictDoc::ClearSelectionChain()
{
    // Each entry is unlinked as it is passed, so a chain that loops ends at the first entry met
    // again.
    std::int32_t link = fState.SelectionID;
    std::int32_t steps = fState.NumberOfEntries + 1;
    while (link > 0 && steps-- > 0) {
        TDDEntry *e = EntryAt(link);
        if (!e)
            break;
        link = e->SelectionID;
        e->SelectionID = 0;
    }
    fState.SelectionID = -1;
    fSelectionTail = 0;
    HasSelection = false;
    SingleSelection = false;
    SelectedEntryID = 0;
}

void TDictDoc::UpdateSelectionFlags()
{
    const std::int32_t head = fState.SelectionID;
    HasSelection = head > 0;
    const TDDEntry *first = EntryAt(head);
    SingleSelection = head > 0 && first && first->SelectionID == -1;
    SelectedEntryID = SingleSelection ? head : 0;
}

void TDictDoc::SelectRange(std::int32_t fromID, std::int32_t toID)
{
    ClearSelectionChain();
    const TDDEntry *from = EntryAt(fromID);
    const TDDEntry *to = EntryAt(toID);
    if (!from || !to)
        return;
    std::string low = MakeEntryKey(from->Name, fState.CaseSensitive);
    std::string high = MakeEntryKey(to->Name, fState.CaseSensitive);
    if (CompareEntryKeys(low, high) > 0)
        std::swap(low, high);
    const bool filtered = IsFiltered();
    for (std::int32_t id = 1; id <= fState.MaxID; ++id) {
        const TDDEntry *e = EntryAt(id);
        if (!e || e->SelectionID != 0)
            continue;
        if (filtered && (e->ListStatus == kListHiddenNamespace || e->ListStatus == kListHiddenMember))
            continue;
        // The key is the name cut and upper-cased by the same rule.
        if (CompareEntryKeys(e->Key, low) >= 0 && CompareEntryKeys(e->Key, high) <= 0)
            AddToSelection(id);
    }
}

void TDictDoc::SelectAllEntries()
{
    ClearSelectionChain();
    std::int32_t head = -1;
    for (std::int32_t id = 1; id <= fState.MaxID; ++id) {
        TDDEntry *e = EntryAt(id);
        if (!e)
            continue;
        e->SelectionID = head;
        if (head == -1)
            fSelectionTail = id;
        head = id;
    }
    fState.SelectionID = head;
    UpdateSelectionFlags();
}

std::vector<std::int32_t> TDictDoc::SelectedIDs() const
{
    std::vector<std::int32_t> ids;
    std::unordered_set<std::int32_t> seen;
    std::int32_t link = fState.SelectionID;
    while (link > 0 && ids.size() <= static_cast<std::size_t>(std::max(fState.NumberOfEntries, 0))) {
        const TDDEntry *e = EntryAt(link);
        if (!e || !seen.insert(link).second)
            break;
        ids.push_back(link);
        link = e->SelectionID;
    }
    return ids;
}

// The form follows the selection ------------------------------------------------------------------

void TDictDoc::LoadSelectedEntry()
{
    UpdateSelectionFlags();
    if (!SingleSelection)
        return;
    SuppressEditTracking = false;
    std::int32_t id = SelectedEntryID;
    if (EntryEditPending) {
        SavePendingEntryEdit();
        // Saving selects the saved entry; the one asked for is selected again.
        if (!EntryAt(id))
            return;
        ClearSelectionChain();
        AddToSelection(id);
        UpdateSelectionFlags();
    }
    TDDEntry *entry = EntryAt(id);
    if (!entry)
        return;
    CurrentEntryID = id;
    ShowEntryInForm(*entry);
    CurrentEntryKey = MakeEntryKey(entry->Name, fState.CaseSensitive);
    NewEntryMode = false;
    EntryEditPending = false;
    if (DictionaryFormApi *form = FormApi()) {
        form->SetSaveEnabled(false);
        form->SetDeleteEnabled(!fState.isProtected);
        form->ScrollFieldsToTop();
        // The data dictionary's own loading records the name already.
        if (!IsDataDictionary())
            form->HistoryAdd(entry->Name);
    }
}
