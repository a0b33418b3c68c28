// The document's entry table, name tree, lookups and list status. Its constructor and destructor
// are with its entry list view (window/DictDocViews.cpp), which it owns; TDataDoc's destructor
// releases the dictionary beside its menus (window/DataDocMenus.cpp).
#include "dictionary/document/TDictDoc.h"

#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/EntryDocumentApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "platform/LargePageHeap.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <algorithm>
#include <new>
#include <unordered_set>

TDataDoc *CurrentDictionary()
{
    return dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
}

namespace {

constexpr MessageNumber kDeletingMissingEntry = 56;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kTooManyEntries = 63;
constexpr MessageNumber kInsufficientMemory = 7;
// From a table of this many slots on, the heap is asked for large pages before the table grows.
constexpr std::int32_t kLargeTableSlots = 20000;

void prefetchForWrite(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

void dictDocPrefetchForRead(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 0);
#else
    (void)address;
#endif
}

void show(MessageNumber number)
{
    LastError = number;
    ShowLastError();
}

} // namespace

bool TDictDoc::IsDataDictionary() const
{
    return itsFileType == "MDIC" || itsFileType == "TDIC";
}

bool TDictDoc::IsTeamDocument() const
{
    return itsFileType == "TDIC" || itsFileType == "TRQT";
}

// Entry table ---------------------------------------------------------------------------------

TDDEntry *TDictDoc::NewEntry()
{
    // A fresh entry already holds what InitEntry gives: only the layout flag is the document's.
    auto *entry = new TDDEntry;
    entry->IsDictionaryEntry = IsDataDictionary();
    return entry;
}

bool TDictDoc::GrowEntryTable(std::int32_t count)
{
    // No growth asked for (a stored MaxID below the table's size): the table keeps every slot.
    if (count < 1)
        return true;
    if (static_cast<std::int64_t>(fState.MaxID) + count > kMaxDictionaryEntries) {
        show(kTooManyEntries);
        return false;
    }
    // The table and its index of a large dictionary are megabytes of their own: without the hint
    // first, they would be mapped apart from the heap in small pages, each a fault of its own.
    if (fState.MaxID + count >= kLargeTableSlots)
        platform::PreferLargePagesForHeap();
    try {
        fEntryTable.resize(static_cast<std::size_t>(fState.MaxID + count));
        fLinks.resize(fEntryTable.size());
    } catch (const std::bad_alloc &) {
        show(kInsufficientMemory);
        return false;
    }
    fState.MaxID += count;
    return true;
}

std::int32_t TDictDoc::AllocateEntryID()
{
    std::int32_t id = 0;
    if (ReservedEntryID > 0 && ReservedEntryID <= fState.MaxID && !EntryAt(ReservedEntryID)) {
        id = ReservedEntryID;
    } else {
        // Every ID below the hint is in use, so the scan starts there: filling a large table does
        // not rescan it for each new entry.
        id = std::max<std::int32_t>(fLowestFreeHint, 1);
        while (id < fState.MaxID && fEntryTable[static_cast<std::size_t>(id - 1)])
            ++id;
        fLowestFreeHint = id;
    }
    // The last slot stays free: the table grows before it is handed out.
    if (id >= fState.MaxID && !GrowEntryTable(100))
        return 0;
    ReservedEntryID = 0;
    if (IsTeamDocument()) {
        const AppOptionsRecType &options = Options();
        if (options.LimitTeamEntries && options.ShortMaxEntryID > 0 && id >= options.ShortMaxEntryID) {
            // The team entry limit refuses the new entry; the program and its documents go on.
            show(kTooManyEntries);
            return 0;
        }
    }
    return id;
}

std::int32_t TDictDoc::ReserveEntryID()
{
    std::int32_t id = std::max<std::int32_t>(fLowestFreeHint, 1);
    while (id <= fState.MaxID && fEntryTable[static_cast<std::size_t>(id - 1)])
        ++id;
    if (id > fState.MaxID && fState.MaxID + 100 > kMaxDictionaryEntries)
        id = 0;
    ReservedEntryID = id;
    return id;
}

