// A reader that puts its entries into their slots with the links its file carries may check the
// tree from the index alone and give the list statuses in slot order (CheckStoredTreeAfterRead):
// the outcome must be the one the full check and the walk in name order give
// (CheckEntryTreeAfterRead), on sound trees of any shape and on damaged ones alike.
#include "DictionaryTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr MessageNumber kUnexpectedXMLData = 2743;

// Everything of a document that the two checks may touch, one line per slot.
std::string snapshot(const TDictDoc &doc)
{
    std::ostringstream out;
    out << "start " << doc.fState.StartID << " count " << doc.fState.NumberOfEntries << " selection "
        << doc.fState.SelectionID << " flags " << doc.HasSelection << doc.SingleSelection << "\n";
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *e = doc.EntryAt(id);
        if (!e)
            continue;
        out << id << " " << e->Key << " L" << e->LeftID << " R" << e->RightID << " W" << e->Weight << " S"
            << e->SelectionID << " status " << int(e->ListStatus) << "\n";
    }
    return out.str();
}

// The IDs in key order, from the document's own walk (the tree is sound when this is called).
std::vector<std::int32_t> idsInOrder(const TDictDoc &doc)
{
    std::vector<std::int32_t> ids;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (doc.BinaryEach(walk, doc.fState.StartID, e))
        ids.push_back(e->ID);
    return ids;
}

// Gives the sorted IDs [lo, hi) a tree of a shape the random source picks; returns its root.
std::int32_t shapeTree(TDictDoc &doc, const std::vector<std::int32_t> &ids, std::size_t lo, std::size_t hi,
                       std::mt19937 &random)
{
    if (lo >= hi)
        return 0;
    const std::size_t root = lo + random() % (hi - lo);
    TDDEntry &e = *doc.EntryAt(ids[root]);
    e.LeftID = shapeTree(doc, ids, lo, root, random);
    e.RightID = shapeTree(doc, ids, root + 1, hi, random);
    e.Weight = static_cast<std::int32_t>(hi - lo) + 1;
    return e.ID;
}

const std::vector<std::string> kNamespaces = {"", "Sales:", "sales:", "Hidden:", "HIDDEN:", ":", "Stock:", "Gone:"};
const std::vector<std::string> kBases = {"Order", "ORDER", "order", "Customer", "Line", "A", "B"};
const std::vector<std::string> kQualifiers = {".", "'", "$", "-"};
const std::vector<std::string> kMembers = {"Total", "x", "Date", "Item"};
const std::vector<std::int32_t> kTypes = {0,      0x800,     0x1000,    0x800000,   0x1000000,  0x10,
                                          0x1010, 0x4000000, 0x2000000, 0x20000000, 0x7FFFFFFF, 0x1800};
const std::vector<std::uint8_t> kStaleStatuses = {kListHiddenNamespace, kListExpandedOwner, kListHiddenMember,
                                                  kListPlain};

// The namespace table the statuses are judged by: some hidden from the dictionary's list, some
// from the requirements' list.
void giveNamespaces(TDataDoc &dictionary, std::mt19937 &random)
{
    const std::vector<std::string> names = {"Sales", "Hidden", "Stock", "hidden"};
    dictionary.fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        NamespaceRec &record = dictionary.fNamespaces[i + 1];
        record.Name = names[i];
        record.VisibleEntries = random() % 2 == 0;
        record.VisibleRqts = random() % 2 == 0;
    }
}

enum class Damage { None, Some };

