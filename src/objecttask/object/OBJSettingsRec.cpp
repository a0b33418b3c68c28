/*
 * Turns the object document's settings record into its stored bytes and back. One table pairs keys
 * with record fields in file order, and both directions work from it, so writing and reading keep
 * to the same layout. The reserved byte has no entry in the table and travels separately by its
 * offset. Reading fills a working copy and replaces the caller's record only once the bytes have
 * been accepted.
 */
#include "objecttask/object/OBJSettingsRec.h"

namespace {

using R = OBJSettingsRec;

// The order is the file layout: an entry with a size pointer takes two bytes, one with a switch
// pointer takes one. Six sizes fill bytes 0 to 11 and five switches 12 to 16; after the reserved
// byte the other switches run from 18 to 41, leaving 42 and 43 for ObjectInteractionTop. Moving an
// entry shifts those after it. The short 36-byte form ends with UnnamedObjectCheck.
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

} // namespace

const std::array<OBJSettingsKey, 36> &OBJSettingsKeys()
{
    return kKeys;
}

OBJSettingsBytes OBJSettingsToBytes(const OBJSettingsRec &record)
{
    OBJSettingsBytes bytes{};
    PutSettingFields(bytes, record, kKeys, kReservedOffset, record.Reserved);
    return bytes;
}

bool OBJSettingsFromBytes(const std::uint8_t *bytes, int length, OBJSettingsRec &record)
{
    // Starting from the caller's values lets a short record leave the later fields unchanged, and
    // a refusal halfway never reaches the caller.
    OBJSettingsRec read = record;
    const SettingsReading how{static_cast<std::size_t>(length), true, kReservedOffset, &read.Reserved};
    const auto sizeTaken = [](const OBJSettingsKey &key, std::int16_t &value) {
        // Older programs stored no top as 0; objects then stand just below the edge.
        if (key.size == &R::ObjectInteractionTop) {
            if (value == 0)
                value = 5;
            // Other tops pass unchecked, even negative ones; the lower limit of 1 is for sizes
            // only.
            return true;
        }
        // A shape of no size cannot be drawn or hit.
        return value >= 1;
    };
    if (!GetSettingFields(bytes, read, kKeys, how, sizeTaken))
        return false;
    record = read;
    return true;
}