bool TDictDoc::StoreEntryInSlot(std::unique_ptr<TDDEntry> entry)
{
    if (!entry || entry->ID < 1 || entry->ID > kMaxDictionaryEntries)
        return false;
    if (entry->ID >= fState.MaxID && !GrowEntryTable(entry->ID - fState.MaxID + 1))
        return false;
    const std::size_t slot = static_cast<std::size_t>(entry->ID - 1);
    if (slot >= fEntryTable.size() || fEntryTable[slot])
        return false;
    fEntryTable[slot] = std::move(entry);
    ++fState.NumberOfEntries;
    ++fTreeVersion;
    return true;
}

TDDEntry *TDictDoc::EntryAt(std::int32_t id) const
{
    if (id < 1 || id > static_cast<std::int32_t>(fEntryTable.size()))
        return nullptr;
    return fEntryTable[static_cast<std::size_t>(id - 1)].get();
}

std::int32_t TDictDoc::EntryWeight(std::int32_t id) const
{
    if (id < 1 || static_cast<std::size_t>(id) > fLinks.size())
        return 1;
    // A used slot always weighs at least 2; a free one counts as no entry.
    const std::int32_t weight = fLinks[static_cast<std::size_t>(id - 1)].Weight;
    return weight > 0 ? weight : 1;
}

