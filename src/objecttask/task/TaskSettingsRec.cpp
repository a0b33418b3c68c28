#include "objecttask/task/TaskSettingsRec.h"

namespace {

using R = TaskSettingsRec;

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
    TaskSettingsBytes bytes{};
    std::size_t at = 0;
    for (const TaskSettingsKey &key : kKeys) {
        if (key.size) {
            const auto value = static_cast<std::uint16_t>(record.*key.size);
            bytes[at++] = static_cast<std::uint8_t>(value >> 8);
            bytes[at++] = static_cast<std::uint8_t>(value & 0xFF);
        } else {
            bytes[at++] = record.*key.flag ? 1 : 0;
        }
    }
    bytes[at] = record.Reserved;
    return bytes;
}

TaskSettingsRec TaskSettingsFromBytes(const std::uint8_t *bytes)
{
    TaskSettingsRec read;
    std::size_t at = 0;
    for (const TaskSettingsKey &key : kKeys) {
        if (key.size) {
            read.*key.size = static_cast<std::int16_t>(static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]));
            at += 2;
        } else {
            read.*key.flag = bytes[at++] != 0;
        }
    }
    read.Reserved = bytes[at];
    return read;
}

std::int16_t UsableTaskSize(const TaskSettingsRec &record, std::int16_t TaskSettingsRec::*size)
{
    const std::int16_t value = record.*size;
    return value >= 1 ? value : TaskSettingsRec().*size;
}
