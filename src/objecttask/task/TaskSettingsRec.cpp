/*
 * Converts task settings between the record and a byte block of fixed length, and supplies
 * defaults for unusable sizes. Writing and reading are given the same key table, so a field added
 * there takes part in both directions. The reserved byte travels separately, at the last index of
 * the block.
 */
#include "objecttask/task/TaskSettingsRec.h"

namespace {

using R = TaskSettingsRec;

// Each row sets one of its two member pointers and leaves the other null: 13 rows are sizes and 23
// are error switches. The count must match the rows, since a larger one would quietly add entries
// with no field.
constexpr std::array<TaskSettingsKey, 36> kKeys{{
    {"TaskHeight", &R::TaskHeight, nullptr},
    {"TaskWidth", &R::TaskWidth, nullptr},
    {"ModuleHeight", &R::ModuleHeight, nullptr},
    {"ModuleWidth", &R::ModuleWidth, nullptr},
    {"SubdiagramHeight", &R::SubdiagramHeight, nullptr},
    {"SubdiagramWidth", &R::SubdiagramWidth, nullptr},
    {"DeviceWidth", &R::DeviceWidth, nullptr},
    {"DeviceHeight", &R::DeviceHeight, nullptr},
    {"ProcessorWidth", &R::ProcessorWidth, nullptr},
    {"ProcessorHeight", &R::ProcessorHeight, nullptr},
    {"ISRSize", &R::ISRSize, nullptr},
    {"ResourceWidth", &R::ResourceWidth, nullptr},
    {"ResourceHeight", &R::ResourceHeight, nullptr},
    {"ErrUnnamedTask", nullptr, &R::ErrUnnamedTask},
    {"ErrUnnamedSubdiagram", nullptr, &R::ErrUnnamedSubdiagram},
    {"ErrUnnamedTermination", nullptr, &R::ErrUnnamedTermination},
    {"ErrUnnamedConnection", nullptr, &R::ErrUnnamedConnection},
    {"ErrUnattachedConnection", nullptr, &R::ErrUnattachedConnection},
    {"ErrUnattachedObject", nullptr, &R::ErrUnattachedObject},
    {"ErrPathWithoutExplosion", nullptr, &R::ErrPathWithoutExplosion},
    {"ErrMismatchingObjectType", nullptr, &R::ErrMismatchingObjectType},
    {"ErrMissingReference", nullptr, &R::ErrMissingReference},
    {"ErrMissingEntry", nullptr, &R::ErrMissingEntry},
    {"ErrInvalidObjectReference", nullptr, &R::ErrInvalidObjectReference},
    {"ErrInvalidRequirementReference", nullptr, &R::ErrInvalidRequirementReference},
    {"ErrUnallocatedTarget", nullptr, &R::ErrUnallocatedTarget},
    {"ErrUnnamedModule", nullptr, &R::ErrUnnamedModule},
    {"ErrNoDescriptionKey", nullptr, &R::ErrNoDescriptionKey},
    {"ErrUnnamedPath", nullptr, &R::ErrUnnamedPath},
    {"ErrDuplicateNameOnTask", nullptr, &R::ErrDuplicateNameOnTask},
    {"ErrUnnamedProcessor", nullptr, &R::ErrUnnamedProcessor},
    {"ErrUnnamedDevice", nullptr, &R::ErrUnnamedDevice},
    {"ErrUnnamedISR", nullptr, &R::ErrUnnamedISR},
    {"ErrUnnamedResource", nullptr, &R::ErrUnnamedResource},
    {"ErrInconsistentConnection", nullptr, &R::ErrInconsistentConnection},
    {"ErrUnnamedObject", nullptr, &R::ErrUnnamedObject},
}};

} // namespace

const std::array<TaskSettingsKey, 36> &TaskSettingsKeys()
{
    return kKeys;
}

TaskSettingsBytes TaskSettingsToBytes(const TaskSettingsRec &record)
{
    // Starts at zero, so a byte that no field fills has a fixed value.
    TaskSettingsBytes bytes{};
    PutSettingFields(bytes, record, kKeys, kTaskSettingsBytes - 1, record.Reserved);
    return bytes;
}

// The pointer carries no length, so the caller must supply kTaskSettingsBytes bytes.
TaskSettingsRec TaskSettingsFromBytes(const std::uint8_t *bytes)
{
    TaskSettingsRec read;
    const SettingsReading how{kTaskSettingsBytes, false, kTaskSettingsBytes - 1, &read.Reserved};
    GetSettingFields(bytes, read, kKeys, how);
    return read;
}

// Sizes from 1 upward are returned as stored. For 0 or -5 the same field is read from a freshly
// made record, which holds the defaults; the given record is not corrected.
std::int16_t UsableTaskSize(const TaskSettingsRec &record, std::int16_t TaskSettingsRec::*size)
{
    const std::int16_t value = record.*size;
    return value >= 1 ? value : TaskSettingsRec().*size;
}
