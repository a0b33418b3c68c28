#pragma once

#include "diagram/storage/SettingsRecordBytes.h"

#include <array>
#include <cstdint>
#include <string_view>

// The object document's own record, stored after the diagram document header: the sizes of new
// objects, simple modules and subdiagram shapes, the verify switches, the display options of the
// objects and connections, and the top at which Sequence-view objects stand. In the file it is 44
// bytes (36 before version 610, without the display options and the top): the sizes as big-endian
// 16-bit words, the switches one byte each (0 or 1), byte 17 reserved and carried as read.
constexpr int kOBJSettingsBytes = 44;
constexpr int kOldOBJSettingsBytes = 36;
// Files from this version on carry the whole record and the activation-bar switches.
constexpr std::int16_t kOBJDisplayOptionsVersion = 610;
// Files from this version on carry every diagram's timing events.
constexpr std::int16_t kOBJEventListVersion = 1000;

struct OBJSettingsRec {
    std::int16_t ObjectHeight = 36;
    std::int16_t ObjectWidth = 72;
    std::int16_t ModuleHeight = 36;
    std::int16_t ModuleWidth = 72;
    std::int16_t SubdiagramHeight = 54;
    std::int16_t SubdiagramWidth = 54;
    bool ErrUnnamedObject = true;
    bool ErrUnnamedSubdiagram = true;
    bool ErrUnnamedTermination = true;
    bool ErrUnnamedConnection = true;
    bool ErrUnattachedConnection = true;
    std::uint8_t Reserved = 0;
    bool ErrPathWithoutExplosion = true;
    bool ErrOperationWithNoMessages = true;
    bool ErrMessageIntoPrivateOperation = true;
    bool ErrNoMessagesIntoPublicOperation = true;
    bool ErrMessageIntoException = true;
    bool ErrMismatchingObjectType = true;
    bool ErrMissingReference = true;
    bool ErrMissingEntry = true;
    bool ErrInvalidObjectReference = true;
    bool ErrInvalidRequirementReference = true;
    bool ErrUnallocatedTarget = true;
    bool ErrUnnamedModule = true;
    bool ErrNodeWithoutConnection = true;
    bool ErrUnnamedCouple = true;
    bool ErrUnnamedPath = true;
    bool ErrDuplicateNameOnObject = true;
    bool ErrConnectionObjectMismatch = true;
    bool UnnamedObjectCheck = true;
    bool ShowStereotype = false;
    bool UnderlineName = false;
    bool ConnectionNameToDescription = true;
    bool SolidBox = false;
    bool CoupleNameToDescription = true;
    bool AppendClassToInstance = false;
    std::int16_t ObjectInteractionTop = 50;

    bool operator==(const OBJSettingsRec &) const = default;
};

using OBJSettingsBytes = std::array<std::uint8_t, kOBJSettingsBytes>;

// The fields in stored order; the unnamed-object check is stored under the key of ErrUnnamedObject
// a second time, and ShowStereotype has no key (empty).
using OBJSettingsKey = SettingsKey<OBJSettingsRec>;
// Every field but the reserved byte, in stored order.
const std::array<OBJSettingsKey, 36> &OBJSettingsKeys();

OBJSettingsBytes OBJSettingsToBytes(const OBJSettingsRec &record);
// Reads the first `length` bytes (44, or 36 for files before version 610: the fields beyond keep
// their values). False when the bytes do not hold a record: a size below 1 or a switch byte other
// than 0 and 1; the record is then left as it was. A stored interaction top of 0 becomes 5.
bool OBJSettingsFromBytes(const std::uint8_t *bytes, int length, OBJSettingsRec &record);
