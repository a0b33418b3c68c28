#pragma once

#include "diagram/services/DiagramEditRules.h"

class TTaskDoc;

// What the shared mouse commands ask of task diagrams: the default sizes of the kind's record, a
// processor's UML node form, and the three texts of a task connection (its name 0, termination
// name 2 and time 4).
class TaskEditRules : public DiagramEditRules {
public:
    explicit TaskEditRules(TTaskDoc &document) : fDocument(document) {}

    NodeDetails DescribeNode(const TDgmShape &node) const override;
    std::int16_t DefaultSize(DefaultSizeKey key) const override;
    bool RefitShapeText(TDgmShape &shape) override;
    SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing) override;
    void FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width) override;

private:
    TTaskDoc &fDocument;
};
