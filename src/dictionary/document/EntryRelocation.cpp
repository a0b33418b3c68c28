#include "dictionary/document/TDictDoc.h"

// Moving an entry to another ID keeps the tree's shape: only the one link that points at it (its
// parent's, or the root) changes, found by descending to its key, so a move costs a walk of the
// tree's height rather than a pass over every entry.
bool TDictDoc::MoveEntryToID(std::int32_t from, std::int32_t to)
{
    TDDEntry *entry = EntryAt(from);
    if (!entry || from == to || to < 1 || to > MaxID() || static_cast<std::size_t>(to) > fEntryTable.size()
        || EntryAt(to))
        return false;

    // The link that leads to the entry.
    std::int32_t *link = &fState.StartID;
    TDDEntry *parent = nullptr;
    const EntryKeyCode code = EntryKeyCode::Of(entry->Key);
    for (std::int32_t steps = MaxID() + 1; *link != from && *link != 0 && steps > 0; --steps) {
        TDDEntry *node = EntryAt(*link);
        int order = 0;
        if (!node || !compareNodeKey(*link, entry->Key, code, order))
            return false;
        parent = node;
        link = order < 0 ? &node->RightID : &node->LeftID;
    }
    if (*link != from)
        return false;
    *link = to;
    if (parent)
        syncLinks(*parent);

    // The selection chain: the head, one predecessor and the tail name the entry by its ID.
    if (entry->SelectionID != 0) {
        if (fState.SelectionID == from) {
            fState.SelectionID = to;
        } else {
            std::int32_t at = fState.SelectionID;
            for (std::int32_t steps = MaxID(); at > 0 && steps > 0; --steps) {
                TDDEntry *p = EntryAt(at);
                if (!p)
                    break;
                if (p->SelectionID == from) {
                    p->SelectionID = to;
                    break;
                }
                at = p->SelectionID;
            }
        }
        if (fSelectionTail == from)
            fSelectionTail = to;
    }
    if (SelectedEntryID == from)
        SelectedEntryID = to;
    if (CurrentEntryID == from)
        CurrentEntryID = to;

    fEntryTable[static_cast<std::size_t>(to - 1)] = std::move(fEntryTable[static_cast<std::size_t>(from - 1)]);
    entry->ID = to;
    fLinks[static_cast<std::size_t>(from - 1)] = TreeLinks{};
    syncNode(*entry);
    fLowestFreeHint = std::min(fLowestFreeHint, from);
    ++fTreeVersion;
    return true;
}
