#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>

class TDgmShape;

// The binary base record of every shape in a diagram document file: 34 bytes, big-endian, then
// the four link strings (code, spec, HTML, test) as long string blocks. Files before version 1300
// hold only the first 28 bytes (type code through fill); links are stored from version 1001 on.
struct ShapeBaseRecord {
    static constexpr int kBytes = 34;
    // Bytes read after the type code: from version 1300 on, and before it.
    static constexpr int kBytesAfterType = 32;
    static constexpr int kOldBytesAfterType = 26;

    std::int16_t Typ = 0;                   // offset 0
    SRect fExtentRect;                      // 2: top, left, bottom, right
    bool fIsSelected = false;               // 10
    bool fIsLargeIcon = false;              // 11
    std::int16_t fIdentifier = 0;           // 12
    SPoint fPos;                            // 14: Y then X
    std::int16_t fMyLevel = 0;              // 18
    SystemColor fColor = 0;                 // 20: RGBColor, each component in a word's high byte
    std::int16_t fFill = 0;                 // 26
    std::int16_t fParentOrganizerID = 0;    // 28
    std::int16_t fParentOrganizerPanel = 0; // 30
    bool fBrowseVisible = false;            // 32
    bool fRunScriptOnHover = false;         // 33

    static ShapeBaseRecord FromShape(const TDgmShape &shape);
    std::array<std::uint8_t, kBytes> ToBytes() const;
    // Fills the record from `count` bytes that follow the type code (32 or 26); fields beyond
    // them are left as they are.
    void FromBytesAfterType(const std::uint8_t *bytes, int count);
};

// Version thresholds of the base part.
constexpr std::int16_t kVersionWithOrganizer = 1300; // organizer and browse fields
constexpr std::int16_t kVersionWithLinks = 1000;     // links stored when the version is above
constexpr std::int16_t kVersionWithFill = 810;       // fill read as 0 below
