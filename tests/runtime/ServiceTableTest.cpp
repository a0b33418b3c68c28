/*
 * Checks tables that map a key to a registered service, the guard that swaps entries for a while,
 * and an index kept beside a table. Register refuses a key that is taken and records the refusal,
 * but inside a ServiceReplacement the same call takes effect and is undone when the guard ends.
 * Some tests go through free functions over one shared table, which the fixture clears together
 * with the refusal list; the others use a local table.
 */
#include "runtime/services/CodeIndexedTable.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace servicetabletest {

using Answer = std::function<int()>;

// A table behind Register.../Unregister... functions, as the subsystems keep theirs.
ServiceTable<int, Answer> &answers()
{
    // The table is built on first use and then shared by the tests of this program, so entries
    // would leak from one test to the next if the fixture did not clear it.
    static ServiceTable<int, Answer> table;
    return table;
}
// The outcome is not passed on, so a refusal shows up in RefusedServiceRegistrations alone.
void RegisterAnswer(int key, Answer answer)
{
    answers().Register(key, std::move(answer));
}
void UnregisterAnswer(int key)
{
    answers().Unregister(key);
}
int AnswerFor(int key)
{
    // Find gives null for a key without an entry, and -1 stands for that because no answer in
    // these tests returns it. A found entry is called unchecked, so an empty Answer must not stay
    // in the table: calling an empty std::function throws.
    const Answer *found = answers().Find(key);
    return found ? (*found)() : -1;
}

// A record without a truth value stands for the tables of structures (shape view rules and the like).
struct Rules {
    // Unlike a std::function, this record cannot be tested for being empty, so a missing entry has
    // to show as a null result from Find.
    std::string name;
};

class ServiceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRefusedServiceRegistrations();
        answers().Clear();
    }
    void TearDown() override
    {
        answers().Clear();
        ClearRefusedServiceRegistrations();
    }
};

TEST_F(ServiceTableTest, ASecondRegistrationOfAKeyIsRefusedAndRecordedWithTheKey)
{
    RegisterAnswer(7, [] { return 1; });
    RegisterAnswer(7, [] { return 2; });
    RegisterAnswer(8, [] { return 3; });
    EXPECT_EQ(AnswerFor(7), 1);
    EXPECT_EQ(AnswerFor(8), 3);
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1u);
    EXPECT_NE(RefusedServiceRegistrations()[0].find("key 7"), std::string::npos) << RefusedServiceRegistrations()[0];
}

// A test's stand-in replaces the registered answer, is refused nothing, and the real answer (or
// the empty key) is back when the stand-in goes, however the test registered and unregistered
// under it.
TEST_F(ServiceTableTest, AStandInReplacesTheAnswerAndPutsItBackWhenItGoes)
{
    RegisterAnswer(7, [] { return 1; });
    struct Case {
        const char *what;
        std::function<void(ServiceReplacement &)> standIn;
        int during7, during9;
    };
    const Case cases[] = {
        {"a stand-in over a registered answer",
         [](ServiceReplacement &r) { r.Replace(RegisterAnswer, 7, [] { return 10; }); }, 10, -1},
        {"a stand-in under a key that had none",
         [](ServiceReplacement &r) { r.Replace(RegisterAnswer, 9, [] { return 90; }); }, 1, 90},
        {"an unregistration", [](ServiceReplacement &r) { r.Replacing([] { UnregisterAnswer(7); }); }, -1, -1},
        {"an empty registration", [](ServiceReplacement &r) { r.Replace(RegisterAnswer, 7, Answer()); }, -1, -1},
        {"two stand-ins for one key",
         [](ServiceReplacement &r) {
             r.Replace(RegisterAnswer, 7, [] { return 10; });
             r.Replace(RegisterAnswer, 7, [] { return 20; });
         },
         20, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            ServiceReplacement replacement;
            c.standIn(replacement);
            EXPECT_EQ(AnswerFor(7), c.during7);
            EXPECT_EQ(AnswerFor(9), c.during9);
            // Outside the replacement a registration is refused as ever.
            RegisterAnswer(11, [] { return 1; });
            RegisterAnswer(11, [] { return 2; });
            EXPECT_EQ(AnswerFor(11), 1);
            // Key 11 is removed again so that the next case can register it afresh and get exactly
            // one refusal.
            UnregisterAnswer(11);
        }
        EXPECT_EQ(AnswerFor(7), 1);
        EXPECT_FALSE(answers().Available(9));
        EXPECT_EQ(RefusedServiceRegistrations().size(), 1u) << "only the double outside the stand-in";
        ClearRefusedServiceRegistrations();
    }
}

TEST_F(ServiceTableTest, ReplaceForGivesAGuardThatCanBeMovedAndRestoredEarly)
{
    RegisterAnswer(7, [] { return 1; });
    ServiceReplacement kept;
    {
        ServiceReplacement fake = ReplaceFor(RegisterAnswer, 7, [] { return 5; });
        EXPECT_EQ(AnswerFor(7), 5);
        // The move hands over the duty to restore, so the end of this block must not bring the
        // real answer back.
        kept = std::move(fake);
    }
    EXPECT_EQ(AnswerFor(7), 5) << "the moved-from guard puts nothing back";
    kept.Restore();
    EXPECT_EQ(AnswerFor(7), 1);
    // The guard must be spent after the first Restore, since its destructor still runs at the end
    // of the test.
    kept.Restore();
    EXPECT_EQ(AnswerFor(7), 1) << "restoring twice changes nothing";
}

