#pragma once

#include "diagram/storage/SettingsRecordBytes.h"

#include <array>
#include <cstdint>
#include <string_view>

// The data flow document's own record, stored after the diagram document header: the sizes of
// new process, store and external entity shapes and the thirty switches of the diagram
// verification. In the file it is 42 bytes: the six sizes as big-endian 16-bit words, then the
// switches one byte each (0 or 1).
constexpr int kDFDSettingsBytes = 42;

struct DFDSettingsRec {
    std::int16_t ProcessShapeDiameter = 72;
    std::int16_t ProcTextRad = 25;
    std::int16_t StoreHeight = 36;
    std::int16_t StoreWidth = 72;
    std::int16_t ExtEntityWidth = 72;
    std::int16_t ExtEntityHeight = 72;
    bool ErrUnnamedProcessShape = true;
    bool ErrNoFlowsIntoProcessShape = true;
    bool ErrNoFlowsOutOfProcessShape = true;
    bool ErrProcessShapeWithoutExplosion = true;
    bool ErrNoDescriptionKey = true;
    bool ErrUnnamedStore = true;
    bool ErrStoreOnContextDgm = true;
    bool ErrNoFlowInOut = true;
    bool ErrUnnamedExternalEntity = true;
    bool ErrExtEntityNotOnContext = true;
    bool ErrUnnamedFlow = true;
    bool ErrUnattachedFlowOnContext = true;
    bool ErrFlowWithoutAttachedProcessShape = true;
    bool ErrFlowInOutSameProcessShape = true;
    bool ErrNoProcessShapesFound = true;
    bool ErrInvalidFlowElement = true;
    bool ErrMismatchingObjectType = true;
    bool ErrMissingReference = true;
    bool ErrMissingEntry = true;
    bool ErrInvalidObjectReference = true;
    bool ErrNoCFlowOnCBar = true;
    bool ErrDFlowOnCBar = true;
    bool ErrPathWithoutExplosion = true;
    bool ErrCBarWithoutExplosion = true;
    bool ErrMismatchingControlExplosion = true;
    bool ErrInvalidRequirementReference = true;
    bool ErrUnallocatedTarget = true;
    bool ErrUnnamedPath = true;
    bool ErrDuplicateNameOnAnalysis = true;
    bool ErrUnnamedObject = true;

    bool operator==(const DFDSettingsRec &) const = default;
};

using DFDSettingsBytes = std::array<std::uint8_t, kDFDSettingsBytes>;

// One field of the record (one of the six sizes or thirty switches), in stored order; its name is
// also its XML key.
using DFDSettingsKey = SettingsKey<DFDSettingsRec>;
const std::array<DFDSettingsKey, 36> &DFDSettingsKeys();

// The largest size a file may give a shape, in pixels (20 inches).
constexpr int kLargestDFDShapeSize = 1440;
// Whether a stored size (one of the six) may be taken: from 1 (a text radius from 0) up to the
// largest size.
bool DFDSizeReadable(const DFDSettingsKey &key, int value);

DFDSettingsBytes DFDSettingsToBytes(const DFDSettingsRec &record);
// False when the bytes do not hold a record: a size that is not readable (DFDSizeReadable) or a switch
// byte other than 0 and 1. The record is then left as it was.
bool DFDSettingsFromBytes(const std::uint8_t *bytes, DFDSettingsRec &record);
