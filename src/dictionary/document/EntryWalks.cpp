// Walks over a dictionary's entries in name order, and the list status that decides which
// entries the entry list shows.
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MyException.h"

#include <algorithm>

namespace {

// Only a hint to the processor: no result depends on it, and other compilers get an empty
// function.
void prefetchForRead(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 0);
#else
    (void)address;
#endif
}

// A collapsed owner is itself still shown; only its members are hidden.
bool isVisible(const TDDEntry &entry)
{
    return entry.ListStatus != kListHiddenNamespace && entry.ListStatus != kListHiddenMember;
}

// An entry of type 0 has no bit that could match, so it is let through only when all kinds are
// asked for.
bool matchesKinds(const TDDEntry &entry, std::uint32_t kindMask)
{
    const auto type = static_cast<std::uint32_t>(entry.Type);
    return (type & kindMask) != 0 || (kindMask == entrykind::All && type == 0);
}

// Steps 3 and 4 of every walk over a listed window: hand out the next listed entry.
bool handOutListed(const TDictDoc &doc, EntryWalk &walk, TDDEntry *&entry, const char *failure)
{
    // Count is the position, from 1, of the next ID to hand out; the callers set it to 1 once they
    // have filled IDs.
    while (walk.Count >= 1 && static_cast<std::size_t>(walk.Count) <= walk.IDs.size()) {
        const std::int32_t id = walk.IDs[static_cast<std::size_t>(walk.Count - 1)];
        ++walk.Count;
        entry = doc.EntryAt(id);
        // The list holds IDs taken at the first call, so an entry deleted during the walk shows up
        // here and ends it with an exception.
        if (!entry)
            RaiseMyException(failure);
        return true;
    }
    // Count 0 means "not started", so a further call with the same walk begins anew. A loop left
    // early does not get here, and its walk must not be reused for another range without setting
    // Count to 0.
    walk.Count = 0;
    walk.IDs.clear();
    walk.IDs.shrink_to_fit();
    entry = nullptr;
    return false;
}

} // namespace

// Appends to ids without clearing it, and uses its own stack instead of recursion. It returns as
// soon as ids holds more than limit, so with a limit of 10 and an empty ids a result of 11 tells
// the caller that there were too many.
void TDictDoc::collectInOrder(std::int32_t startID, std::vector<std::int32_t> &ids, std::size_t limit) const
{
    std::vector<std::int32_t> stack;
    std::int32_t link = startID;
    // Bounded by the table, so that even a damaged tree cannot keep the walk going.
    std::size_t steps = fEntryTable.size() + 1;
    while ((link != 0 || !stack.empty()) && steps > 0) {
        while (link != 0 && stack.size() <= fEntryTable.size()) {
            const TDDEntry *e = EntryAt(link);
            if (!e)
                return;
            stack.push_back(link);
            link = e->LeftID;
        }
        if (stack.empty())
            return;
        const std::int32_t id = stack.back();
        stack.pop_back();
        ids.push_back(id);
        if (ids.size() > limit)
            return;
        link = EntryAt(id)->RightID;
        --steps;
    }
}

// Puts an entry and the chain of its left children on the path, which leaves the smallest key of
// that subtree on top. It reads only the index, not the entries, and the bound on the path's
// length stops a ring of links.
void TDictDoc::pushLeftSpine(EntryWalk &walk, std::int32_t link) const
{
    while (link != 0) {
        // A used slot weighs at least 2 in the index, which follows the table.
        if (link < 0 || static_cast<std::size_t>(link) > fLinks.size() || walk.Path.size() > fEntryTable.size())
            RaiseMyException("BinaryEach Encountered a NIL Entry");
        const TreeLinks &links = fLinks[static_cast<std::size_t>(link - 1)];
        if (links.Weight < 2)
            RaiseMyException("BinaryEach Encountered a NIL Entry");
        pushStep(walk, link, links);
        link = links.Left;
    }
}

// The step copies the right link and the key code out of the index, so it holds only for the
// tree's present shape; startOrResumeWalk drops the path when the version has moved on.
void TDictDoc::pushStep(EntryWalk &walk, std::int32_t id, const TreeLinks &links) const
{
    walk.Path.push_back({id, links.Right, links.KeyLength, links.Code});
    // Its turn needs its table slot, and then its right child: fetched while the walk goes on.
    prefetchForRead(&fEntryTable[static_cast<std::size_t>(id - 1)]);
    if (links.Right > 0 && static_cast<std::size_t>(links.Right) <= fLinks.size())
        prefetchForRead(&fLinks[static_cast<std::size_t>(links.Right - 1)]);
}

