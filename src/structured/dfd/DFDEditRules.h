#pragma once

#include "diagram/services/DiagramEditRules.h"

class TDFDDoc;

// What the shared mouse commands ask of data flow diagrams: the default sizes of the kind's
// record, the text area a process gets with its size, and the name rectangle of a flow.
class DFDEditRules : public DiagramEditRules {
public:
    explicit DFDEditRules(TDFDDoc &document) : fDocument(document) {}

    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    void ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth) override;
    SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing) override;
    void FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width) override;

private:
    TDFDDoc &fDocument;
};

// The text rectangle of a process centred at (x, y) under the text radius: from
// (x - radius, y - radius + 9) to (x + radius, y + radius).
SRect ProcessTextRect(SPoint centre, std::int16_t textRadius);