std::uint64_t KeyPrefix(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

void TDictDoc::syncNode(const TDDEntry &entry)
{
    if (entry.ID >= 1 && static_cast<std::size_t>(entry.ID) <= fLinks.size())
        fLinks[static_cast<std::size_t>(entry.ID - 1)] = {entry.LeftID, entry.RightID, entry.Weight,
                                                          static_cast<std::uint32_t>(entry.Key.size()),
                                                          EntryKeyCode::Of(entry.Key)};
}

void TDictDoc::syncLinks(const TDDEntry &entry)
{
    if (entry.ID >= 1 && static_cast<std::size_t>(entry.ID) <= fLinks.size()) {
        TreeLinks &links = fLinks[static_cast<std::size_t>(entry.ID - 1)];
        links.Left = entry.LeftID;
        links.Right = entry.RightID;
        links.Weight = entry.Weight;
    }
}

bool TDictDoc::compareNodeKey(std::int32_t id, std::string_view key, const EntryKeyCode &code, int &order) const
{
    // Different first forty-eight bytes decide the order without touching the entry; so do the
    // lengths when both keys fit in the code.
    const TreeLinks &links = fLinks[static_cast<std::size_t>(id - 1)];
    if (const auto codes = links.Code <=> code; codes != 0) {
        order = codes < 0 ? -1 : 1;
        return true;
    }
    if (links.KeyLength <= kEntryKeyCodeBytes && key.size() <= kEntryKeyCodeBytes) {
        order = links.KeyLength == key.size() ? 0 : (links.KeyLength < key.size() ? -1 : 1);
        return true;
    }
    const TDDEntry *entry = fEntryTable[static_cast<std::size_t>(id - 1)].get();
    if (!entry)
        return false;
    order = CompareEntryKeys(entry->Key, key);
    return true;
}

void TDictDoc::RefreshTreeIndex()
{
    fLinks.assign(fEntryTable.size(), TreeLinks{});
    for (const auto &slot : fEntryTable) {
        if (slot)
            syncNode(*slot);
    }
    ++fTreeVersion;
}

std::string TDictDoc::EntryNameByID(std::int32_t id) const
{
    const TDDEntry *entry = EntryAt(id);
    return entry ? entry->Key.str() : std::string();
}

// Name tree -----------------------------------------------------------------------------------

namespace {

TDDEntry &must(const TDictDoc &doc, std::int32_t id)
{
    TDDEntry *entry = doc.EntryAt(id);
    if (!entry)
        RaiseMyException("Dictionary Tree Link To A NIL Entry");
    return *entry;
}

} // namespace

void TDictDoc::RotateLeft(std::int32_t &link)
{
    TDDEntry &p = must(*this, link);
    TDDEntry &r = must(*this, p.RightID);
    const std::int32_t oldWeight = p.Weight;
    p.RightID = r.LeftID;
    r.LeftID = p.ID;
    link = r.ID;
    r.Weight = oldWeight;
    p.Weight = EntryWeight(p.LeftID) + EntryWeight(p.RightID);
    syncLinks(r);
    syncLinks(p);
    ++fTreeVersion;
}

void TDictDoc::RotateRight(std::int32_t &link)
{
    TDDEntry &p = must(*this, link);
    TDDEntry &l = must(*this, p.LeftID);
    const std::int32_t oldWeight = p.Weight;
    p.LeftID = l.RightID;
    l.RightID = p.ID;
    link = l.ID;
    l.Weight = oldWeight;
    p.Weight = EntryWeight(p.LeftID) + EntryWeight(p.RightID);
    syncLinks(l);
    syncLinks(p);
    ++fTreeVersion;
}

void TDictDoc::BalanceEntryTree(std::int32_t &link)
{
    if (link == 0)
        return;
    // Weights and links are read from the index; only a rotation touches the entries.
    const std::int32_t pid = link;
    // A used slot weighs at least 2 in the index; the index follows the table.
    if (pid < 1 || static_cast<std::size_t>(pid) > fLinks.size()
        || fLinks[static_cast<std::size_t>(pid - 1)].Weight < 2)
        RaiseMyException("Dictionary Tree Link To A NIL Entry");
    const std::int32_t a = EntryWeight(LeftOf(pid));
    const std::int32_t b = EntryWeight(RightOf(pid));
    if (a < b) {
        const std::int32_t rid = RightOf(pid);
        if (a < EntryWeight(RightOf(rid))) {
            RotateLeft(link);
            TDDEntry &n = must(*this, link);
            BalanceEntryTree(n.LeftID);
            syncLinks(n);
        } else if (a < EntryWeight(LeftOf(rid))) {
            TDDEntry &p = must(*this, pid);
            RotateRight(p.RightID);
            syncLinks(p);
            RotateLeft(link);
            TDDEntry &n = must(*this, link);
            BalanceEntryTree(n.LeftID);
            BalanceEntryTree(n.RightID);
            syncLinks(n);
        }
    } else if (a > b) {
        const std::int32_t lid = LeftOf(pid);
        if (b < EntryWeight(LeftOf(lid))) {
            RotateRight(link);
            TDDEntry &n = must(*this, link);
            BalanceEntryTree(n.RightID);
            syncLinks(n);
        } else if (b < EntryWeight(RightOf(lid))) {
            TDDEntry &p = must(*this, pid);
            RotateLeft(p.LeftID);
            syncLinks(p);
            RotateRight(link);
            TDDEntry &n = must(*this, link);
            BalanceEntryTree(n.LeftID);
            BalanceEntryTree(n.RightID);
            syncLinks(n);
        }
    }
}

TDDEntry *TDictDoc::InsertEntry(const std::string &key, std::int32_t &link, std::int32_t &count)
{
    if (link == 0) {
        // The entry is made only once an ID was had, so a refused ID leaves nothing behind.
        const std::int32_t id = AllocateEntryID();
        if (id < 1 || id > fState.MaxID || EntryAt(id))
            return nullptr;
        std::unique_ptr<TDDEntry> entry(NewEntry());
        entry->ID = id;
        entry->Weight = 2;
        entry->Key = key;
        TDDEntry *made = entry.get();
        fEntryTable[static_cast<std::size_t>(id - 1)] = std::move(entry);
        syncNode(*made);
        CurrentEntryID = id;
        CurrentEntryKey = key;
        ++count;
        link = id;
        ++fTreeVersion;
        return made;
    }
    TDDEntry &p = must(*this, link);
    int order = 0;
    if (!compareNodeKey(link, key, EntryKeyCode::Of(key), order))
        RaiseMyException("Dictionary Tree Link To A NIL Entry");
    if (order == 0) {
        show(kDuplicateEntryName);
        return nullptr;
    }
    // On the way back every entry of the path gets its weight and the subtree is balanced, which
    // reads the child off the path: both are fetched now, while the descent goes on.
    prefetchForWrite(&p.Weight);
    if (const std::int32_t other = order < 0 ? LeftOf(link) : RightOf(link); other > 0)
        dictDocPrefetchForRead(&fLinks[static_cast<std::size_t>(other - 1)]);
    TDDEntry *made = InsertEntry(key, order < 0 ? p.RightID : p.LeftID, count);
    if (made) {
        p.Weight = EntryWeight(p.LeftID) + EntryWeight(p.RightID);
        syncLinks(p);
        BalanceEntryTree(link);
    }
    return made;
}

std::int32_t TDictDoc::TakeRightmost(std::int32_t &link)
{
    TDDEntry &e = must(*this, link);
    if (e.RightID != 0) {
        const std::int32_t taken = TakeRightmost(e.RightID);
        e.Weight = EntryWeight(e.LeftID) + EntryWeight(e.RightID);
        syncLinks(e);
        BalanceEntryTree(link);
        return taken;
    }
    const std::int32_t taken = link;
    link = e.LeftID;
    return taken;
}

void TDictDoc::DeleteFromSubtree(const std::string &key, std::int32_t &link, std::int32_t &count, bool &found)
{
    if (fWindowApi)
        fWindowApi->HistoryDelete(key);
    if (link == 0) {
        found = false;
        return;
    }
    TDDEntry &p = must(*this, link);
    const int order = CompareEntryKeys(p.Key, key);
    if (order < 0) {
        DeleteFromSubtree(key, p.RightID, count, found);
        syncLinks(p);
    } else if (order > 0) {
        DeleteFromSubtree(key, p.LeftID, count, found);
        syncLinks(p);
    } else {
        TDDEntry &x = p;
        if (x.ID == CurrentEntryID) {
            if (fWindowApi)
                fWindowApi->EmptyEntryForm();
            CurrentEntryID = 0;
        }
        if (x.LeftID == 0 && x.RightID == 0) {
            link = 0;
        } else if (x.LeftID == 0) {
            link = x.RightID;
        } else if (x.RightID == 0) {
            link = x.LeftID;
        } else {
            std::int32_t left = x.LeftID;
            const std::int32_t y = TakeRightmost(left);
            TDDEntry &ye = must(*this, y);
            ye.RightID = x.RightID;
            ye.LeftID = left;
            syncLinks(ye);
            link = y;
        }
        if (x.SelectionID != 0)
            RemoveFromSelection(x.ID);
        const std::int32_t id = x.ID;
        fEntryTable[static_cast<std::size_t>(id - 1)].reset();
        fLinks[static_cast<std::size_t>(id - 1)] = TreeLinks{};
        fLowestFreeHint = std::min(fLowestFreeHint, id);
        if (ReservedEntryID == id)
            ReservedEntryID = 0;
        --count;
        found = true;
        ++fTreeVersion;
    }
    if (found && link != 0) {
        TDDEntry &e = must(*this, link);
        e.Weight = EntryWeight(e.LeftID) + EntryWeight(e.RightID);
        syncLinks(e);
        BalanceEntryTree(link);
    }
}

bool TDictDoc::DeleteEntry(const std::string &key, std::int32_t &link, std::int32_t &count)
{
    bool found = false;
    DeleteFromSubtree(key, link, count, found);
    if (!found)
        show(kDeletingMissingEntry);
    return found;
}

TDDEntry *TDictDoc::AddEntry(const std::string &name)
{
    TDDEntry *entry = InsertEntry(MakeEntryKey(name, fState.CaseSensitive), fState.StartID, fState.NumberOfEntries);
    if (entry) {
        // Packed as a file's names are: entries are added in their thousands by imports and pastes.
        entry->Name.assignPacked(std::string_view(name).substr(0, kKeyStringLength));
        UpdateEntryVisibility(entry->ID);
    }
    return entry;
}

bool TDictDoc::RemoveEntry(const std::string &name)
{
    return DeleteEntry(MakeEntryKey(name, fState.CaseSensitive), fState.StartID, fState.NumberOfEntries);
}

std::int32_t TDictDoc::SearchEntryTree(const std::string &key, std::int32_t startID, bool countPosition,
                                       bool tryInherited, bool caseSensitive, std::int32_t &position) const
{
    VisitedClasses visited;
    return searchTree(key, startID, countPosition, tryInherited, caseSensitive, position, visited);
}

std::int32_t TDictDoc::searchTree(const std::string &key, std::int32_t startID, bool countPosition, bool tryInherited,
                                  bool caseSensitive, std::int32_t &position, VisitedClasses &visited) const
{
    const std::string k = key.size() > kKeyStringLength ? key.substr(0, kKeyStringLength) : key;
    const bool counting = countPosition || !tryInherited;
    position = 0;
    std::int32_t link = startID;
    // A sound tree is never deeper than this; a damaged one cannot keep the search going.
    std::int32_t steps = fState.MaxID + 1;
    const EntryKeyCode code = EntryKeyCode::Of(k);
    while (link != 0 && steps-- > 0) {
        // A used slot has a weight of 2 or more in the index; anything else is no entry.
        if (link < 0 || static_cast<std::size_t>(link) > fLinks.size()
            || fLinks[static_cast<std::size_t>(link - 1)].Weight < 2)
            return 0;
        int order = 0;
        if (!compareNodeKey(link, k, code, order))
            return 0;
        if (order == 0) {
            if (counting)
                position += EntryWeight(LeftOf(link));
            return link;
        }
        if (order < 0) {
            if (counting)
                position += EntryWeight(LeftOf(link));
            link = RightOf(link);
        } else {
            link = LeftOf(link);
        }
    }
    if (!tryInherited)
        return 0;
    return findInherited(k, startID, countPosition, tryInherited, caseSensitive, position, visited);
}

std::int32_t TDictDoc::FindInheritedMember(const std::string &key, std::int32_t startID, bool countPosition,
                                           bool tryInherited, bool caseSensitive, std::int32_t &position) const
{
    VisitedClasses visited;
    return findInherited(key, startID, countPosition, tryInherited, caseSensitive, position, visited);
}

std::int32_t TDictDoc::findInherited(const std::string &key, std::int32_t startID, bool countPosition,
                                     bool tryInherited, bool caseSensitive, std::int32_t &position,
                                     VisitedClasses &visited) const
{
    const std::size_t q = FirstQualifier(key);
    if (q == std::string::npos)
        return 0;
    std::string classKey = MakeEntryKey(key.substr(0, q), caseSensitive);
    std::int32_t classPosition = 0;
    const std::int32_t classID = searchTree(classKey, startID, countPosition, tryInherited, caseSensitive,
                                            classPosition, visited);
    if (classID == 0 || !visited.insert(classID).second)
        return 0;
    const TDDEntry *classEntry = EntryAt(classID);
    if (!classEntry)
        return 0;
    const std::string qualifierAndMember = key.substr(q);
    std::int32_t result = 0;
    auto tryParent = [&](const std::string &parent) {
        std::string memberKey = parent + qualifierAndMember;
        if (memberKey.size() > 200)
            memberKey.resize(200);
        memberKey = MakeEntryKey(memberKey, caseSensitive);
        std::int32_t found = searchTree(memberKey, startID, countPosition, tryInherited, caseSensitive, position,
                                        visited);
        if (found != 0)
            result = found;
    };
    if (classEntry->IsDictionaryEntry) {
        const std::string &text = classEntry->Composition;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '^' && text[i] != '!')
                continue;
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\r'))
                ++j;
            std::size_t end = j;
            while (end < text.size() && IsNameChar(static_cast<unsigned char>(text[end])))
                ++end;
            if (end > j)
                tryParent(text.substr(j, end - j));
        }
    } else {
        TypedBlock parents;
        if (AllocBlock(parents, static_cast<std::int64_t>(classEntry->Composition.size())))
            parents.writeBytes(0, classEntry->Composition.data(),
                               static_cast<std::int64_t>(classEntry->Composition.size()));
        const std::int64_t n = entryrefs::Count(parents, false);
        for (std::int64_t i = 1; i <= n; ++i) {
            const entryrefs::TargetRef target = entryrefs::GetTargetRef(parents, i);
            if (target.DocRefID == 0 && target.TargetStr.size() > 1)
                tryParent(target.TargetStr.substr(1));
        }
    }
    return result;
}

