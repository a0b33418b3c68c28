/*
 * Turns the settings record of a data flow document into its stored bytes and back. Both
 * directions walk one table that pairs each field's name with its member, so a field is read from
 * the place it was written to. Reading also checks the sizes through DFDSizeReadable and hands
 * over the record only when everything was accepted; writing makes no such check here.
 */
#include "structured/dfd/DFDSettingsRec.h"

namespace {

using R = DFDSettingsRec;

// The row order is the stored order, so moving a row changes the file layout. A row fills one
// member pointer and leaves the other null: the second column is for 16-bit sizes, the third for
// switches. Six sizes of 2 bytes and thirty switches of 1 byte give 12 + 30 = 42, which must stay
// equal to kDFDSettingsBytes.
constexpr std::array<DFDSettingsKey, 36> kKeys{{
    {"ProcessShapeDiameter", &R::ProcessShapeDiameter, nullptr},
    {"ProcTextRad", &R::ProcTextRad, nullptr},
    {"StoreHeight", &R::StoreHeight, nullptr},
    {"StoreWidth", &R::StoreWidth, nullptr},
    {"ExtEntityWidth", &R::ExtEntityWidth, nullptr},
    {"ExtEntityHeight", &R::ExtEntityHeight, nullptr},
    {"ErrUnnamedProcessShape", nullptr, &R::ErrUnnamedProcessShape},
    {"ErrNoFlowsIntoProcessShape", nullptr, &R::ErrNoFlowsIntoProcessShape},
    {"ErrNoFlowsOutOfProcessShape", nullptr, &R::ErrNoFlowsOutOfProcessShape},
    {"ErrProcessShapeWithoutExplosion", nullptr, &R::ErrProcessShapeWithoutExplosion},
    {"ErrNoDescriptionKey", nullptr, &R::ErrNoDescriptionKey},
    {"ErrUnnamedStore", nullptr, &R::ErrUnnamedStore},
    {"ErrStoreOnContextDgm", nullptr, &R::ErrStoreOnContextDgm},
    {"ErrNoFlowInOut", nullptr, &R::ErrNoFlowInOut},
    {"ErrUnnamedExternalEntity", nullptr, &R::ErrUnnamedExternalEntity},
    {"ErrExtEntityNotOnContext", nullptr, &R::ErrExtEntityNotOnContext},
    {"ErrUnnamedFlow", nullptr, &R::ErrUnnamedFlow},
    {"ErrUnattachedFlowOnContext", nullptr, &R::ErrUnattachedFlowOnContext},
    {"ErrFlowWithoutAttachedProcessShape", nullptr, &R::ErrFlowWithoutAttachedProcessShape},
    {"ErrFlowInOutSameProcessShape", nullptr, &R::ErrFlowInOutSameProcessShape},
    {"ErrNoProcessShapesFound", nullptr, &R::ErrNoProcessShapesFound},
    {"ErrInvalidFlowElement", nullptr, &R::ErrInvalidFlowElement},
    {"ErrMismatchingObjectType", nullptr, &R::ErrMismatchingObjectType},
    {"ErrMissingReference", nullptr, &R::ErrMissingReference},
    {"ErrMissingEntry", nullptr, &R::ErrMissingEntry},
    {"ErrInvalidObjectReference", nullptr, &R::ErrInvalidObjectReference},
    {"ErrNoCFlowOnCBar", nullptr, &R::ErrNoCFlowOnCBar},
    {"ErrDFlowOnCBar", nullptr, &R::ErrDFlowOnCBar},
    {"ErrPathWithoutExplosion", nullptr, &R::ErrPathWithoutExplosion},
    {"ErrCBarWithoutExplosion", nullptr, &R::ErrCBarWithoutExplosion},
    {"ErrMismatchingControlExplosion", nullptr, &R::ErrMismatchingControlExplosion},
    {"ErrInvalidRequirementReference", nullptr, &R::ErrInvalidRequirementReference},
    {"ErrUnallocatedTarget", nullptr, &R::ErrUnallocatedTarget},
    {"ErrUnnamedPath", nullptr, &R::ErrUnnamedPath},
    {"ErrDuplicateNameOnAnalysis", nullptr, &R::ErrDuplicateNameOnAnalysis},
    {"ErrUnnamedObject", nullptr, &R::ErrUnnamedObject},
}};

} // namespace

const std::array<DFDSettingsKey, 36> &DFDSettingsKeys()
{
    return kKeys;
}

bool DFDSizeReadable(const DFDSettingsKey &key, int value)
{
    // A shape of no size cannot be drawn or hit, and snapping and scaling divide by it; a text
    // radius may be 0. A size beyond the largest keeps every shape's extent inside 16-bit geometry.
    const int lowest = key.size == &R::ProcTextRad ? 0 : 1;
    // Both ends are included: a StoreWidth of 0 fails and 1 passes, a ProcTextRad of 0 passes, and
    // 1440 passes where 1441 fails.
    return value >= lowest && value <= kLargestDFDShapeSize;
}

DFDSettingsBytes DFDSettingsToBytes(const DFDSettingsRec &record)
{
    DFDSettingsBytes bytes{};
    PutSettingFields(bytes, record, kKeys);
    return bytes;
}

bool DFDSettingsFromBytes(const std::uint8_t *bytes, DFDSettingsRec &record)
{
    // The fields are read into a copy, because a bad value may turn up after earlier fields have
    // been filled in; the caller's record changes only at the final assignment. The pointer
    // carries no length, so the caller must supply all 42 bytes.
    DFDSettingsRec read = record;
    if (!GetSettingFields(bytes, read, kKeys, SettingsReading{kDFDSettingsBytes}, DFDSizeReadable))
        return false;
    record = read;
    return true;
}
