#pragma once

#include "diagram/services/DiagramEditRules.h"

class TSTDDoc;

// What the shared mouse commands ask of a state model: a state's type (its outline), the default
// sizes of states and subdiagram boxes, and the name rectangles a name handle moves or sizes (a
// transition's name (0) and termination name (2), a state's outside name (0), kept as an offset).
class STDEditRules : public DiagramEditRules {
public:
    explicit STDEditRules(TSTDDoc &document) : fDocument(document) {}

    NodeDetails DescribeNode(const TDgmShape &node) const override;
    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing) override;
    void SetNameRect(TDgmShape &shape, std::int16_t which, const SRect &rect) override;
    void FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width) override;

private:
    TSTDDoc &fDocument;
    // A state's name rectangle is worked out from its offset: the commands get this copy.
    SRect fStateNameRect{};
};