std::int32_t TDictDoc::FindEntryID(const std::string &name) const
{
    if (name.empty())
        return 0;
    std::int32_t position = 0;
    return SearchEntryTree(MakeEntryKey(name, fState.CaseSensitive), fState.StartID, false, true, fState.CaseSensitive,
                           position);
}

void TDictDoc::MoveEntryContent(TDDEntry &target, std::unique_ptr<TDDEntry> source)
{
    if (!source)
        return;
    ::MoveEntryContent(*source, target);
    ++target.ChangeCount;
}

// Soundness ---------------------------------------------------------------------------------

bool TDictDoc::EntryTreeIsSound() const
{
    std::int32_t inTable = 0;
    for (const auto &slot : fEntryTable) {
        if (slot)
            ++inTable;
    }
    if (fState.NumberOfEntries != inTable)
        return false;
    if (fState.StartID == 0)
        return inTable == 0;
    std::vector<char> seen(fEntryTable.size() + 1, 0);
    // Post-order check without recursion: a damaged file may hold a chain as deep as the table.
    struct Frame {
        std::int32_t id;
        bool childrenDone;
    };
    std::vector<Frame> stack{{fState.StartID, false}};
    std::int32_t visited = 0;
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        const TDDEntry *e = EntryAt(frame.id);
        if (!e || e->ID != frame.id)
            return false;
        const TreeLinks &mirror = fLinks[static_cast<std::size_t>(frame.id - 1)];
        if (mirror.Left != e->LeftID || mirror.Right != e->RightID || mirror.Weight != e->Weight)
            return false;
        if (!frame.childrenDone) {
            if (seen[static_cast<std::size_t>(frame.id)])
                return false;
            seen[static_cast<std::size_t>(frame.id)] = 1;
            ++visited;
            stack.push_back({frame.id, true});
            for (const std::int32_t child : {e->LeftID, e->RightID}) {
                if (child == 0)
                    continue;
                if (child < 0 || child > fState.MaxID || !EntryAt(child))
                    return false;
                stack.push_back({child, false});
            }
            continue;
        }
        if (e->Weight != EntryWeight(e->LeftID) + EntryWeight(e->RightID))
            return false;
    }
    if (visited != inTable)
        return false;
    // Key order: strictly increasing in order.
    std::vector<std::int32_t> order;
    collectInOrder(fState.StartID, order, static_cast<std::size_t>(inTable));
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (CompareEntryKeys(EntryAt(order[i - 1])->Key, EntryAt(order[i])->Key) >= 0)
            return false;
    }
    return static_cast<std::int32_t>(order.size()) == inTable;
}

