/*
 * Sweeps type codes from -40 to 200 through IsValidEntryType and IsKnownDictionaryType and sorts
 * each into one of three outcomes: known and accepted, known but refused, or unknown, where the
 * first call must raise MyException.
 */
#include "shapes/common/EntryShapes.h"

#include "runtime/messages/MyException.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(EntryShapes, EveryDictionaryTypeAnswersOrRaises)
{
    const std::set<int> keeps{2,  4,  9,  10, 11, 12, 13, 14,  18,  19,  22,  24,  25,  28,
                              29, 30, 33, 34, 35, 36, 37, 102, 103, 105, 107, 108, 109, 110};
    const std::set<int> none{0, 1, 3, 6, 7, 8, 15, 16, 17, 20, 21, 23, 26, 27, 31, 32, 111};
    for (int t = -40; t <= 200; ++t) {
        const auto type = std::int16_t(t);
        if (keeps.count(t)) {
            EXPECT_TRUE(IsValidEntryType(type)) << t;
            EXPECT_TRUE(IsKnownDictionaryType(type)) << t;
        } else if (none.count(t)) {
            EXPECT_FALSE(IsValidEntryType(type)) << t;
            EXPECT_TRUE(IsKnownDictionaryType(type)) << t;
        } else {
            EXPECT_FALSE(IsKnownDictionaryType(type)) << t;
            try {
                IsValidEntryType(type);
                // ADD_FAILURE records the failure without throwing, so the handler is not entered
                // and the sweep goes on to the next code.
                ADD_FAILURE() << "no exception for " << t;
            } catch (const MyException &e) {
                EXPECT_STREQ(e.what(), "IsValidEntryShape was passed an unknown type");
            }
        }
    }
}

} // namespace