bool TDictDoc::startOrResumeWalk(EntryWalk &walk, std::int32_t startID) const
{
    if (walk.Count == 0) {
        walk.Path.clear();
        walk.LastKey.clear();
        walk.LastKeyLength = 0;
        walk.IDs.clear();
        pushLeftSpine(walk, startID);
        walk.TreeVersion = fTreeVersion;
        walk.Count = 1;
        return true;
    }
    if (walk.TreeVersion != fTreeVersion) {
        // The tree changed shape since the last step: find the entry after the last one handed out.
        walk.Path.clear();
        // A key that fits its code is rebuilt from the code; BinaryEach fills LastKey only for
        // longer ones, so LastKey may be stale or empty for a short key.
        const std::string lastKey = walk.LastKeyLength <= kEntryKeyCodeBytes ? walk.LastCode.Key(walk.LastKeyLength)
                                                                             : walk.LastKey;
        std::int32_t link = startID;
        while (link != 0) {
            const TDDEntry *e = EntryAt(link);
            if (!e || walk.Path.size() > fEntryTable.size())
                RaiseMyException("BinaryEach Encountered a NIL Entry");
            // Entries with a greater key are still to come and go on the path; the others are
            // passed over with their left subtrees. In a balanced tree of A to G with C handed out
            // last, D is pushed, then B and C are passed, so D comes next. Only the key is needed,
            // so the last entry may itself have been deleted.
            if (CompareEntryKeys(e->Key, lastKey) > 0) {
                pushStep(walk, link, fLinks[static_cast<std::size_t>(link - 1)]);
                link = LeftOf(link);
            } else {
                link = RightOf(link);
            }
        }
        walk.TreeVersion = fTreeVersion;
    }
    return true;
}

// Hands out the entries below startID in name order, one with each call, and returns false at the
// end. The loop may add, delete or rename entries between calls, because the walk finds its place
// again by key.
bool TDictDoc::BinaryEach(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry) const
{
    entry = nullptr;
    if (startID == 0)
        return false;
    startOrResumeWalk(walk, startID);
    // The path is empty once all entries have had their turn. The limit on Count ends a loop that
    // keeps moving entries ahead of itself, such as by renaming them to later keys. Count goes
    // back to 0, so calling again after false would start over.
    if (walk.Path.empty() || walk.Count > fState.MaxID + 1) {
        walk.Count = 0;
        walk.Path.clear();
        walk.LastKey.clear();
        walk.LastKeyLength = 0;
        return false;
    }
    // Copied because pop_back ends the life of the element, while its right link and key are
    // needed below.
    const EntryWalk::PathStep step = walk.Path.back();
    walk.Path.pop_back();
    TDDEntry *e = EntryAt(step.ID);
    if (!e)
        RaiseMyException("BinaryEach Encountered a NIL Entry");
    // The key is kept from the index; only a key longer than its code is read from the entry.
    walk.LastCode = step.Code;
    walk.LastKeyLength = step.KeyLength;
    if (step.KeyLength > kEntryKeyCodeBytes)
        walk.LastKey = e->Key;
    // What follows an entry in order is the smallest key of its right subtree, so that chain goes
    // on top of the entry's waiting ancestors.
    pushLeftSpine(walk, step.Right);
    ++walk.Count;
    entry = e;
    return true;
}