TEST_F(ServiceTableTest, AStandInForARecordWithoutATruthValueIsRemovedAgain)
{
    // The table is local and declared outside the inner block, so it is still alive when the guard
    // puts its entries back.
    ServiceTable<int, Rules> rules;
    rules.Register(3, Rules{"real"});
    {
        ServiceReplacement replacement;
        replacement.Replacing([&] {
            rules.Unregister(3);
            rules.Register(4, Rules{"fake"});
        });
        EXPECT_FALSE(rules.Available(3)) << "unregistered, not holding an empty record";
        ASSERT_NE(rules.Find(4), nullptr);
    }
    ASSERT_NE(rules.Find(3), nullptr);
    EXPECT_EQ(rules.Find(3)->name, "real");
    EXPECT_FALSE(rules.Available(4));
}

// A table that keeps a faster index beside it (the shapes' line-end answers do) rebuilds it from
// the watcher; after every kind of change the index must name exactly what Find finds, or a lookup
// would follow a record that is gone.
TEST_F(ServiceTableTest, AWatchedIndexFollowsEveryChangeOfTheEntries)
{
    ServiceTable<int, Rules> rules;
    // The index holds pointers to the table's own records, not copies, so it goes stale as soon as
    // an entry is removed or moved without a rebuild.
    std::map<int, const Rules *> index;
    rules.Watch([&] {
        // Clearing first drops the keys that have left the table; the loop would just add or
        // overwrite.
        index.clear();
        for (const auto &[key, value] : rules)
            index[key] = &value;
    });
    auto indexAgrees = [&](const char *after) {
        // The range covers the keys used below and some never registered, such as 0 and 4.
        // Addresses are compared, not names, so an index entry that points at an old copy of a
        // record fails too.
        for (int key = 0; key < 8; ++key) {
            const auto at = index.find(key);
            EXPECT_EQ(at == index.end() ? nullptr : at->second, rules.Find(key)) << "key " << key << " after " << after;
        }
    };
    const struct {
        const char *what;
        std::function<void()> change;
    } steps[] = {
        {"a registration", [&] { rules.Register(1, Rules{"one"}); }},
        {"a refused second registration", [&] { rules.Register(1, Rules{"other"}); }},
        {"another key", [&] { rules.Register(2, Rules{"two"}); }},
        {"Replace", [&] { rules.Replace(1, Rules{"replaced"}); }},
        {"Unregister", [&] { rules.Unregister(2); }},
        {"SetAside", [&] { rules.SetAside(); }},
        {"a registration while set aside", [&] { rules.Register(3, Rules{"three"}); }},
        {"PutBack", [&] { rules.PutBack(); }},
        {"Clear", [&] { rules.Clear(); }},
        {"a registration after Clear", [&] { rules.Register(5, Rules{"five"}); }},
    };
    // The steps build on one another and must stay in this order: Replace and Unregister need the
    // keys registered before them, and PutBack needs the earlier SetAside.
    for (const auto &step : steps) {
        step.change();
        indexAgrees(step.what);
    }
    {
        ServiceReplacement replacement;
        replacement.Replacing([&] {
            rules.Unregister(5);
            rules.Register(6, Rules{"stand-in"});
        });
        indexAgrees("a stand-in");
    }
    indexAgrees("the stand-in's end");
    // Operator [] on the map adds a null pointer for a missing key, so this check has to come
    // before the name is read.
    ASSERT_NE(index[5], nullptr);
    EXPECT_EQ(index[5]->name, "five");
}

// A table of small codes answers from its index below the indexed codes and from the table above
// them, the same after every change, a stand-in's included.
TEST_F(ServiceTableTest, ACodeIndexedTableAnswersAlikeInsideAndBeyondItsIndex)
{
    // With an index of 4 codes, 1 and 3 are answered from inside it, while 6 and 7 lie beyond it.
    CodeIndexedTable<Rules, 4> rules;
    std::map<int, std::string> expected;
    auto answersAgree = [&](const char *after) {
        // The loop starts at -1 because a negative code must come back as not found. Codes 0 to 3
        // cover the index and 4 to 7 the range beyond.
        for (std::int16_t code = -1; code < 8; ++code) {
            const Rules *found = rules.Find(code);
            const auto at = expected.find(code);
            if (at == expected.end())
                EXPECT_EQ(found, nullptr) << "code " << code << " after " << after;
            else
                EXPECT_TRUE(found && found->name == at->second) << "code " << code << " after " << after;
        }
    };
    rules.Register(1, Rules{"one"});
    rules.Register(6, Rules{"six"});
    // The expected content is written out by hand at each stage, so it does not depend on the
    // table under test.
    expected = {{1, "one"}, {6, "six"}};
    answersAgree("registrations inside and beyond the index");
    // One code from each side of the index is tried, since a refusal must leave both kinds of
    // entry as they were.
    EXPECT_FALSE(rules.Register(1, Rules{"other"}));
    EXPECT_FALSE(rules.Register(6, Rules{"other"}));
    answersAgree("refused second registrations");
    {
        ServiceReplacement replacement;
        replacement.Replacing([&] {
            rules.Unregister(1);
            rules.Register(3, Rules{"stand-in"});
            rules.Register(7, Rules{"far stand-in"});
        });
        expected = {{3, "stand-in"}, {6, "six"}, {7, "far stand-in"}};
        answersAgree("stand-ins");
    }
    expected = {{1, "one"}, {6, "six"}};
    answersAgree("the stand-ins' end");
    // One code inside the index and one beyond it are removed, after which every probed code must
    // give null.
    rules.Unregister(1);
    rules.Unregister(6);
    expected.clear();
    answersAgree("unregistering");
}

} // namespace servicetabletest
