#include "objecttask/object/OBJSettingsRec.h"

namespace {

using R = OBJSettingsRec;

constexpr std::array<OBJSettingsKey, 36> kKeys{{
    {"ObjectHeight", &R::ObjectHeight, nullptr},
    {"ObjectWidth", &R::ObjectWidth, nullptr},
    {"ModuleHeight", &R::ModuleHeight, nullptr},
    {"ModuleWidth", &R::ModuleWidth, nullptr},
    {"SubdiagramHeight", &R::SubdiagramHeight, nullptr},
    {"SubdiagramWidth", &R::SubdiagramWidth, nullptr},
    {"ErrUnnamedObject", nullptr, &R::ErrUnnamedObject},
    {"ErrUnnamedSubdiagram", nullptr, &R::ErrUnnamedSubdiagram},
    {"ErrUnnamedTermination", nullptr, &R::ErrUnnamedTermination},
    {"ErrUnnamedConnection", nullptr, &R::ErrUnnamedConnection},
    {"ErrUnattachedConnection", nullptr, &R::ErrUnattachedConnection},
    {"ErrPathWithoutExplosion", nullptr, &R::ErrPathWithoutExplosion},
    {"ErrOperationWithNoMessages", nullptr, &R::ErrOperationWithNoMessages},
    {"ErrMessageIntoPrivateOperation", nullptr, &R::ErrMessageIntoPrivateOperation},
    {"ErrNoMessagesIntoPublicOperation", nullptr, &R::ErrNoMessagesIntoPublicOperation},
    {"ErrMessageIntoException", nullptr, &R::ErrMessageIntoException},
    {"ErrMismatchingObjectType", nullptr, &R::ErrMismatchingObjectType},
    {"ErrMissingReference", nullptr, &R::ErrMissingReference},
    {"ErrMissingEntry", nullptr, &R::ErrMissingEntry},
    {"ErrInvalidObjectReference", nullptr, &R::ErrInvalidObjectReference},
    {"ErrInvalidRequirementReference", nullptr, &R::ErrInvalidRequirementReference},
    {"ErrUnallocatedTarget", nullptr, &R::ErrUnallocatedTarget},
    {"ErrUnnamedModule", nullptr, &R::ErrUnnamedModule},
    {"ErrNodeWithoutConnection", nullptr, &R::ErrNodeWithoutConnection},
    {"ErrUnnamedCouple", nullptr, &R::ErrUnnamedCouple},
    {"ErrUnnamedPath", nullptr, &R::ErrUnnamedPath},
    {"ErrDuplicateNameOnObject", nullptr, &R::ErrDuplicateNameOnObject},
    {"ErrConnectionObjectMismatch", nullptr, &R::ErrConnectionObjectMismatch},
    {"ErrUnnamedObject", nullptr, &R::UnnamedObjectCheck},
    {"", nullptr, &R::ShowStereotype},
    {"UnderlineName", nullptr, &R::UnderlineName},
    {"ConnectionNameToDescription", nullptr, &R::ConnectionNameToDescription},
    {"SolidBox", nullptr, &R::SolidBox},
    {"CoupleNameToDescription", nullptr, &R::CoupleNameToDescription},
    {"AppendClassToInstance", nullptr, &R::AppendClassToInstance},
    {"ObjectInteractionTop", &R::ObjectInteractionTop, nullptr},
}};

// The reserved byte sits after the fifth switch (offset 17).
constexpr std::size_t kReservedOffset = 17;

std::int16_t word(const std::uint8_t *bytes, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]));
}

} // namespace

const std::array<OBJSettingsKey, 36> &OBJSettingsKeys()
{
    return kKeys;
}

OBJSettingsBytes OBJSettingsToBytes(const OBJSettingsRec &record)
{
    OBJSettingsBytes bytes{};
    std::size_t at = 0;
    for (const OBJSettingsKey &key : kKeys) {
        if (at == kReservedOffset)
            bytes[at++] = record.Reserved;
        if (key.size) {
            const auto value = static_cast<std::uint16_t>(record.*key.size);
            bytes[at++] = static_cast<std::uint8_t>(value >> 8);
            bytes[at++] = static_cast<std::uint8_t>(value & 0xFF);
        } else {
            bytes[at++] = record.*key.flag ? 1 : 0;
        }
    }
    return bytes;
}

bool OBJSettingsFromBytes(const std::uint8_t *bytes, int length, OBJSettingsRec &record)
{
    OBJSettingsRec read = record;
    std::size_t at = 0;
    const auto end = static_cast<std::size_t>(length);
    for (const OBJSettingsKey &key : kKeys) {
        if (at == kReservedOffset && at < end)
            read.Reserved = bytes[at++];
        const std::size_t width = key.size ? 2 : 1;
        if (at + width > end)
            break;
        if (key.size) {
            const std::int16_t value = word(bytes, at);
            at += 2;
            if (key.size == &R::ObjectInteractionTop) {
                // Older programs stored no top as 0; objects then stand just below the edge.
                read.ObjectInteractionTop = value == 0 ? 5 : value;
                continue;
            }
            // A shape of no size cannot be drawn or hit.
            if (value < 1)
                return false;
            read.*key.size = value;
        } else {
            const std::uint8_t value = bytes[at++];
            if (value > 1)
                return false;
            read.*key.flag = value == 1;
        }
    }
    record = read;
    return true;
}
