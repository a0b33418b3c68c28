#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The screen document's own settings: fourteen single bytes right after the diagram document
// record, in this order, with no byte-order conversion. Bytes 10 and 11 have no reader; they are
// kept as read so that a file saved again carries them unchanged.
struct ScreenSettingBlock {
    enum Byte : std::size_t {
        BrowseUseShapeIDs = 0,
        BrowseWithoutScript = 1,
        PresentScriptDuringBrowse = 2,
        ErrPathWithoutExplosion = 3,
        ErrMismatchingObjectType = 4,
        ErrMissingReference = 5,
        ErrMissingEntry = 6,
        ErrInvalidObjectReference = 7,
        ErrInvalidRequirementReference = 8,
        ErrUnallocatedTarget = 9,
        Reserved10 = 10,
        Reserved11 = 11,
        ErrUnnamedObject = 12,
        ErrDuplicateName = 13,
    };
    static constexpr std::size_t kSize = 14;

    // A new document: the three browse settings off, every verification option (and the two
    // reserved bytes) on.
    ScreenSettingBlock();

    bool On(Byte which) const { return bytes[which] != 0; }
    void Set(Byte which, bool on) { bytes[which] = on ? 1 : 0; }

    bool operator==(const ScreenSettingBlock &) const = default;

    std::array<std::uint8_t, kSize> bytes{};
};
