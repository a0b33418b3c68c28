#include "DictionaryTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "runtime/messages/MyException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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

// A walk keeps the key it handed out last from the tree's index (whole when it fits in its code,
// from the entry otherwise) and finds its place by it after the tree changed. Deleting the
// entry just handed out, and the one after it, must neither repeat nor skip an entry, whatever the
// key's length and bytes.
TEST(EntryWalks, DeletingDuringAWalkKeepsTheOrderForShortAndLongKeys)
{
    const std::vector<std::string> stems = {
        "K",                                                     // short keys
        "KEY-OF-EXACTLY16",                                      // sixteen bytes and more: one word of the code
        "A-KEY-OF-FORTY-FIVE-BYTES-BEFORE-ITS-DIGITS--",         // forty-eight bytes and more: the edge of the code
        "A-KEY-WELL-BEYOND-FORTY-EIGHT-BYTES-SHARING-THEM-ALL-", // long keys sharing their whole code
        std::string("NUL\0PADDED", 10),                          // a zero byte inside the code
        std::string("\xE9\xFF", 2) + "HIGH-BYTES-",              // bytes above 127 order unsigned
    };
    for (const std::string &stem : stems) {
        SCOPED_TRACE(stem);
        TDataDoc doc;
        std::vector<std::string> all;
        for (int i = 0; i < 300; ++i) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%03d", i);
            const std::string name = stem + digits;
            ASSERT_NE(doc.AddEntry(name), nullptr);
            all.push_back(MakeEntryKey(name, false));
        }
        // Also a key that is a prefix of the others and one that ends in zero bytes.
        ASSERT_NE(doc.AddEntry(stem), nullptr);
        ASSERT_NE(doc.AddEntry(stem + std::string(2, '\0')), nullptr);
        all.push_back(MakeEntryKey(stem, false));
        all.push_back(MakeEntryKey(stem + std::string(2, '\0'), false));
        std::sort(all.begin(), all.end(),
                  [](const std::string &a, const std::string &b) { return CompareEntryKeys(a, b) < 0; });

        EntryWalk walk;
        TDDEntry *e = nullptr;
        std::vector<std::string> seen;
        int step = 0;
        while (doc.BinaryEach(walk, doc.fState.StartID, e)) {
            seen.push_back(e->Key);
            const std::string key = e->Key;
            if (step % 3 == 0) {
                ASSERT_TRUE(doc.RemoveEntry(e->Name)); // the entry just handed out
            } else if (step % 3 == 1) {
                // The next one, found by the expected order; it is never handed out.
                const auto next = std::upper_bound(all.begin(), all.end(), key,
                                                   [](const std::string &a, const std::string &b) {
                                                       return CompareEntryKeys(a, b) < 0;
                                                   });
                if (next != all.end()) {
                    ASSERT_TRUE(doc.DeleteEntry(*next, doc.fState.StartID, doc.fState.NumberOfEntries));
                    all.erase(next);
                }
            }
            ++step;
        }
        EXPECT_EQ(seen, all);
        EXPECT_TRUE(doc.EntryTreeIsSound());
    }
}

TEST(EntryKeys, TheKeyCodeOrdersAsTheKeysAndGivesShortKeysBack)
{
    const std::vector<std::string> keys = {
        "",
        std::string(1, '\0'),
        "A",
        std::string("A\0", 2),
        "AB",
        "ABCDEFGHIJKLMNOP",  // sixteen bytes
        "ABCDEFGHIJKLMNOPQ", // seventeen
        "ABCDEFGHIJKLMNOQ",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv",  // forty-eight: the whole code
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw", // forty-nine
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuw",
        std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu\0", 48),
        std::string("\x7F", 1),
        std::string("\x80", 1),
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9),
    };
    for (const std::string &a : keys) {
        const EntryKeyCode code = EntryKeyCode::Of(a);
        if (a.size() <= kEntryKeyCodeBytes) {
            EXPECT_EQ(code.Key(static_cast<std::uint32_t>(a.size())), a);
        }
        for (const std::string &b : keys) {
            const EntryKeyCode other = EntryKeyCode::Of(b);
            // Where the codes differ they order as the keys; equal codes leave it to the keys.
            if (code < other) {
                EXPECT_LT(CompareEntryKeys(a, b), 0) << a << " / " << b;
            } else if (other < code) {
                EXPECT_GT(CompareEntryKeys(a, b), 0) << a << " / " << b;
            }
        }
    }
}

// A key of any length up to the code's gives itself back from its code, and a longer one its
// first bytes; the code's words beyond the key are zero.
TEST(EntryKeys, TheCodeHoldsTheKeysFirstBytesWhateverItsLength)
{
    std::string bytes;
    for (int i = 0; i < 60; ++i)
        bytes.push_back(static_cast<char>(i % 2 == 0 ? 0x80 + i : 0x21 + i));
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string key = bytes.substr(0, length);
        const EntryKeyCode code = EntryKeyCode::Of(key);
        const std::size_t held = std::min<std::size_t>(length, kEntryKeyCodeBytes);
        EXPECT_EQ(code.Key(static_cast<std::uint32_t>(held)), key.substr(0, held)) << length;
        EXPECT_EQ(code.Key(kEntryKeyCodeBytes), key.substr(0, held) + std::string(kEntryKeyCodeBytes - held, '\0'))
            << length;
    }
}

// Finds go through the index's codes and lengths; keys that tie in their whole code, or differ
// only by trailing zero bytes, must still be told apart.
TEST(EntryKeys, FindsTellApartKeysThatTieInTheirCode)
{
    TDataDoc doc;
    const std::string code(kEntryKeyCodeBytes, 'C');
    const std::vector<std::string> names = {
        "ABCDEFGHIJKLMNOP",       "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPR", "AB", std::string("AB\0", 3),
        std::string("AB\0\0", 4), code + "A",          code + "B",          code};
    for (const std::string &name : names)
        ASSERT_NE(doc.AddEntry(name), nullptr);
    for (const std::string &name : names) {
        const std::int32_t id = doc.FindEntryID(name);
        ASSERT_NE(id, 0) << name;
        EXPECT_EQ(doc.EntryAt(id)->Name, name);
    }
    EXPECT_EQ(doc.FindEntryID("ABCDEFGHIJKLMNOPS"), 0);
    EXPECT_EQ(doc.FindEntryID(std::string("AB\0\0\0", 5)), 0);
    EXPECT_EQ(doc.FindEntryID("ABCDEFGHIJKLMNO"), 0);
    EXPECT_EQ(doc.FindEntryID(code + "C"), 0);
    EXPECT_EQ(doc.FindEntryID(code.substr(1)), 0);
    EXPECT_EQ(dicttest::namesInOrder(doc),
              (std::vector<std::string>{"AB", std::string("AB\0", 3), std::string("AB\0\0", 4), "ABCDEFGHIJKLMNOP",
                                        "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPR", code, code + "A", code + "B"}));
}
