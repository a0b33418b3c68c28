#include "diagram/model/ShapeLinks.h"

#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

bool GetShapeExplosion(const TDgmShape &shape, std::int16_t &kind, std::int16_t &childDiagram)
{
    kind = 0;
    childDiagram = 0;
    const auto *node = dynamic_cast<const TExplodeNode *>(&shape);
    if (!node)
        return false;
    kind = node->fExplosionType;
    childDiagram = node->fChildDgm;
    return true;
}

bool SetShapeExplosion(TDgmShape &shape, std::int16_t kind, std::int16_t childDiagram)
{
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (!node)
        return false;
    node->fExplosionType = kind;
    node->fChildDgm = childDiagram;
    return true;
}

bool GetLineEnds(const TDgmShape &shape, std::int16_t &node1, std::int16_t &node2)
{
    node1 = node2 = 0;
    const auto *line = dynamic_cast<const TLine *>(&shape);
    if (!line)
        return false;
    node1 = line->fNode1ID;
    node2 = line->fNode2ID;
    return true;
}
