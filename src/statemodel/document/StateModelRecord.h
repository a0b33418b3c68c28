#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The state model document's own record, stored after the diagram document header: the sizes of
// new states and subdiagrams, the table bookkeeping, the table window's place and the switches of
// the verification report. In the file it is 54 bytes, big-endian.
constexpr int kStateModelRecordBytes = 54;
constexpr int kStateModelVerifySwitches = 24;

struct StateModelRec {
    std::int16_t StateHeight = 36;
    std::int16_t StateWidth = 72;
    std::int16_t SubdiagramHeight = 54;
    std::int16_t SubdiagramWidth = 54;
    std::int16_t CurrentTableID = 1;
    std::int16_t NumberOfTables = 1;
    // Stored and otherwise unused.
    std::int16_t ReservedA = 250;
    std::int16_t ReservedB = 250;
    std::int16_t TableContentsWidth = 200;
    std::int16_t ShowDiagramTable = 0; // 1 diagram window only, 2 table window only, else both
    SRect TableRectangle{};
    // ErrUnnamedState ... ErrUnnamedPath, in the order of StateModelVerifySwitchNames().
    std::array<bool, kStateModelVerifySwitches> Verify = filled();
    bool TableVerifyToDisk = false;
    bool ErrUnnamedObject = true;

    bool operator==(const StateModelRec &) const = default;

private:
    static std::array<bool, kStateModelVerifySwitches> filled()
    {
        std::array<bool, kStateModelVerifySwitches> all{};
        all.fill(true);
        return all;
    }
};

using StateModelRecordBytes = std::array<std::uint8_t, kStateModelRecordBytes>;

StateModelRecordBytes StateModelRecordToBytes(const StateModelRec &record);
StateModelRec StateModelRecordFromBytes(const std::uint8_t *bytes);

// The names of the 24 verification switches, in stored order; they are also their XML keys.
const std::array<std::string_view, kStateModelVerifySwitches> &StateModelVerifySwitchNames();
// The switch of that name, or -1.
int StateModelVerifySwitchIndex(std::string_view name);

// The width of the table window's list of tables as read: anything outside 50..400 becomes 200.
std::int16_t RepairedTableContentsWidth(std::int16_t width);