bool TDictDoc::StoredTreeIsSound() const
{
    const std::size_t slotCount = fEntryTable.size();
    if (fLinks.size() != slotCount)
        return false;
    const std::unique_ptr<TDDEntry> *const table = fEntryTable.data();
    const TreeLinks *const linkTable = fLinks.data();
    std::int32_t inTable = 0;
    for (std::size_t i = 0; i < slotCount; ++i)
        inTable += table[i] != nullptr;
    if (fState.NumberOfEntries != inTable)
        return false;
    const auto used = [table, slotCount](std::int32_t id) {
        return id >= 1 && static_cast<std::size_t>(id) <= slotCount && table[id - 1] != nullptr;
    };
    const auto links = [linkTable](std::int32_t id) -> const TreeLinks & { return linkTable[id - 1]; };
    // Links are fetched this many steps before they are used: in name order, or level by level,
    // they lie scattered over memory, and waiting for each in turn would cost more than all the
    // checking.
    constexpr std::size_t kAhead = 8;

    // The tree level by level from the root, so that the nodes of one level can be fetched
    // together. The marks end a loop and refuse a node reached twice. The weights give each node
    // its place in name order: the first place of its subtree and its left subtree's size.
    struct Visit {
        std::int32_t id;
        std::int32_t first; // the place of the subtree's first node in name order
    };
    // Only used slotCount, each marked once, are queued: never more than the table holds. Every
    // place is written before it is read (see below): neither array is cleared first.
    const std::size_t count = static_cast<std::size_t>(inTable);
    const std::unique_ptr<Visit[]> queue(new Visit[count + 1]);
    const std::unique_ptr<std::int32_t[]> order(new std::int32_t[count + 1]);
    const std::unique_ptr<std::uint8_t[]> seen(new std::uint8_t[slotCount + 1]());
    std::size_t queued = 0;
    if (fState.StartID != 0) {
        if (!used(fState.StartID))
            return false;
        seen[static_cast<std::size_t>(fState.StartID)] = 1;
        queue[queued++] = {fState.StartID, 0};
    }
    // A child is a free link (0) or a used slot not reached before.
    const auto fresh = [&](std::int32_t child) {
        if (child == 0)
            return true;
        if (!used(child) || seen[static_cast<std::size_t>(child)])
            return false;
        seen[static_cast<std::size_t>(child)] = 1;
        return true;
    };
    for (std::size_t i = 0; i < queued; ++i) {
        // Two steps: a node's own links twice as far ahead, and once they are in, its children's,
        // whose weights its visit reads.
        if (i + 2 * kAhead < queued)
            __builtin_prefetch(&links(queue[i + 2 * kAhead].id));
        if (i + kAhead < queued) {
            const TreeLinks &ahead = links(queue[i + kAhead].id);
            if (used(ahead.Left))
                __builtin_prefetch(&links(ahead.Left));
            if (used(ahead.Right))
                __builtin_prefetch(&links(ahead.Right));
        }
        const Visit visit = queue[i];
        const TreeLinks &node = links(visit.id);
        if (!fresh(node.Left) || !fresh(node.Right))
            return false;
        // Weights are sums of stored words: added wide, so a damaged one cannot overflow.
        const std::int64_t leftWeight = node.Left == 0 ? 1 : links(node.Left).Weight;
        const std::int64_t rightWeight = node.Right == 0 ? 1 : links(node.Right).Weight;
        if (node.Weight != leftWeight + rightWeight)
            return false;
        const std::int64_t place = visit.first + leftWeight - 1;
        if (leftWeight < 1 || rightWeight < 1 || place >= inTable)
            return false;
        order[static_cast<std::size_t>(place)] = visit.id;
        if (node.Left != 0)
            queue[queued++] = {node.Left, visit.first};
        if (node.Right != 0)
            queue[queued++] = {node.Right, static_cast<std::int32_t>(place + 1)};
    }
    // Every entry reached once, every weight the sum of its children's: a whole tree whose
    // weights are its subtrees' sizes plus one, so every place was given exactly once.
    if (queued != count)
        return false;

    // Neighbours in name order: different codes decide without the entries, and so do the
    // lengths when both keys lie whole in the code; only keys that tie beyond that need their
    // entries (rare: the code holds nearly every name whole).
    const TreeLinks *before = count > 0 ? &links(order[0]) : nullptr;
    for (std::size_t i = 1; i < count; ++i) {
        if (i + 2 * kAhead < count)
            __builtin_prefetch(&links(order[i + 2 * kAhead]));
        const TreeLinks &node = links(order[i]);
        if (const auto codes = node.Code <=> before->Code; codes != 0) {
            if (codes < 0)
                return false;
        } else if (before->KeyLength > kEntryKeyCodeBytes || node.KeyLength > kEntryKeyCodeBytes) {
            if (CompareEntryKeys(table[order[i - 1] - 1]->Key, table[order[i] - 1]->Key) >= 0)
                return false;
        } else if (before->KeyLength >= node.KeyLength) {
            return false;
        }
        before = &node;
    }
    return true;
}

