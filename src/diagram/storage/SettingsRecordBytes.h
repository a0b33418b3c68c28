#pragma once

#include "shapes/storage/RecordBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A kind's own settings record as its document file stores it: the fields in the order of the
// kind's key table, each size a big-endian 16-bit word and each switch one byte. Some kinds keep
// one reserved byte among them that is carried as read.

// One field of a record in stored order. `name` is its key in the kind's defaults group (empty
// where the group does not keep it); exactly one of `size` (a 16-bit field) and `flag` (a switch)
// is set.
template <class Record>
struct SettingsKey {
    std::string_view name;
    std::int16_t Record::*size = nullptr;
    bool Record::*flag = nullptr;
};

// Where a record keeps no reserved byte.
constexpr std::size_t kNoReservedSettingsByte = static_cast<std::size_t>(-1);

// Writes the fields from the start of `bytes`, the reserved byte at `reservedAt`; answers how many
// bytes were written.
template <class Record, std::size_t Count, std::size_t Size>
std::size_t PutSettingFields(std::array<std::uint8_t, Size> &bytes, const Record &record,
                             const std::array<SettingsKey<Record>, Count> &keys,
                             std::size_t reservedAt = kNoReservedSettingsByte, std::uint8_t reserved = 0)
{
    std::size_t at = 0;
    const auto putReserved = [&] {
        if (at == reservedAt && at < Size)
            bytes[at++] = reserved;
    };
    for (const SettingsKey<Record> &key : keys) {
        putReserved();
        if (key.size) {
            recordbytes::putBe16(&bytes[at], record.*key.size);
            at += 2;
        } else {
            bytes[at++] = record.*key.flag ? 1 : 0;
        }
    }
    putReserved();
    return at;
}

// How a kind reads its record back.
struct SettingsReading {
    // The bytes there are; a field that does not fit in them keeps its value.
    std::size_t length = 0;
    // A switch byte other than 0 and 1 refuses the record; otherwise every byte but 0 is on.
    bool strictSwitches = true;
    // The reserved byte's place and where it goes.
    std::size_t reservedAt = kNoReservedSettingsByte;
    std::uint8_t *reserved = nullptr;
};

// Reads the fields over `record`. `sizeTaken(key, value)` sees every size read, may change it, and
// refuses the record by answering false. False, with nothing read beyond what was taken so far,
// when the bytes do not hold a record: the caller reads into a copy.
template <class Record, std::size_t Count, class SizeTaken>
bool GetSettingFields(const std::uint8_t *bytes, Record &record, const std::array<SettingsKey<Record>, Count> &keys,
                      const SettingsReading &how, SizeTaken sizeTaken)
{
    std::size_t at = 0;
    const auto takeReserved = [&] {
        if (at == how.reservedAt && at < how.length) {
            if (how.reserved)
                *how.reserved = bytes[at];
            ++at;
        }
    };
    for (const SettingsKey<Record> &key : keys) {
        takeReserved();
        const std::size_t width = key.size ? 2 : 1;
        if (at + width > how.length)
            return true;
        if (key.size) {
            std::int16_t value = recordbytes::be16(bytes + at);
            at += 2;
            if (!sizeTaken(key, value))
                return false;
            record.*key.size = value;
        } else {
            const std::uint8_t value = bytes[at++];
            if (how.strictSwitches && value > 1)
                return false;
            record.*key.flag = value != 0;
        }
    }
    takeReserved();
    return true;
}

template <class Record, std::size_t Count>
bool GetSettingFields(const std::uint8_t *bytes, Record &record, const std::array<SettingsKey<Record>, Count> &keys,
                      const SettingsReading &how)
{
    return GetSettingFields(bytes, record, keys, how, [](const SettingsKey<Record> &, std::int16_t) { return true; });
}
