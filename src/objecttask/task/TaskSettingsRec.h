#pragma once

#include "diagram/storage/SettingsRecordBytes.h"

#include <array>
#include <cstdint>
#include <string_view>

// The task document's own record, stored after the diagram document header: the sizes of new
// shapes and the switches of the diagram verification. In the file it is 50 bytes: the thirteen
// sizes as big-endian 16-bit words, the twenty-three switches one byte each, then one reserved
// byte that is carried as read.
constexpr int kTaskSettingsBytes = 50;

struct TaskSettingsRec {
    std::int16_t TaskHeight = 36;
    std::int16_t TaskWidth = 72;
    std::int16_t ModuleHeight = 36;
    std::int16_t ModuleWidth = 72;
    std::int16_t SubdiagramHeight = 54;
    std::int16_t SubdiagramWidth = 54;
    std::int16_t DeviceWidth = 54;
    std::int16_t DeviceHeight = 54;
    std::int16_t ProcessorWidth = 54;
    std::int16_t ProcessorHeight = 54;
    std::int16_t ISRSize = 54;
    std::int16_t ResourceWidth = 54;
    std::int16_t ResourceHeight = 54;
    bool ErrUnnamedTask = true;
    bool ErrUnnamedSubdiagram = true;
    bool ErrUnnamedTermination = true;
    bool ErrUnnamedConnection = true;
    bool ErrUnattachedConnection = true;
    bool ErrUnattachedObject = true;
    bool ErrPathWithoutExplosion = true;
    bool ErrMismatchingObjectType = true;
    bool ErrMissingReference = true;
    bool ErrMissingEntry = true;
    bool ErrInvalidObjectReference = true;
    bool ErrInvalidRequirementReference = true;
    bool ErrUnallocatedTarget = true;
    bool ErrUnnamedModule = true;
    bool ErrNoDescriptionKey = true;
    bool ErrUnnamedPath = true;
    bool ErrDuplicateNameOnTask = true;
    bool ErrUnnamedProcessor = true;
    bool ErrUnnamedDevice = true;
    bool ErrUnnamedISR = true;
    bool ErrUnnamedResource = true;
    bool ErrInconsistentConnection = true;
    bool ErrUnnamedObject = true;
    std::uint8_t Reserved = 0;

    bool operator==(const TaskSettingsRec &) const = default;
};

using TaskSettingsBytes = std::array<std::uint8_t, kTaskSettingsBytes>;

// One field of the record (one of the thirteen sizes or twenty-three switches), in stored order;
// its name is also its XML key.
using TaskSettingsKey = SettingsKey<TaskSettingsRec>;
const std::array<TaskSettingsKey, 36> &TaskSettingsKeys();

TaskSettingsBytes TaskSettingsToBytes(const TaskSettingsRec &record);
// Every value the program can write is taken: sizes as they stand (an XML group may have left 0,
// which the drawing code replaces by the default), a switch byte other than 0 as on.
TaskSettingsRec TaskSettingsFromBytes(const std::uint8_t *bytes);

// A default size fit for drawing: a stored size below 1 (read as 0 from a value that was no
// number) gives the new document's size for that field, so that no shape is made without extent.
std::int16_t UsableTaskSize(const TaskSettingsRec &record, std::int16_t TaskSettingsRec::*size);
