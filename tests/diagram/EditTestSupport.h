#pragma once

#include "DiagramTestSupport.h"

#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace edittest {

// A diagram kind for the editing commands: it answers the kind rules from tables the tests fill
// (sub-kinds of nodes, default sizes, couples on their links) and records what moved.
class EditTestDoc : public diagramtest::TestDiagramDoc, public DiagramEditRules {
public:
    explicit EditTestDoc(std::string fileType = "MDFD") : TestDiagramDoc(std::move(fileType)) {}

    DiagramEditRules *EditRules() override { return this; }

    NodeDetails DescribeNode(const TDgmShape &node) const override
    {
        auto found = details.find(&node);
        return found != details.end() ? found->second : DiagramEditRules::DescribeNode(node);
    }
    bool CenterLinksOnModules() const override { return centreLinks; }
    void LineChanged(TDgmShape &line, LineChange why) override { changes.push_back({line.fIdentifier, why}); }
    std::int16_t DefaultSize(DefaultSizeKey key) const override
    {
        auto found = sizes.find(key);
        return found != sizes.end() ? found->second : 0;
    }
    bool CoupleLink(const TDgmShape &couple, std::int16_t &link, float &position) const override
    {
        auto found = couples.find(&couple);
        if (found == couples.end())
            return false;
        link = found->second.link;
        position = found->second.position;
        return true;
    }
    void SetCoupleLinkPosition(TDgmShape &couple, float position) override { couples[&couple].position = position; }
    void PositionCouple(TDgmShape &couple) override { ++couplePlacements[&couple]; }
    void FinishLineDrawing() override { ++lineDrawingEnded; }
    bool RefitShapeText(TDgmShape &shape) override
    {
        refitted.push_back(shape.fIdentifier);
        return shape.Typ == kFlowType;
    }

    struct Couple {
        std::int16_t link = 0;
        float position = 0.0f;
    };
    std::map<const TDgmShape *, NodeDetails> details;
    std::map<DefaultSizeKey, std::int16_t> sizes;
    std::map<const TDgmShape *, Couple> couples;
    std::map<const TDgmShape *, int> couplePlacements;
    std::vector<std::pair<std::int16_t, LineChange>> changes;
    bool centreLinks = false;
    int lineDrawingEnded = 0;
    std::vector<std::int16_t> refitted;
};

inline SRect rectAt(int x, int y, int w, int h)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + w),
            static_cast<std::int16_t>(y + h)};
}

// A node of a type code on the current diagram, with the document's method.
inline TExplodeNode *addNode(TMultiDoc &doc, std::int16_t type, const SRect &extent, const std::string &name = {})
{
    auto node = std::make_unique<TExplodeNode>();
    node->IExplodeNode(extent);
    node->Typ = type;
    node->fMethod = doc.Method;
    node->CalcCenter();
    node->SetEntryName(name);
    TExplodeNode *raw = node.get();
    std::unique_ptr<TDgmShape> shape = std::move(node);
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

// A free line of a type code through the points.
inline TLine *addLine(TMultiDoc &doc, const std::vector<SPoint> &points, std::int16_t type = kFlowType)
{
    auto line = std::make_unique<TLine>();
    line->ILine(SRect{0, 0, 10, 10});
    line->Typ = type;
    line->fMethod = doc.Method;
    line->SetPoints(points);
    line->CalcExtent();
    TLine *raw = line.get();
    std::unique_ptr<TDgmShape> shape = std::move(line);
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

// A line between two nodes, both ends attached: each end aims at the other node's centre.
inline TLine *connect(TMultiDoc &doc, TDgmShape &from, TDgmShape &to, std::int16_t type = kFlowType)
{
    TLine *line = addLine(doc, {from.fPos, to.fPos}, type);
    TMultiCmd command(0, nullptr, &doc);
    SPoint a = to.fPos, b = from.fPos;
    AttachLine(command, *line, from, true, a);
    AttachLine(command, *line, to, false, b);
    return line;
}

inline std::vector<std::int16_t> lineIDs(const TDgmShape &node)
{
    std::vector<std::int16_t> ids;
    if (const auto *owner = dynamic_cast<const TNode *>(&node)) {
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, owner->fLinelst, id))
            ids.push_back(id);
    }
    return ids;
}

inline SPoint firstPoint(const TLine &line)
{
    return line.Points().front();
}

inline SPoint lastPoint(const TLine &line)
{
    return line.Points().back();
}

// Modifier keys of the next mouse events.
struct Modifiers {
    explicit Modifiers(bool control, bool alt = false)
    {
        EventControlDown = control;
        EventAltDown = alt;
    }
    ~Modifiers() { EventControlDown = EventAltDown = false; }
};

} // namespace edittest
