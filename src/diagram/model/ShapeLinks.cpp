#include "diagram/model/ShapeLinks.h"

#include "shapes/base/TDgmShape.h"

#if __has_include("shapes/nodes/TNode.h") && __has_include("shapes/lines/TLine.h")
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#define QV_SHAPE_LINKS 1
#endif

bool GetShapeExplosion(const TDgmShape &shape, std::int16_t &kind, std::int16_t &childDiagram)
{
#ifdef QV_SHAPE_LINKS
    if (const auto *node = dynamic_cast<const TExplodeNode *>(&shape)) {
        kind = node->fExplosionType;
        childDiagram = node->fChildDgm;
        return true;
    }
#endif
    (void)shape;
    kind = 0;
    childDiagram = 0;
    return false;
}

bool SetShapeExplosion(TDgmShape &shape, std::int16_t kind, std::int16_t childDiagram)
{
#ifdef QV_SHAPE_LINKS
    if (auto *node = dynamic_cast<TExplodeNode *>(&shape)) {
        node->fExplosionType = kind;
        node->fChildDgm = childDiagram;
        return true;
    }
#endif
    (void)shape;
    (void)kind;
    (void)childDiagram;
    return false;
}

bool GetLineEnds(const TDgmShape &shape, std::int16_t &node1, std::int16_t &node2)
{
#ifdef QV_SHAPE_LINKS
    if (const auto *line = dynamic_cast<const TLine *>(&shape)) {
        node1 = line->fNode1ID;
        node2 = line->fNode2ID;
        return true;
    }
#endif
    (void)shape;
    node1 = node2 = 0;
    return false;
}