// Hands out the entries at list positions firstPosition to lastPosition, both counted from 1 and
// included. The range is read only at the first call, which notes the IDs; later calls just go
// through them.
bool TDictDoc::EachVisible(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry, std::uint32_t kindMask,
                           std::int32_t firstPosition, std::int32_t lastPosition) const
{
    entry = nullptr;
    if (startID == 0)
        return false;
    // A position equals a rank in the tree only while every entry is shown; with a kind mask or
    // hidden entries the matches have to be counted one by one.
    if (kindMask != entrykind::All || IsFiltered())
        return EachVisibleByType(walk, startID, entry, kindMask, firstPosition, lastPosition);
    if (walk.Count == 0) {
        walk.IDs.clear();
        // Down to the entry at firstPosition, skipping whole subtrees by their weights.
        std::vector<std::int32_t> stack;
        std::int32_t rank = std::max(firstPosition, 1);
        std::int32_t link = startID;
        while (link != 0) {
            const TDDEntry *p = EntryAt(link);
            if (!p || stack.size() > fEntryTable.size())
                RaiseMyException("EachVisible Encountered a NIL Entry");
            // A weight is the number of entries plus one, so an empty subtree weighs 1 and has
            // size 0. With 3 entries on the left and rank 6, this entry is the fourth, and the
            // search goes right with rank 6 - 4 = 2. An entry passed on the way right is not
            // pushed, as it lies before the range.
            const std::int32_t leftSize = EntryWeight(p->LeftID) - 1;
            if (rank <= leftSize) {
                stack.push_back(link);
                link = p->LeftID;
            } else if (rank == leftSize + 1) {
                stack.push_back(link);
                break;
            } else {
                rank -= leftSize + 1;
                link = p->RightID;
            }
        }
        // No entry has the first position, so the list stays empty and the call returns false.
        if (link == 0)
            stack.clear();
        for (std::int32_t position = std::max(firstPosition, 1); position <= lastPosition && !stack.empty();
             ++position) {
            const std::int32_t id = stack.back();
            stack.pop_back();
            walk.IDs.push_back(id);
            std::int32_t right = EntryAt(id)->RightID;
            while (right != 0) {
                const TDDEntry *r = EntryAt(right);
                if (!r || stack.size() > fEntryTable.size())
                    RaiseMyException("EachVisible Encountered a NIL Entry");
                stack.push_back(right);
                right = r->LeftID;
            }
        }
        walk.Count = 1;
    }
    return handOutListed(*this, walk, entry, "EachVisible Encountered a NIL Entry");
}

bool TDictDoc::EachVisibleByType(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry, std::uint32_t kindMask,
                                 std::int32_t firstPosition, std::int32_t lastPosition) const
{
    entry = nullptr;
    if (startID == 0)
        return false;
    // The whole range is collected at the first call by an inner walk. Positions count only
    // matching, visible entries: for 3 to 4, the third and fourth matches are noted and the fifth
    // ends the walk.
    if (walk.Count == 0) {
        walk.IDs.clear();
        std::int32_t matching = 0;
        EntryWalk all;
        TDDEntry *e = nullptr;
        try {
            while (BinaryEach(all, startID, e)) {
                if (!matchesKinds(*e, kindMask) || !isVisible(*e))
                    continue;
                ++matching;
                if (matching > lastPosition)
                    break;
                if (matching >= firstPosition)
                    walk.IDs.push_back(e->ID);
            }
        } catch (const MyException &) {
            // Raised again so that the message names this walk and not the inner one.
            RaiseMyException("EachVisibleByType Encountered a NIL Entry");
        }
        walk.Count = 1;
    }
    return handOutListed(*this, walk, entry, "EachVisibleByType Encountered a NIL Entry");
}

// Counts through the walk from its start, so the cost grows with the position. Hidden entries
// count too, since ListStatus is not looked at; 0 means that id was not met among the wanted
// kinds.
std::int32_t TDictDoc::PositionOfEntryByType(std::int32_t startID, std::uint32_t kindMask, std::int32_t id) const
{
    std::int32_t count = 0;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (BinaryEach(walk, startID, e)) {
        if ((static_cast<std::uint32_t>(e->Type) & kindMask) == 0)
            continue;
        ++count;
        if (e->ID == id)
            return count;
    }
    return 0;
}

std::int32_t TDictDoc::PositionOfEntry(std::int32_t id) const
{
    const TDDEntry *e = EntryAt(id);
    if (!e)
        return 0;
    std::int32_t position = 0;
    // The search works out the position on its way down by key. If it ends at another entry, the
    // position is not this one's and 0 is returned.
    return SearchEntryTree(e->Key, fState.StartID, true, false, fState.CaseSensitive, position) == id ? position : 0;
}

// List visibility -------------------------------------------------------------------------------

bool TDictDoc::IsFiltered() const
{
    // All three must hold for entries to be hidden; otherwise EachVisible can find positions by
    // subtree weights.
    return fWindowApi && fWindowApi->UsesTreeStructure() && fState.TreeStructure;
}