// A document made afresh from a seed: the same seed gives the same document, so that each of the
// two checks gets its own copy. Entries are named over namespaces, owners and members (nested,
// orphaned), given a tree of any shape, a selection, and, with Damage::Some, a few faults of the
// kinds a damaged file holds.
std::unique_ptr<TDictDoc> makeDocument(std::uint32_t seed, bool dictionary, Damage damage, bool collapsedOwners)
{
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return random() % n; };
    std::unique_ptr<TDictDoc> doc;
    if (dictionary)
        doc = std::make_unique<TDataDoc>();
    else
        doc = std::make_unique<TDictDoc>("MRQT");
    doc->fState.CaseSensitive = pick(4) == 0;
    doc->fState.TreeStructure = pick(4) != 0;
    if (auto *data = dynamic_cast<TDataDoc *>(doc.get()))
        giveNamespaces(*data, random);

    const std::size_t wanted = 1 + pick(40);
    for (std::size_t i = 0; i < wanted; ++i) {
        std::string name = kNamespaces[pick(kNamespaces.size())] + kBases[pick(kBases.size())];
        for (std::size_t depth = pick(3); depth > 0; --depth) {
            const std::string qualifier = dictionary ? kQualifiers[pick(kQualifiers.size())] : std::string(".");
            name += qualifier + kMembers[pick(kMembers.size())];
        }
        if (TDDEntry *e = doc->AddEntry(name))
            e->Type = dictionary ? kTypes[pick(kTypes.size())] : 0;
    }
    // A tree of any shape holds together as long as its order and weights do.
    if (pick(2) == 0) {
        const std::vector<std::int32_t> ids = idsInOrder(*doc);
        doc->fState.StartID = shapeTree(*doc, ids, 0, ids.size(), random);
    }
    // Statuses left from before, as a reader may find its entries: all but a collapsed owner, unless
    // asked for.
    for (std::int32_t id = 1; id <= doc->MaxID(); ++id) {
        if (TDDEntry *e = doc->EntryAt(id)) {
            e->ListStatus = kStaleStatuses[pick(kStaleStatuses.size())];
            if (collapsedOwners && pick(3) == 0)
                e->ListStatus = kListCollapsedOwner;
        }
    }
    for (std::size_t n = pick(4); n > 0; --n)
        doc->AddToSelection(static_cast<std::int32_t>(1 + pick(static_cast<std::size_t>(doc->MaxID()))));

    if (damage == Damage::None)
        return doc;
    const auto anyUsed = [&]() -> TDDEntry * {
        for (int tries = 0; tries < 100; ++tries) {
            if (TDDEntry *e = doc->EntryAt(static_cast<std::int32_t>(1 + pick(static_cast<std::size_t>(doc->MaxID())))))
                return e;
        }
        return nullptr;
    };
    const auto anyID = [&] { return static_cast<std::int32_t>(pick(static_cast<std::size_t>(doc->MaxID()) + 6)) - 2; };
    for (std::size_t n = 1 + pick(3); n > 0; --n) {
        TDDEntry *e = anyUsed();
        TDDEntry *other = anyUsed();
        if (!e || !other)
            break;
        switch (pick(12)) {
        case 0: // a link anywhere: free, used, out of range, negative, itself
            (pick(2) == 0 ? e->LeftID : e->RightID) = anyID();
            break;
        case 1: // a link to another entry: a second parent, or a loop back up
            (pick(2) == 0 ? e->LeftID : e->RightID) = other->ID;
            break;
        case 2: // a subtree cut off
            (pick(2) == 0 ? e->LeftID : e->RightID) = 0;
            break;
        case 3: // a weight off by a little
            e->Weight += static_cast<std::int32_t>(pick(5)) - 2;
            break;
        case 4: // two keys swapped: the order breaks
            std::swap(e->Key, other->Key);
            std::swap(e->Name, other->Name);
            break;
        case 5: // two entries of one key
            e->Key = other->Key;
            e->Name = other->Name;
            break;
        case 6:
            doc->fState.StartID = anyID();
            break;
        case 7:
            doc->fState.NumberOfEntries += static_cast<std::int32_t>(pick(3)) - 1;
            break;
        case 8: { // an entry in the table that the tree does not reach, perhaps of a key it has
            std::int32_t free = 1;
            while (free < doc->MaxID() && doc->EntryAt(free))
                ++free;
            if (free >= doc->MaxID())
                break;
            std::unique_ptr<TDDEntry> orphan(doc->NewEntry());
            orphan->ID = free;
            orphan->Weight = 2;
            orphan->Name = pick(2) == 0 ? other->Name.str() : "Orphan" + std::to_string(free);
            orphan->Key = MakeEntryKey(orphan->Name, doc->fState.CaseSensitive);
            doc->StoreEntryInSlot(std::move(orphan));
            break;
        }
        case 9: // a selection chain that loops or runs into nothing
            e->SelectionID = pick(2) == 0 ? other->ID : anyID();
            break;
        case 10:
            doc->fState.SelectionID = anyID();
            break;
        default: // a key the tree orders by, longer than the index's code
            e->Key = std::string(60, 'Z') + e->Key.str();
            break;
        }
    }
    return doc;
}

struct Outcome {
    bool refused = false; // entries of one key had to be left out
    std::string document;
};

Outcome checkedTheFullWay(TDictDoc &doc)
{
    LastError = 0;
    doc.CheckEntryTreeAfterRead();
    Outcome outcome{LastError == kUnexpectedXMLData, snapshot(doc)};
    LastError = 0;
    return outcome;
}

Outcome checkedFromTheIndex(TDictDoc &doc)
{
    LastError = 0;
    const bool refused = doc.CheckStoredTreeAfterRead() > 0;
    Outcome outcome{refused, snapshot(doc)};
    EXPECT_EQ(LastError, 0);
    LastError = 0;
    return outcome;
}