std::int32_t TDictDoc::RebuildEntryTree()
{
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < fEntryTable.size(); ++i) {
        if (fEntryTable[i])
            ids.push_back(static_cast<std::int32_t>(i + 1));
    }
    std::stable_sort(ids.begin(), ids.end(), [this](std::int32_t a, std::int32_t b) {
        return CompareEntryKeys(EntryAt(a)->Key, EntryAt(b)->Key) < 0;
    });
    std::int32_t dropped = 0;
    std::vector<std::int32_t> unique;
    for (const std::int32_t id : ids) {
        if (!unique.empty() && CompareEntryKeys(EntryAt(unique.back())->Key, EntryAt(id)->Key) == 0) {
            fEntryTable[static_cast<std::size_t>(id - 1)].reset();
            ++dropped;
            continue;
        }
        unique.push_back(id);
    }
    // A balanced tree over the sorted IDs, built without recursion.
    struct Range {
        std::size_t lo, hi; // [lo, hi)
        std::int32_t *link;
    };
    fState.StartID = 0;
    std::vector<Range> work{{0, unique.size(), &fState.StartID}};
    while (!work.empty()) {
        const Range r = work.back();
        work.pop_back();
        if (r.lo >= r.hi) {
            *r.link = 0;
            continue;
        }
        const std::size_t mid = r.lo + (r.hi - r.lo) / 2;
        TDDEntry &e = *EntryAt(unique[mid]);
        *r.link = e.ID;
        e.Weight = static_cast<std::int32_t>(r.hi - r.lo) + 1;
        e.SelectionID = 0;
        work.push_back({r.lo, mid, &e.LeftID});
        work.push_back({mid + 1, r.hi, &e.RightID});
    }
    fState.NumberOfEntries = static_cast<std::int32_t>(unique.size());
    RefreshTreeIndex();
    fState.SelectionID = -1;
    HasSelection = false;
    SingleSelection = false;
    fLowestFreeHint = 1;
    ++fTreeVersion;
    return dropped;
}

