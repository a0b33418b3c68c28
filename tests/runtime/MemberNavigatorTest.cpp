#include "runtime/records/TClassNode.h"
#include "runtime/dialogs/TMemberPreviousNext.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QDialog>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// A dictionary of one class "Shape" whose attribute list names its members.
class MemberNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RuntimeDictionaryServices::Hooks hooks;
        hooks.findEntryID.Replace([this](TDataDoc *, const std::string &name) {
            auto it = ids.find(name);
            return it == ids.end() ? 0 : it->second;
        });
        hooks.entryName.Replace([this](TDataDoc *, std::int32_t id) {
            for (const auto &[name, entry] : ids)
                if (entry == id)
                    return name;
            return std::string();
        });
        hooks.entryComposition.Replace(
            [this](TDataDoc *, std::int32_t id) { return id == 10 ? composition : CharBlock(); });
        hooks.parseAttributeNames.Replace([](TDataDoc *, const CharBlock &text, int first, int second) {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(second, 1);
            RuntimeDictionaryServices::NameList names;
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find(' ', start);
                if (end == std::string::npos)
                    end = text.size();
                names.push_back("Shape." + text.substr(start, end - start));
                start = end + 1;
            }
            return names;
        });
        RuntimeDictionaryServices::Replace(hooks);
        SetRuntimeOptionQueries({});
        SetPreviousNextSaveOption(false);
    }
    void TearDown() override { RuntimeDictionaryServices::Replace({}); }

    TDataDoc *dictionary = reinterpret_cast<TDataDoc *>(0x1);
    std::map<std::string, std::int32_t> ids{{"Shape", 10}, {"Shape.A", 11}, {"Shape.B", 12}, {"Shape.C", 13}};
    CharBlock composition = "A B C";
};

TEST_F(MemberNavigatorTest, StepsThroughTheClass)
{
    TMemberPreviousNext navigator;
    navigator.LoadMembers(dictionary, 12, TMemberPreviousNext::kAttributes);
    EXPECT_EQ(navigator.fPosition, 2);
    EXPECT_EQ(navigator.fCount, 3);
    EXPECT_TRUE(navigator.CanGoPrevious());
    EXPECT_TRUE(navigator.CanGoNext());

    // Down from B, with saving off: the dialog closes with Cancel and C comes next.
    QDialog first;
    navigator.AttachForm(&first);
    EXPECT_EQ(navigator.fPosition, 0);
    navigator.GoNext(TMemberPreviousNext::kNotesPage);
    EXPECT_EQ(first.result(), QDialog::Rejected);
    EXPECT_EQ(navigator.CurrentMember(), 13);
    EXPECT_EQ(navigator.GetAction(), TMemberPreviousNext::kNotesPage);
    EXPECT_FALSE(navigator.CanGoNext());

    // Up from C with saving on: OK, and B again.
    navigator.SetSaveOption(true);
    EXPECT_TRUE(navigator.GetSaveOption());
    QDialog second;
    navigator.AttachForm(&second);
    navigator.GoPrevious(TMemberPreviousNext::kGeneralPage);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(navigator.CurrentMember(), 12);

    // Closing the dialog any other way ends the stepping.
    QDialog third;
    navigator.AttachForm(&third);
    third.done(QDialog::Accepted);
    EXPECT_EQ(navigator.fPosition, 0);
    EXPECT_EQ(navigator.CurrentMember(), 0);

    navigator.FreeMembers();
    EXPECT_TRUE(navigator.fMembers.empty());
}

TEST_F(MemberNavigatorTest, DuplicatesAndUnknownNames)
{
    composition = "A B Gone A";
    TMemberPreviousNext navigator;
    navigator.LoadMembers(dictionary, 11, TMemberPreviousNext::kAttributes);
    EXPECT_EQ(navigator.fPosition, 4); // the last occurrence wins
    EXPECT_EQ(navigator.fMembers, (std::vector<std::int32_t>{11, 12, 0, 11}));
    EXPECT_EQ(navigator.fCount, 4);
}

TEST_F(MemberNavigatorTest, NoClassOrNoDictionaryGivesAnEmptyList)
{
    ids["Loose"] = 20;
    TMemberPreviousNext navigator;
    navigator.fCount = 7;
    navigator.LoadMembers(dictionary, 20, TMemberPreviousNext::kAttributes);
    EXPECT_EQ(navigator.fPosition, 0);
    EXPECT_EQ(navigator.fCount, 0);
    EXPECT_FALSE(navigator.CanGoPrevious());
    EXPECT_FALSE(navigator.CanGoNext());

    // A member kind without a parser registered, and no dictionary services at all.
    navigator.LoadMembers(dictionary, 12, TMemberPreviousNext::kOperations);
    EXPECT_EQ(navigator.fCount, 0);
    RuntimeDictionaryServices::Replace({});
    navigator.LoadMembers(dictionary, 12, TMemberPreviousNext::kAttributes);
    EXPECT_EQ(navigator.fCount, 0);
    EXPECT_EQ(navigator.CurrentMember(), 0);
}

