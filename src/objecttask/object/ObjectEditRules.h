#pragma once

#include "diagram/services/DiagramEditRules.h"

class TOBJDoc;

// The object view's rules for the shared line and node commands: message ends on the operation
// rows of Standard-view objects, couples along messages, what moves with a message or an object,
// and the default sizes of the kind's shapes.
class ObjectEditRules : public DiagramEditRules {
public:
    explicit ObjectEditRules(TOBJDoc &document) : fDocument(document) {}

    std::int16_t OperationAt(const TDgmShape &node, SPoint p, SRect &rect) const override;
    void AttachMessageToOperation(TDgmShape &line, TDgmShape &node, bool atStart, std::int16_t operation,
                                  float relative) override;
    void DetachMessageFromOperation(TDgmShape &line, TDgmShape &node, bool atStart) override;
    std::int16_t MessageOperation(const TDgmShape &line, bool atStart) const override;
    void LineChanged(TDgmShape &line, LineChange change) override;
    void NodeSized(TDgmShape &node) override;
    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    void ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth) override;
    bool CoupleLink(const TDgmShape &couple, std::int16_t &link, float &position) const override;
    void SetCoupleLinkPosition(TDgmShape &couple, float position) override;
    SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing) override;
    void FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width) override;

private:
    TOBJDoc &fDocument;
};
