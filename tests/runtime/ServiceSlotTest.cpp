/*
 * Checks a slot that holds at most one function and can be called whether or not one is there.
 * Register fills an empty slot and records a refusal in a shared list when the slot is taken,
 * while Replace swaps the function regardless. The fixture clears that list around each test, so
 * the refusal counts start from zero.
 */
#include "runtime/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ServiceSlotTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRefusedServiceRegistrations(); }
    void TearDown() override { ClearRefusedServiceRegistrations(); }
};

TEST_F(ServiceSlotTest, AnEmptySlotAnswersTheEmptyValue)
{
    ServiceSlot<std::string(int)> slot;
    EXPECT_FALSE(slot.Available());
    EXPECT_EQ(slot(3), "");
    ServiceSlot<void()> action;
    action(); // nothing to run, and no failure
}

// The first registration stands: a second one is refused and recorded, whatever order the two
// parts are wired in.
TEST_F(ServiceSlotTest, ASecondRegistrationIsRefusedAndRecorded)
{
    ServiceSlot<int(int)> slot;
    EXPECT_TRUE(slot.Register([](int n) { return n + 1; }));
    EXPECT_FALSE(slot.Register([](int n) { return n * 10; }));
    // The result tells which function answered: 4 + 1 is 5, while the refused one would give 40.
    EXPECT_EQ(slot(4), 5);
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1u);
    EXPECT_FALSE(RefusedServiceRegistrations()[0].empty());

    slot.Unregister();
    EXPECT_FALSE(slot.Available());
    EXPECT_TRUE(slot.Register([](int n) { return n * 10; }));
    EXPECT_EQ(slot(4), 40);
    EXPECT_EQ(RefusedServiceRegistrations().size(), 1u);
}

TEST_F(ServiceSlotTest, ReplaceStandsInAndGivesBackWhatWasThere)
{
    ServiceSlot<int()> slot;
    slot.Register([] { return 1; });
    // Replace hands back the previous function, and the caller has to keep it to be able to
    // restore it.
    ServiceSlot<int()>::Function kept = slot.Replace([] { return 2; });
    EXPECT_EQ(slot(), 2);
    slot.Replace(kept);
    EXPECT_EQ(slot(), 1);
    EXPECT_TRUE(RefusedServiceRegistrations().empty()) << "a replacement is no refused registration";
}

} // namespace
