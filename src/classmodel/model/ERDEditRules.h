#pragma once

#include "diagram/services/DiagramEditRules.h"

class TERDDoc;

// What the shared mouse commands ask of class and data models: the default sizes of the kind's
// record, whether relationship names stay in their diamond, the class boxes' interface symbols
// and the relationship diamonds and structure kinds that choose outlines.
class ERDEditRules : public DiagramEditRules {
public:
    explicit ERDEditRules(TERDDoc &document) : fDocument(document) {}

    NodeDetails DescribeNode(const TDgmShape &node) const override;
    bool InterfaceSymbolAt(const TDgmShape &node, SPoint point, SRect &rect) const override;
    void LineChanged(TDgmShape &line, LineChange change) override;
    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    bool ConfineRelations() const override;
    SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing) override;

private:
    TERDDoc &fDocument;
};