// The namespace table is always that of the current dictionary, also when another document asks.
// An unknown namespace counts as visible and leaves namespaceIndex as it was.
bool TDictDoc::NamespaceHidden(const std::string &nameSpace, std::int32_t &namespaceIndex) const
{
    const TDataDoc *current = CurrentDictionary();
    if (!current || !fState.TreeStructure || nameSpace.empty())
        return false;
    const std::string wanted = nameSpace.substr(0, std::min<std::size_t>(nameSpace.size(), 20));
    const bool exact = current->fState.CaseSensitive;
    bool hidden = false;
    const auto &table = current->fNamespaces;
    // Records 0 to NumberOfCodeFolders are the ones in use.
    const std::size_t inUse = std::min<std::size_t>(
        table.size(), static_cast<std::size_t>(std::max<std::int16_t>(current->fDefaults.NumberOfCodeFolders, 0)) + 1);
    for (std::size_t i = 0; i < inUse; ++i) {
        if (table[i].Name.empty())
            continue;
        const bool same = exact ? table[i].Name == wanted
                                : MakeEntryKey(table[i].Name, false) == MakeEntryKey(wanted, false);
        if (!same)
            continue;
        // The current dictionary and the other documents have separate flags, so one namespace can
        // be hidden in one list and shown in the other.
        hidden = !(this == current ? table[i].VisibleEntries : table[i].VisibleRqts);
        namespaceIndex = static_cast<std::int32_t>(i);
    }
    return hidden;
}

// For a dictionary entry the kind alone decides, even if it has no members yet; for others the
// names are searched.
bool TDictDoc::HasMemberEntries(const TDDEntry &entry) const
{
    if (entry.IsDictionaryEntry)
        return (static_cast<std::uint32_t>(entry.Type) & (entrykind::ClassLike | entrykind::TableLike)) != 0;
    if (entry.Name.empty() || entry.Name.find('.') != std::string::npos)
        return false;
    // Some entry named "<this name>." followed by more: the first key after the prefix tells.
    const std::string prefix = MakeEntryKey(entry.Name + ".", fState.CaseSensitive);
    std::int32_t link = fState.StartID;
    const TDDEntry *candidate = nullptr;
    std::int32_t steps = fState.MaxID + 1;
    while (link != 0 && steps-- > 0) {
        const TDDEntry *p = EntryAt(link);
        if (!p)
            break;
        // Looks for the smallest key not below the prefix, going left from each candidate in
        // search of a smaller one. For "Order" the prefix is "Order.": finding "Order.Id" gives
        // true, finding "Orders" gives false.
        if (CompareEntryKeys(p->Key, prefix) >= 0) {
            candidate = p;
            link = p->LeftID;
        } else {
            link = p->RightID;
        }
    }
    return candidate && candidate->Key.size() > prefix.size() && candidate->Key.compare(0, prefix.size(), prefix) == 0;
}

bool IsMemberKind(const TDDEntry &entry)
{
    const auto type = static_cast<std::uint32_t>(entry.Type);
    if ((type & entrykind::MemberKinds) == 0)
        return false;
    // An event that is not also an operation is a member only when its name has a "-":
    // "Button-Click" is one, "Click" is not.
    if ((type & entrykind::Event) != 0 && (type & entrykind::Operation) == 0)
        return entry.Name.find('-') != std::string::npos;
    return true;
}

bool TDictDoc::IsMemberEntry(const TDDEntry &entry) const
{
    if (!entry.IsDictionaryEntry)
        return entry.Name.find('.') != std::string::npos;
    return IsMemberKind(entry);
}