// Selection chain -------------------------------------------------------------------------------

void TDictDoc::RemoveFromSelection(std::int32_t id)
{
    TDDEntry *x = EntryAt(id);
    if (!x || x->SelectionID == 0)
        return;
    if (fState.SelectionID == id) {
        fState.SelectionID = x->SelectionID;
    } else {
        std::int32_t link = fState.SelectionID;
        std::int32_t steps = fState.MaxID;
        while (link > 0 && steps-- > 0) {
            TDDEntry *p = EntryAt(link);
            if (!p)
                break;
            if (p->SelectionID == id) {
                p->SelectionID = x->SelectionID;
                break;
            }
            link = p->SelectionID;
        }
    }
    x->SelectionID = 0;
    if (fSelectionTail == id)
        fSelectionTail = 0;
    if (fState.SelectionID <= 0) {
        fState.SelectionID = -1;
        HasSelection = false;
        SingleSelection = false;
    }
}

bool TDictDoc::SelectionChainIsSound() const
{
    std::int32_t marked = 0;
    for (const auto &slot : fEntryTable) {
        if (slot && slot->SelectionID != 0)
            ++marked;
    }
    std::int32_t link = fState.SelectionID;
    std::int32_t onChain = 0;
    while (link != -1) {
        const TDDEntry *e = EntryAt(link);
        if (!e || e->SelectionID == 0 || ++onChain > marked)
            return false;
        link = e->SelectionID;
    }
    return onChain == marked;
}