TEST_F(MemberNavigatorTest, OperationsListedByTheirOwnNameAreTheClasssMembers)
{
    // A Definition may name an operation alone or with its class; both are entries "Shape.<name>".
    // An entry "Open" of its own (a data element, another kind) is not Shape's member.
    ids.insert({{"Shape.Open", 21}, {"Shape.Close", 22}, {"Shape.Draw", 23}, {"Open", 30}});
    RuntimeDictionaryServices::Hooks hooks = RuntimeDictionaryServices::Replace({});
    hooks.entryDefinition.Replace([](TDataDoc *, std::int32_t id) {
        return id == 10 ? CharBlock("Open(a, b)\rShape.Close\rDraw\r#") : CharBlock();
    });
    hooks.parseOperationNames.Replace([](TDataDoc *, const CharBlock &text, int keepQualifiers) {
        EXPECT_EQ(keepQualifiers, 1);
        RuntimeDictionaryServices::NameList names;
        std::size_t start = 0;
        while (start < text.size() && text[start] != '#') {
            const std::size_t end = std::min(text.find('\r', start), text.size());
            const std::string line = text.substr(start, end - start);
            names.push_back(line.substr(0, line.find('(')));
            start = end + 1;
        }
        return names;
    });
    RuntimeDictionaryServices::Replace(hooks);

    TMemberPreviousNext navigator;
    navigator.LoadMembers(dictionary, 23, TMemberPreviousNext::kOperations);
    EXPECT_EQ(navigator.fMembers, (std::vector<std::int32_t>{21, 22, 23}));
    EXPECT_EQ(navigator.fPosition, 3);
    navigator.LoadMembers(dictionary, 21, TMemberPreviousNext::kOperations);
    EXPECT_EQ(navigator.fPosition, 1) << "the operation opened is found in its class's list";
    EXPECT_FALSE(navigator.CanGoPrevious());
    EXPECT_TRUE(navigator.CanGoNext());
}

TEST(ClassNode, SortsByNameAndCutsAtHash)
{
    TClassNode root(0, "Root#1", "");
    root.AddChild(1, "b#1", "second b");
    root.AddChild(2, "a#2", "");
    TClassNode *a1 = root.AddChild(3, "a#1", "");
    a1->AddChild(4, "z", "");
    a1->AddChild(5, "y#9", "");
    root.SortChildren();
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.GetChild(1)->Number(), 3);
    EXPECT_EQ(root.GetChild(2)->Number(), 2);
    EXPECT_EQ(root.GetChild(3)->Number(), 1);
    EXPECT_EQ(root.GetChild(1)->FirstName(), "a");
    EXPECT_EQ(root.GetChild(2)->FirstName(), "a");
    EXPECT_EQ(root.GetChild(3)->FirstName(), "b");
    EXPECT_EQ(root.GetChild(3)->SecondName(), "second b");
    EXPECT_EQ(root.FirstName(), "Root#1");
    EXPECT_EQ(a1->GetChild(1)->FirstName(), "y");
    EXPECT_EQ(a1->GetChild(2)->FirstName(), "z");

    EXPECT_EQ(root.GetChild(0), nullptr);
    EXPECT_EQ(root.GetChild(4), nullptr);
    root.FreeTree();
    EXPECT_EQ(root.ChildCount(), 0);
}

TEST(ClassNode, ByteOrderAndLongLists)
{
    TClassNode root;
    root.Init(0, std::string(300, 'r'), std::string(250, 's'));
    EXPECT_EQ(root.FirstName().size(), 201u);
    EXPECT_EQ(root.SecondName().size(), 201u);
    root.AddChild(1, "Shape#B", "");
    root.AddChild(2, "Shape#2", "");
    root.AddChild(3, "\xe9t\xe9", "");
    root.AddChild(4, "Sh", "");
    root.AddChild(5, "zeta", "");
    root.SortChildren();
    const int expected[] = {4, 2, 1, 5, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(root.GetChild(i + 1)->Number(), expected[i]) << i;

    // More children than the old fixed table of 101 held: all kept, added order until sorted.
    TClassNode many;
    for (int i = 0; i < 250; ++i)
        many.AddChild(i, "c" + std::to_string(2000 - i), "");
    ASSERT_EQ(many.ChildCount(), 250);
    EXPECT_EQ(many.GetChild(250)->Number(), 249);
    many.SortChildren();
    EXPECT_EQ(many.GetChild(1)->Number(), 249);
    EXPECT_EQ(many.GetChild(250)->Number(), 0);
}

} // namespace