// The checks go by rank: a hidden namespace overrides everything, then an owner gets an owner's
// status, and only a plain member looks at its owner.
void TDictDoc::UpdateEntryVisibility(std::int32_t id)
{
    TDDEntry *entry = EntryAt(id);
    if (!entry)
        return;
    const std::size_t colon = entry->Name.find(':');
    const std::string nameSpace = colon == std::string::npos ? std::string()
                                                             : entry->Name.substr(0, std::min<std::size_t>(colon, 20));
    std::int32_t index = 0;
    if (NamespaceHidden(nameSpace, index)) {
        entry->ListStatus = kListHiddenNamespace;
        return;
    }
    if (HasMemberEntries(*entry)) {
        // An existing owner status is kept, so a collapsed owner stays collapsed when it is
        // updated.
        if (entry->ListStatus != kListCollapsedOwner && entry->ListStatus != kListExpandedOwner)
            entry->ListStatus = kListExpandedOwner;
        return;
    }
    entry->ListStatus = kListPlain;
    if (!IsMemberEntry(*entry))
        return;
    const std::size_t q = FirstQualifier(entry->Name);
    if (q == std::string::npos)
        return;
    const std::int32_t ownerID = FindEntryID(entry->Name.substr(0, q));
    const TDDEntry *owner = EntryAt(ownerID);
    if (!owner)
        return;
    if (owner->ListStatus == kListCollapsedOwner)
        entry->ListStatus = kListHiddenMember;
    // The owner is updated as well, since it may only now have become one, for example through its
    // first member. The climb ends because each owner's name is shorter than its member's.
    if (ownerID != id)
        UpdateEntryVisibility(ownerID);
}

void TDictDoc::UpdateAllEntryVisibility()
{
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (BinaryEach(walk, fState.StartID, e))
        UpdateEntryVisibility(e->ID);
}

bool TDictDoc::NamespacesApply() const
{
    return CurrentDictionary() != nullptr && fState.TreeStructure;
}

std::uint8_t TDictDoc::FreshListStatus(const TDDEntry &entry, bool namespacesApply) const
{
    if (namespacesApply) {
        const std::size_t colon = entry.Name.find(':');
        std::int32_t index = 0;
        if (colon != std::string::npos
            && NamespaceHidden(entry.Name.substr(0, std::min<std::size_t>(colon, 20)), index))
            return kListHiddenNamespace;
    }
    return HasMemberEntries(entry) ? kListExpandedOwner : kListPlain;
}

void TDictDoc::ResetEntryVisibility()
{
    // No owner is collapsed yet, so no member is hidden by its owner: each status follows from
    // the entry alone, and the entries can be taken in slot order.
    const bool namespacesApply = NamespacesApply();
    for (const auto &slot : fEntryTable) {
        if (slot)
            slot->ListStatus = FreshListStatus(*slot, namespacesApply);
    }
}

void TDictDoc::RefreshNamespaceVisibility()
{
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (BinaryEach(walk, fState.StartID, e)) {
        const std::size_t colon = e->Name.find(':');
        const std::string nameSpace = colon == std::string::npos ? std::string()
                                                                 : e->Name.substr(0, std::min<std::size_t>(colon, 20));
        std::int32_t index = 0;
        if (NamespaceHidden(nameSpace, index))
            e->ListStatus = kListHiddenNamespace;
        else if (e->ListStatus == kListHiddenNamespace)
            e->ListStatus = HasMemberEntries(*e) ? kListExpandedOwner : kListPlain;
    }
}

// Takes the members' status from their owners in a single pass without looking any owner up. This
// rests on name order, in which an owner comes just before its members: after a collapsed Order,
// Order.Date and Order.Id are hidden, and after an expanded Person, Person.Name is plain.
void TDictDoc::ApplyCollapsedOwners()
{
    std::uint8_t lastOwner = kListExpandedOwner;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (BinaryEach(walk, fState.StartID, e)) {
        if (e->ListStatus == kListCollapsedOwner || e->ListStatus == kListExpandedOwner)
            lastOwner = e->ListStatus;
        // Members that are owners themselves keep their own status, and those in a hidden
        // namespace stay hidden whatever their owner's state.
        if (IsMemberEntry(*e) && e->ListStatus != kListHiddenNamespace && e->ListStatus != kListCollapsedOwner
            && e->ListStatus != kListExpandedOwner)
            e->ListStatus = lastOwner == kListCollapsedOwner ? kListHiddenMember : kListPlain;
    }
}

// Does nothing for an entry that is not an owner. Otherwise the members' statuses must be worked
// out again, because the list goes by each entry's own status and not by its owner's.
void TDictDoc::ToggleExpanded(std::int32_t id)
{
    TDDEntry *e = EntryAt(id);
    if (!e)
        return;
    if (e->ListStatus == kListCollapsedOwner)
        e->ListStatus = kListExpandedOwner;
    else if (e->ListStatus == kListExpandedOwner)
        e->ListStatus = kListCollapsedOwner;
    else
        return;
    ApplyCollapsedOwners();
}
