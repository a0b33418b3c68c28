/*
 * Puts a sample settings record into bytes and reads it back through one shared key table, whose
 * rows set the order of the stored fields. The first test goes both ways, with and without a
 * reserved byte; the others only read, from records that are whole, short, refused or corrected by
 * a size check. Each reading starts from a record that already holds values, so what the bytes do
 * not supply can be seen to stay.
 */
#include "diagram/storage/SettingsRecordBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A record laid out as the kinds lay theirs out: a size, two switches, a second size.
struct SettingsSample {
    std::int16_t Width = 72;
    bool First = true;
    bool Second = false;
    std::int16_t Height = 36;
    std::uint8_t Reserved = 0;
    bool operator==(const SettingsSample &) const = default;
};

// Each row sets one of its two member pointers, the first for a two-byte size, the second for a
// one-byte switch. Width fills bytes 0 and 1, First byte 2, Second byte 3, Height bytes 4 and 5.
// Reserved has no row: its place and value are passed apart.
constexpr std::array<SettingsKey<SettingsSample>, 4> kSettingsSampleKeys{{
    {"Width", &SettingsSample::Width, nullptr},
    {"First", nullptr, &SettingsSample::First},
    {"Second", nullptr, &SettingsSample::Second},
    {"Height", &SettingsSample::Height, nullptr},
}};

struct SettingsLayoutCase {
    std::size_t reservedAt;
    std::vector<std::uint8_t> stored;
};

TEST(SettingsRecordBytes, WritesSizesBigEndianSwitchesAsBytesAndTheReservedByteInItsPlace)
{
    const SettingsSample record{0x0102, true, false, 0x0304, 0x7E};
    // A reserved byte at 3 pushes Second to byte 4 and Height to 5 and 6; without one the seventh
    // byte keeps its zero.
    const std::vector<SettingsLayoutCase> cases{
        {kNoReservedSettingsByte, {0x01, 0x02, 1, 0, 0x03, 0x04, 0}},
        {3, {0x01, 0x02, 1, 0x7E, 0, 0x03, 0x04}}, // among the fields
        {6, {0x01, 0x02, 1, 0, 0x03, 0x04, 0x7E}}, // after the last field
    };
    for (const SettingsLayoutCase &c : cases) {
        std::array<std::uint8_t, 7> bytes{};
        PutSettingFields(bytes, record, kSettingsSampleKeys, c.reservedAt, record.Reserved);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.stored) << c.reservedAt;

        // Differs from the record in each field, so a field the reading skipped would show.
        SettingsSample read{1, false, true, 1, 0};
        const SettingsReading how{bytes.size(), true, c.reservedAt, &read.Reserved};
        ASSERT_TRUE(GetSettingFields(bytes.data(), read, kSettingsSampleKeys, how)) << c.reservedAt;
        EXPECT_EQ(read.Width, record.Width);
        EXPECT_EQ(read.Height, record.Height);
        EXPECT_EQ(read.First, record.First);
        EXPECT_EQ(read.Second, record.Second);
        if (c.reservedAt != kNoReservedSettingsByte) {
            EXPECT_EQ(read.Reserved, record.Reserved) << c.reservedAt;
        }
    }
}

struct SettingsReadCase {
    const char *what;
    std::vector<std::uint8_t> stored;
    bool strictSwitches;
    bool accepted;
    SettingsSample expected;
};

TEST(SettingsRecordBytes, ReadsWhatFitsAndRefusesSwitchBytesAndSizesTheKindDoesNotTake)
{
    const SettingsSample before{};
    // Five bytes end after the first half of Height, which therefore stays 36.
    const std::vector<SettingsReadCase> cases{
        {"whole record", {0, 10, 0, 1, 0, 20}, true, true, {10, false, true, 20, 0}},
        {"short record keeps the rest", {0, 10, 0}, true, true, {10, false, false, 36, 0}},
        {"a size that does not fit is left", {0, 10, 1, 1, 0}, true, true, {10, true, true, 36, 0}},
        {"strict switch byte 2", {0, 10, 2, 1, 0, 20}, true, false, before},
        {"lenient switch byte 2 is on", {0, 10, 2, 0, 0, 20}, false, true, {10, true, false, 20, 0}},
        {"a size below 1 is refused", {0, 10, 1, 0, 0, 0}, true, false, before},
    };
    for (const SettingsReadCase &c : cases) {
        SettingsSample read = before;
        const SettingsReading how{c.stored.size(), c.strictSwitches};
        const bool accepted = GetSettingFields(c.stored.data(), read, kSettingsSampleKeys, how,
                                               [](const SettingsKey<SettingsSample> &, std::int16_t value) {
                                                   return value >= 1;
                                               });
        EXPECT_EQ(accepted, c.accepted) << c.what;
        // After a refusal the record's contents are not compared, so `expected` counts only in
        // accepted rows.
        if (accepted) {
            EXPECT_EQ(read, c.expected) << c.what;
        }
    }
}

TEST(SettingsRecordBytes, ASizeCheckMayReplaceTheStoredValue)
{
    const std::array<std::uint8_t, 6> stored{0, 10, 1, 0, 0, 0};
    SettingsSample read{};
    // The check takes the value by reference and its change is what gets stored: Height's bytes 0,
    // 0 read as 0 and become 5, while Width passes as 10.
    ASSERT_TRUE(GetSettingFields(stored.data(), read, kSettingsSampleKeys, SettingsReading{stored.size()},
                                 [](const SettingsKey<SettingsSample> &key, std::int16_t &value) {
                                     if (key.size == &SettingsSample::Height && value == 0)
                                         value = 5;
                                     return true;
                                 }));
    EXPECT_EQ(read.Height, 5);
    EXPECT_EQ(read.Width, 10);
}

} // namespace