void TDictDoc::ClearSelection()
{
    for (const auto &slot : fEntryTable) {
        if (slot)
            slot->SelectionID = 0;
    }
    fState.SelectionID = -1;
    fSelectionTail = 0;
    HasSelection = false;
    SingleSelection = false;
    SelectedEntryID = 0;
}

// Text templates ------------------------------------------------------------------------------

const std::string &TDictDoc::TextTemplateText(int i) const
{
    static const std::string none;
    if (i < 1 || i > kTextTemplateCount)
        return none;
    return fTextTemplateTexts[static_cast<std::size_t>(i - 1)];
}

void TDictDoc::SetTextTemplate(int i, const std::string &name, const std::string &text)
{
    if (i < 1 || i > kTextTemplateCount)
        return;
    TextTemplateType &t = fState.TextTemplate[static_cast<std::size_t>(i - 1)];
    t.Name = name.substr(0, std::min<std::size_t>(name.size(), 40));
    fTextTemplateTexts[static_cast<std::size_t>(i - 1)] = text;
    t.Len = static_cast<std::int32_t>(text.size());
}

// The data dictionary ---------------------------------------------------------------------------

TDataDoc::TDataDoc(std::string fileType) : TDictDoc(std::move(fileType))
{
    // Every dictionary made holds the whole table, most of a megabyte of records: its pages are had
    // at once rather than a fault each as the records are made.
    fNamespaces.reserve(kNamespaceRecordCount);
    platform::MakePagesNow(fNamespaces.data(), kNamespaceRecordCount * sizeof(NamespaceRec));
    fNamespaces.resize(kNamespaceRecordCount);
}

LanguageSettingsRec *TDataDoc::LanguageSettings(std::int16_t code)
{
    if (code < 1 || static_cast<std::size_t>(code) > kLanguageCount)
        return nullptr;
    return &fLanguages[static_cast<std::size_t>(code - 1)];
}
