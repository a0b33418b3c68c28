#include "diagram/commands/TRenumberObjects.h"

#include "app/dialogs/ReportDialogs.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/commands/ShapeLineRules.h"
#include "shapes/nodes/TNode.h"

#include <vector>

namespace {

constexpr MessageNumber kRenumberTitle = 166;

bool hiddenByCut(const TMultiDoc &doc, const TDgmShape &shape)
{
    return doc.fViewLink && doc.fViewLink->CutInEffect() && shape.fWasSelected;
}

} // namespace

TRenumberObjects::TRenumberObjects(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TRenumberObjects::TRenumberObjects(CommandNumber number, TView *view, TMultiDoc *document)
    : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

std::int16_t TRenumberObjects::childOf(const TDgmShape &shape) const
{
    const auto *node = dynamic_cast<const TExplodeNode *>(&shape);
    if (!node || node->fChildDgm <= 0 || !fMultiDoc->UsedDiagram(node->fChildDgm))
        return 0;
    const ShapeLineRules *answers = ShapeLineRulesOf(shape.Typ);
    return answers && answers->renumbersChild && answers->renumbersChild(node->fExplosionType) ? node->fChildDgm : 0;
}

void TRenumberObjects::Doit()
{
    if (!fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    const std::int16_t saved = doc.CurrentLevel;
    if (fRange == kAsk)
        fRange = static_cast<std::int16_t>(AskDiagramRangeOnly(kRenumberTitle));
    fVisited.assign(kMaxDiagrams + 1, false);
    if (fRange == kThisDiagram || fRange == kThisAndChildren) {
        renumberDiagram(saved);
    } else if (fRange == kAllDiagrams) {
        // Top diagrams first, so that every child is reached through its parent; then whatever a
        // damaged parent chain left unreached.
        for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
            if (const DgmRec *record = doc.UsedDiagram(d); record && record->ParentDiagramID == 0 && !fVisited[d])
                renumberDiagram(d);
        for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
            if (doc.UsedDiagram(d) && !fVisited[d])
                renumberDiagram(d);
    } else if (fRange == kChildrenOfThis) {
        if (const TDgmShapeList *list = doc.CurrentShapeList()) {
            std::vector<std::pair<std::int16_t, std::int16_t>> children;
            for (const auto &shape : list->Shapes())
                if (std::int16_t child = childOf(*shape))
                    children.emplace_back(child, shape->GetNumber());
            for (const auto &[child, number] : children) {
                doc.GetDiagramNumberText(child, number);
                if (!fVisited[child])
                    renumberDiagram(child);
            }
        }
    }
    doc.CurrentLevel = saved;
    if (fRange != kCancelled) {
        RedrawView();
        doc.BumpChangeCount();
    }
}

void TRenumberObjects::renumberDiagram(std::int16_t level)
{
    TMultiDoc &doc = *fMultiDoc;
    DgmRec *record = doc.UsedDiagram(level);
    if (!record || !record->ShapeList || fVisited[level])
        return;
    std::int16_t counter = doc.IsContextDiagram(level) ? 0 : 1;
    fVisited[level] = true;
    // The children are renumbered after their parent shape; collect the list first, as a child
    // renumbering never changes this diagram's list.
    std::vector<TDgmShape *> shapes;
    for (const auto &shape : record->ShapeList->Shapes())
        shapes.push_back(shape.get());
    for (TDgmShape *shape : shapes) {
        if (hiddenByCut(doc, *shape))
            continue;
        const ShapeLineRules *answers = ShapeLineRulesOf(shape->Typ);
        const bool numbered = answers && answers->renumber && answers->renumber(*this, *shape, counter);
        if (!numbered)
            continue;
        if (std::int16_t child = childOf(*shape)) {
            doc.GetDiagramNumberText(child, counter);
            if (fRange != kThisDiagram && !fVisited[child])
                renumberDiagram(child);
        }
        ++counter;
    }
}