class StoredTreeCheck : public ::testing::Test {
protected:
    void SetUp() override { ResetDocumentSlots(); }
    void TearDown() override { ResetDocumentSlots(); }

    // Both ways on two copies of the document the maker gives; the dictionary itself is the
    // current one (its own namespaces hide entries), a requirement document is judged by a
    // current dictionary of its own.
    void expectSameOutcome(const std::function<std::unique_ptr<TDictDoc>()> &make, const std::string &what)
    {
        TDataDoc current;
        std::mt19937 random(7);
        giveNamespaces(current, random);
        for (const bool withCurrent : {true, false}) {
            ResetDocumentSlots();
            Outcome expected, actual;
            bool fullSound = false, indexSound = false;
            {
                std::unique_ptr<TDictDoc> doc = make();
                if (withCurrent) {
                    ASSERT_TRUE(doc->IsDataDictionary() ? doc->InitDocRef() : current.InitDocRef()) << what;
                }
                doc->RefreshTreeIndex();
                fullSound = doc->EntryTreeIsSound();
                expected = checkedTheFullWay(*doc);
            }
            {
                std::unique_ptr<TDictDoc> doc = make();
                if (withCurrent && doc->IsDataDictionary()) {
                    ASSERT_TRUE(doc->InitDocRef()) << what;
                }
                doc->RefreshTreeIndex();
                indexSound = doc->StoredTreeIsSound();
                actual = checkedFromTheIndex(*doc);
            }
            ASSERT_EQ(fullSound, indexSound) << what;
            ASSERT_EQ(expected.refused, actual.refused) << what;
            ASSERT_EQ(expected.document, actual.document) << what;
        }
    }
};

// Trees a reader meets, sound and damaged, each named by what is wrong with it.
TEST_F(StoredTreeCheck, TheTwoWaysAgreeOnATableOfTrees)
{
    const auto named = [](std::initializer_list<const char *> names, bool dictionary = true) {
        std::unique_ptr<TDictDoc> doc;
        if (dictionary)
            doc = std::make_unique<TDataDoc>();
        else
            doc = std::make_unique<TDictDoc>("MRQT");
        doc->fState.TreeStructure = true;
        std::int32_t type = 0x800;
        for (const char *name : names) {
            TDDEntry *e = doc->AddEntry(name);
            e->Type = dictionary ? type : 0;
            type = type == 0x800 ? 0x800000 : 0x800;
        }
        return doc;
    };
    const auto entry = [](TDictDoc &doc, const char *name) { return doc.EntryAt(doc.FindEntryID(name)); };
    const std::initializer_list<const char *> five = {"Order", "Order.Total", "Hidden:Thing", "Customer",
                                                      "Customer'Name"};
    struct Case {
        const char *what;
        std::function<std::unique_ptr<TDictDoc>()> make;
        bool sound;
    };
    const std::vector<Case> cases = {
        {"no entries", [&] { return named({}); }, true},
        {"no entries but a root",
         [&] {
             auto doc = named({});
             doc->fState.StartID = 3;
             return doc;
         },
         false},
        {"balanced", [&] { return named(five); }, true},
        {"requirements with members",
         [&] {
             return named({"R1", "R1.a", "R1.b.c", "R2", "R3.x"}, false);
         },
         true},
        {"a chain to the right",
         [&] {
             auto doc = named(five);
             const std::vector<std::int32_t> ids = idsInOrder(*doc);
             for (std::size_t i = 0; i < ids.size(); ++i) {
                 TDDEntry *e = doc->EntryAt(ids[i]);
                 e->LeftID = 0;
                 e->RightID = i + 1 < ids.size() ? ids[i + 1] : 0;
                 e->Weight = static_cast<std::int32_t>(ids.size() - i) + 1;
             }
             doc->fState.StartID = ids.front();
             return doc;
         },
         true},
        {"a loop back to the root",
         [&] {
             auto doc = named(five);
             const std::vector<std::int32_t> ids = idsInOrder(*doc);
             doc->EntryAt(ids.back())->RightID = doc->fState.StartID;
             return doc;
         },
         false},
        {"an entry reached twice",
         [&] {
             auto doc = named(five);
             TDDEntry *root = doc->EntryAt(doc->fState.StartID);
             if (root->LeftID != 0 && root->RightID != 0)
                 doc->EntryAt(root->RightID)->LeftID = root->LeftID;
             return doc;
         },
         false},
        {"a link to itself",
         [&] {
             auto doc = named(five);
             TDDEntry *root = doc->EntryAt(doc->fState.StartID);
             root->LeftID = root->ID;
             return doc;
         },
         false},
        {"a link to a free slot",
         [&] {
             auto doc = named(five);
             doc->EntryAt(idsInOrder(*doc).front())->LeftID = doc->MaxID() - 1;
             return doc;
         },
         false},
        {"a link beyond the table",
         [&] {
             auto doc = named(five);
             doc->EntryAt(idsInOrder(*doc).back())->RightID = doc->MaxID() + 1;
             return doc;
         },
         false},
        {"a negative link",
         [&] {
             auto doc = named(five);
             doc->EntryAt(idsInOrder(*doc).back())->RightID = -1;
             return doc;
         },
         false},
        {"a weight one too many",
         [&] {
             auto doc = named(five);
             doc->EntryAt(doc->fState.StartID)->Weight += 1;
             return doc;
         },
         false},
        {"a leaf of weight zero",
         [&] {
             auto doc = named(five);
             doc->EntryAt(idsInOrder(*doc).front())->Weight = 0;
             return doc;
         },
         false},
        {"two keys out of order",
         [&] {
             auto doc = named(five);
             std::swap(entry(*doc, "Order")->Key, entry(*doc, "Customer")->Key);
             return doc;
         },
         false},
        {"two entries of one key",
         [&] {
             auto doc = named(five);
             entry(*doc, "Order")->Key = entry(*doc, "Customer")->Key;
             return doc;
         },
         false},
        {"an entry outside the tree",
         [&] {
             auto doc = named(five);
             std::unique_ptr<TDDEntry> orphan(doc->NewEntry());
             orphan->ID = doc->MaxID() - 1;
             orphan->Name = "Orphan";
             orphan->Key = MakeEntryKey("Orphan", false);
             doc->StoreEntryInSlot(std::move(orphan));
             return doc;
         },
         false},
        {"a count one short",
         [&] {
             auto doc = named(five);
             doc->fState.NumberOfEntries -= 1;
             return doc;
         },
         false},
        {"a root on a free slot",
         [&] {
             auto doc = named(five);
             doc->fState.StartID = doc->MaxID() - 1;
             return doc;
         },
         false},
        {"a selection that loops",
         [&] {
             auto doc = named(five);
             doc->AddToSelection(1);
             doc->AddToSelection(2);
             doc->EntryAt(2)->SelectionID = 1;
             return doc;
         },
         true},
        {"long keys that tie in their code",
         [&] {
             return named({"Customer.Delivery.Address.Building.Floor.Room.Field0001",
                           "Customer.Delivery.Address.Building.Floor.Room.Field0002",
                           "Customer.Delivery.Address.Building.Floor.Room.Field0003"});
         },
         true},
    };
    for (const Case &c : cases) {
        {
            auto doc = c.make();
            doc->RefreshTreeIndex();
            EXPECT_EQ(doc->EntryTreeIsSound(), c.sound) << c.what;
        }
        expectSameOutcome(c.make, c.what);
    }
}

