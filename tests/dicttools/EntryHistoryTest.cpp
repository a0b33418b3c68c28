#include "dicttools/window/EntryHistory.h"

#include <gtest/gtest.h>

#include <set>

namespace entryhistorytest {

using Names = std::vector<std::string>;

// A history over a set of existing entries; showing an entry records it as the window does.
class EntryHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        history.Init(true);
        history.SetHandlers([this](const std::string &name) { return entries.count(name) != 0; },
                            [this](const std::string &name) {
                                shown.push_back(name);
                                history.Add(name);
                            });
    }

    std::set<std::string> entries{"A", "B", "C", "D"};
    Names shown;
    EntryHistory history;
};

TEST_F(EntryHistoryTest, AddingBackAndForwardWalkTheShownEntries)
{
    history.Add("A");
    history.Add("B");
    history.Add("C");
    EXPECT_EQ(history.Names(), (Names{"A", "B", "C"}));
    EXPECT_TRUE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());

    history.Back();
    history.Back();
    EXPECT_EQ(shown, (Names{"B", "A"}));
    EXPECT_EQ(history.Index(), 1);
    EXPECT_FALSE(history.CanGoBack());
    history.Next();
    EXPECT_EQ(shown.back(), "B");
    EXPECT_EQ(history.Index(), 2);
    // Showing entries through the history records nothing.
    EXPECT_EQ(history.Names(), (Names{"A", "B", "C"}));

    // Loading a third entry drops the names after the current place.
    history.Add("D");
    EXPECT_EQ(history.Names(), (Names{"A", "B", "D"}));
    EXPECT_EQ(history.Index(), 3);
}

TEST_F(EntryHistoryTest, TheEntryAtTheCurrentPlaceIsNotAddedAgainButTheLastOneIs)
{
    history.Add("A");
    history.Add("B");
    history.Add("C");
    history.Back(); // at B
    // Loading B again (its name in another case) adds nothing.
    history.Add("b");
    EXPECT_EQ(history.Names(), (Names{"A", "B", "C"}));
    EXPECT_EQ(history.Index(), 2);
    history.Next(); // at C, the last
    // Saving the entry that is last appends its name again.
    history.Add("C");
    EXPECT_EQ(history.Names(), (Names{"A", "B", "C", "C"}));
}

TEST_F(EntryHistoryTest, NewStandsAfterTheLastNameSoThatBackReturnsToIt)
{
    history.New();
    EXPECT_EQ(history.Index(), 0);
    history.Add("A");
    history.Add("B");
    history.Back(); // at A
    history.New();
    EXPECT_EQ(history.Names(), (Names{"A"}));
    EXPECT_EQ(history.Index(), 2);
    EXPECT_TRUE(history.CanGoBack());
    history.Back();
    EXPECT_EQ(shown.back(), "A");
    EXPECT_EQ(history.Index(), 1);
}

TEST_F(EntryHistoryTest, DeletingAnEntryDropsItAndEveryLaterName)
{
    history.Add("A");
    history.Add("B");
    history.Add("C");
    history.Delete("b");
    EXPECT_EQ(history.Names(), (Names{"A"}));
    EXPECT_EQ(history.Index(), 2);
    history.Delete("X");
    EXPECT_EQ(history.Names(), (Names{"A"}));
}

TEST_F(EntryHistoryTest, BackToAnEntryThatIsGoneStillRecordsTheNextOne)
{
    history.Add("A");
    history.Add("Gone");
    history.Add("B");
    history.Back(); // "Gone" does not exist: nothing is shown
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(history.Index(), 2);
    // The next entry shown is recorded, not swallowed.
    history.Add("C");
    EXPECT_EQ(history.Names(), (Names{"A", "Gone", "C"}));
}

TEST_F(EntryHistoryTest, ARequirementDocumentKeepsNoHistory)
{
    history.Init(false);
    history.Add("A");
    history.Add("B");
    history.Back();
    history.New();
    EXPECT_TRUE(history.Names().empty());
    EXPECT_EQ(history.Index(), 0);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_TRUE(shown.empty());
}

} // namespace entryhistorytest
