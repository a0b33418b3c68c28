#include "DictionaryTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "runtime/MyException.h"

#include <gtest/gtest.h>

using dicttest::FakeWindow;

namespace {

std::vector<std::string> visibleNames(const TDictDoc &doc, std::uint32_t mask, std::int32_t first, std::int32_t last)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (doc.EachVisible(walk, doc.fState.StartID, e, mask, first, last))
        names.push_back(e->Name);
    EXPECT_EQ(walk.Count, 0);
    return names;
}

TEST(EntryWalks, AnEmptyTreeEndsAtOnce)
{
    TDataDoc doc;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    EXPECT_FALSE(doc.BinaryEach(walk, 0, e));
    EXPECT_FALSE(doc.EachVisible(walk, 0, e, entrykind::All, 1, 20));
    EXPECT_FALSE(doc.EachVisibleByType(walk, 0, e, entrykind::All, 1, 20));
}

TEST(EntryWalks, WindowsOfListPositions)
{
    TDataDoc doc;
    for (const char *name : {"d", "b", "e", "a", "c"})
        doc.AddEntry(name);
    EXPECT_EQ(visibleNames(doc, entrykind::All, 1, 20), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(visibleNames(doc, entrykind::All, 3, 4), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(visibleNames(doc, entrykind::All, 5, 9), (std::vector<std::string>{"e"}));
    EXPECT_TRUE(visibleNames(doc, entrykind::All, 6, 9).empty());

    // A large tree: the window is found through the weights.
    TDataDoc big;
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%05d", i);
        big.AddEntry(name);
    }
    const auto window = visibleNames(big, entrykind::All, 2500, 2502);
    EXPECT_EQ(window, (std::vector<std::string>{"N02499", "N02500", "N02501"}));
}

TEST(EntryWalks, KindMasksAndTypeZero)
{
    FakeWindow window;
    TDataDoc doc;
    doc.SetWindowApi(&window);
    doc.AddEntry("untyped");
    doc.AddEntry("klass")->Type = static_cast<std::int32_t>(entrykind::Class);
    doc.AddEntry("flow")->Type = 0x400;
    // Unfiltered, every entry is shown.
    EXPECT_EQ(visibleNames(doc, entrykind::All, 1, 10).size(), 3u);
    // Filtered with every kind: an entry of Type 0 still counts.
    doc.fState.TreeStructure = true;
    EXPECT_EQ(visibleNames(doc, entrykind::All, 1, 10), (std::vector<std::string>{"flow", "klass", "untyped"}));
    // Any other mask: only the entries of those kinds.
    EXPECT_EQ(visibleNames(doc, entrykind::Class, 1, 10), (std::vector<std::string>{"klass"}));
    EXPECT_EQ(doc.PositionOfEntryByType(doc.fState.StartID, 0x400 | entrykind::Class, doc.FindEntryID("klass")), 2);
    EXPECT_EQ(doc.PositionOfEntryByType(doc.fState.StartID, entrykind::Class, doc.FindEntryID("flow")), 0);
}

TEST(EntryWalks, ANameOrderWalkSurvivesChangesToTheTree)
{
    TDataDoc doc;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "K%03d", i * 2);
        doc.AddEntry(name);
    }
    EntryWalk walk;
    TDDEntry *e = nullptr;
    std::vector<std::string> seen;
    int step = 0;
    while (doc.BinaryEach(walk, doc.fState.StartID, e)) {
        seen.push_back(e->Name);
        // Rebalancing between steps must not disturb the order handed out.
        if (++step % 10 == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "A%03d", step);
            doc.AddEntry(name);
        }
    }
    ASSERT_EQ(seen.size(), 200u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(EntryWalks, ANilEntryInTheTreeIsReported)
{
    TDataDoc doc;
    doc.AddEntry("b");
    doc.AddEntry("a");
    doc.EntryAt(doc.fState.StartID)->LeftID = 9; // a free slot
    doc.RefreshTreeIndex();
    EntryWalk walk;
    TDDEntry *e = nullptr;
    EXPECT_THROW(
        {
            while (doc.BinaryEach(walk, doc.fState.StartID, e)) {
            }
        },
        MyException);
}

TEST(ListStatus, CollapsingAnOwnerHidesItsMembers)
{
    FakeWindow window;
    TDataDoc doc;
    doc.SetWindowApi(&window);
    doc.fState.TreeStructure = true;
    TDDEntry *owner = doc.AddEntry("C");
    owner->Type = static_cast<std::int32_t>(entrykind::Class);
    const char *members[] = {"C'x", "C.x", "C$x", "C-x"};
    const std::uint32_t kinds[] = {entrykind::Attribute, entrykind::Operation, entrykind::Property, entrykind::Event};
    for (int i = 0; i < 4; ++i)
        doc.AddEntry(members[i])->Type = static_cast<std::int32_t>(kinds[i]);
    doc.AddEntry("C1");
    doc.UpdateAllEntryVisibility();
    EXPECT_EQ(owner->ListStatus, kListExpandedOwner);

    doc.ToggleExpanded(owner->ID);
    EXPECT_EQ(owner->ListStatus, kListCollapsedOwner);
    for (const char *m : members)
        EXPECT_EQ(doc.EntryAt(doc.FindEntryID(m))->ListStatus, kListHiddenMember) << m;
    EXPECT_EQ(visibleNames(doc, entrykind::All, 1, 10), (std::vector<std::string>{"C", "C1"}));
    // BinaryEach still hands out every entry.
    EXPECT_EQ(dicttest::namesInOrder(doc).size(), 6u);
    // A collapsed owner stays collapsed when its visibility is recomputed.
    doc.UpdateEntryVisibility(owner->ID);
    EXPECT_EQ(owner->ListStatus, kListCollapsedOwner);

    doc.ToggleExpanded(owner->ID);
    for (const char *m : members)
        EXPECT_EQ(doc.EntryAt(doc.FindEntryID(m))->ListStatus, kListPlain) << m;
}

TEST(ListStatus, MemberDetectionRules)
{
    struct Case {
        const char *name;
        std::uint32_t type;
        bool member;
    } cases[] = {
        {"C-evt", entrykind::Event, true},
        {"Cevt", entrykind::Event, false}, // an event without "-" is not a member
        {"Cop", entrykind::Event | entrykind::Operation, true},
        {"C'a", entrykind::Attribute, true},
        {"Plain", 0x400, false},
    };
    for (const Case &c : cases) {
        TDDEntry e;
        e.Name = c.name;
        e.Type = static_cast<std::int32_t>(c.type);
        EXPECT_EQ(IsMemberKind(e), c.member) << c.name;
    }
    // In a requirement document members carry a "." and owners are named by what precedes it.
    TDictDoc rqt("MRQT");
    rqt.AddEntry("R1");
    rqt.AddEntry("R1.2");
    rqt.AddEntry("R2");
    EXPECT_TRUE(rqt.HasMemberEntries(*rqt.EntryAt(rqt.FindEntryID("R1"))));
    EXPECT_FALSE(rqt.HasMemberEntries(*rqt.EntryAt(rqt.FindEntryID("R2"))));
    EXPECT_TRUE(rqt.IsMemberEntry(*rqt.EntryAt(rqt.FindEntryID("R1.2"))));
}

TEST(ListStatus, HiddenNamespacesFollowTheCurrentDictionary)
{
    FakeWindow window;
    TDataDoc doc;
    doc.SetWindowApi(&window);
    doc.AddEntry("Sales:Order");
    doc.AddEntry("Stock:Item");
    // Record 0 is the root, without a name.
    doc.fNamespaces[1].Name = "Sales";
    doc.fNamespaces[1].VisibleRqts = true;
    doc.fNamespaces[2].Name = "Stock";
    doc.fNamespaces[2].VisibleEntries = true;
    doc.fNamespaces[2].VisibleRqts = true;
    doc.fDefaults.NumberOfCodeFolders = 2;
    std::int32_t index = 0;
    // No current dictionary, or TreeStructure off: nothing is hidden.
    EXPECT_FALSE(doc.NamespaceHidden("Sales", index));
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(&doc, nullptr));
    ASSERT_EQ(CurrentDictionary(), &doc);
    EXPECT_FALSE(doc.NamespaceHidden("Sales", index));
    doc.fState.TreeStructure = true;
    EXPECT_TRUE(doc.NamespaceHidden("sales", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(doc.NamespaceHidden("Stock", index));
    doc.RefreshNamespaceVisibility();
    EXPECT_EQ(visibleNames(doc, entrykind::All, 1, 10), (std::vector<std::string>{"Stock:Item"}));

    // Another document follows the other flag.
    TDictDoc rqt("MRQT");
    rqt.fState.TreeStructure = true;
    EXPECT_FALSE(rqt.NamespaceHidden("Sales", index));
    ReleaseDocumentSlot(&doc);
    EXPECT_EQ(CurrentDictionary(), nullptr);
}

} // namespace
