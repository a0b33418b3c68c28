/*
 * Reads facts about diagrams and shapes for the verification rules, where a missing record or a
 * shape of another class gives null, 0 or an empty string instead of an error.
 */
#include "reports/verify/ModelVerify.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"

const std::vector<std::unique_ptr<TDgmShape>> *KindRules::shapesOf(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    // A used diagram can still lack a ShapeList, so both are tested.
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

int KindRules::attachedLines(const TDgmShape &shape)
{
    const auto *node = dynamic_cast<const TNode *>(&shape);
    return node ? IDlstCount(node->fLinelst) : 0;
}

std::string KindRules::terminationOf(const TLine &line)
{
    const auto *withTermination = dynamic_cast<const TLineWithTermination *>(&line);
    return withTermination ? StrBlockText(withTermination->fTerminationName) : std::string();
}