// Owners and members, hidden namespaces and orphans: the list statuses come out alike, for data
// dictionaries and requirement documents, as the current dictionary or not.
TEST_F(StoredTreeCheck, TheTwoWaysAgreeOnRandomSoundTrees)
{
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        for (const bool dictionary : {true, false}) {
            expectSameOutcome([&] { return makeDocument(seed, dictionary, Damage::None, false); },
                              "seed " + std::to_string(seed) + (dictionary ? " dictionary" : " requirements"));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(StoredTreeCheck, TheTwoWaysAgreeOnRandomDamagedTrees)
{
    for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
        const bool dictionary = seed % 3 != 0;
        expectSameOutcome([&] { return makeDocument(seed, dictionary, Damage::Some, false); },
                          "seed " + std::to_string(seed) + (dictionary ? " dictionary" : " requirements"));
        if (HasFatalFailure())
            return;
    }
}

// A collapsed owner hides its members only in the walk in name order: the check falls back to it.
TEST_F(StoredTreeCheck, CollapsedOwnersStillHideTheirMembers)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        expectSameOutcome([&] { return makeDocument(seed, true, seed % 2 ? Damage::Some : Damage::None, true); },
                          "seed " + std::to_string(seed));
        if (HasFatalFailure())
            return;
    }
    auto doc = std::make_unique<TDataDoc>();
    doc->AddEntry("Order")->Type = 0x800;
    doc->AddEntry("Order.Total")->Type = 0x1000000;
    doc->EntryAt(doc->FindEntryID("Order"))->ListStatus = kListCollapsedOwner;
    EXPECT_EQ(doc->CheckStoredTreeAfterRead(), 0);
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order.Total"))->ListStatus, kListHiddenMember);
}

} // namespace
