/*
 * Finds the superclasses a class box shows in its own diagram, by rules that depend on the
 * document's Method. VerifiedSuperclasses goes through the lines at the box and accepts either a
 * class box at the far end with the right line head, or a generalization node that the box hangs
 * below. In the second case classesAbove makes one more step, from the node to the classes whose
 * lines meet it from above.
 */
#include "reports/kinds/ClassInheritance.h"

#include "diagram/model/ShapeListHelpers.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TIsA.h"

namespace {

constexpr std::int16_t kClassBoxType = 13;
constexpr std::int16_t kGeneralizationNodeType = 17;
constexpr std::int16_t kInheritanceHead = 2;
constexpr std::int16_t kGeneralizationHead = 23;
constexpr std::int16_t kUMLGeneralizationNode = 22;

bool isClassBox(const TDgmShape *shape)
{
    return shape && shape->Typ == kClassBoxType;
}

// Returns 0 both when the line does not touch the node and when its other end is free. A line with
// both ends at the node returns the node itself, so callers have to rule out the starting shape.
std::int16_t otherEnd(const TLine &line, std::int16_t node)
{
    if (line.fNode1ID == node)
        return line.fNode2ID;
    if (line.fNode2ID == node)
        return line.fNode1ID;
    return 0;
}

// The lines of the shape's diagram with an end at the shape, in identifier order.
std::vector<const TLine *> linesAt(TMultiDoc &document, const TDgmShape &shape)
{
    std::vector<const TLine *> lines;
    // The table can hold null entries and covers other diagrams too, hence the test on fMyLevel. A
    // line whose other end is free is left out, since otherEnd gives 0 for it.
    for (const TDgmShape *other : document.ShapeTable())
        if (other && other->fMyLevel == shape.fMyLevel)
            if (const auto *line = dynamic_cast<const TLine *>(other); line && otherEnd(*line, shape.fIdentifier) != 0)
                lines.push_back(line);
    return lines;
}

const TDgmShape *farShape(TMultiDoc &document, const TLine &line, std::int16_t near)
{
    const std::int16_t far = otherEnd(line, near);
    return far != 0 ? document.ShapeByID(far) : nullptr;
}

// An identifier that is not the first end is taken to be the second, so the node must be one of
// the line's ends.
std::int16_t headAt(const TLine &line, std::int16_t node)
{
    return line.fNode1ID == node ? line.fNode1Head : line.fNode2Head;
}

// Whether the line's end at the generalization node lies below the node's centre: a subclass's
// line. The others come from superclasses.
bool fromBelow(const TLine &line, const TDgmShape &node)
{
    const std::vector<SPoint> points = line.Points();
    if (points.empty())
        return false;
    // The first point belongs to fNode1ID and the last to fNode2ID. Y grows downwards: with the
    // node's centre at 100, an end at 120 is below, while one at exactly 100 counts as above.
    const SPoint end = line.fNode1ID == node.fIdentifier ? points.front() : points.back();
    return end.Y > node.fPos.Y;
}

std::int16_t relationshipOf(const TDgmShape &node)
{
    const auto *structure = dynamic_cast<const TIsA *>(&node);
    return structure ? structure->fRelationshipType : 0;
}

// The classes whose lines meet the node from above, the box itself left out.
void classesAbove(TMultiDoc &document, const TDgmShape &node, const TDgmShape &box,
                  std::vector<const TDgmShape *> &found)
{
    for (const TLine *line : linesAt(document, node)) {
        const TDgmShape *parent = farShape(document, *line, node.fIdentifier);
        if (isClassBox(parent) && parent != &box && !fromBelow(*line, node))
            found.push_back(parent);
    }
}

} // namespace

// The result points to shapes the document owns. The box is recognised by address, so pass the
// document's own shape and not a copy. A class reached by two lines is listed twice.
std::vector<const TDgmShape *> VerifiedSuperclasses(TMultiDoc &document, const TDgmShape &classBox)
{
    std::vector<const TDgmShape *> found;
    if (!isClassBox(&classBox))
        return found;
    const std::int16_t method = document.Method;
    for (const TLine *line : linesAt(document, classBox)) {
        const TDgmShape *far = farShape(document, *line, classBox.fIdentifier);
        if (!far)
            continue;
        const bool plain = line->fStyle == kStylePlain;
        const std::int16_t farHead = headAt(*line, far->fIdentifier);
        switch (method) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 11:
            // The line style is not tested for these methods; the place where the line meets the
            // node and the node's relationship type decide.
            if (far->Typ == kGeneralizationNodeType && fromBelow(*line, *far)
                && IsHierarchyStructureKind(relationshipOf(*far)))
                classesAbove(document, *far, classBox, found);
            break;
        case 5:
        case 12:
            // The head is read at the far end because the arrow sits at the superclass. A line
            // that loops back to the box is ruled out by the address test.
            if (plain && isClassBox(far) && far != &classBox && farHead == kInheritanceHead)
                found.push_back(far);
            break;
        case 26:
            if (!plain)
                break;
            if (isClassBox(far) && far != &classBox && farHead == kGeneralizationHead)
                found.push_back(far);
            else if (far->Typ == kGeneralizationNodeType && fromBelow(*line, *far)
                     && relationshipOf(*far) == kUMLGeneralizationNode)
                classesAbove(document, *far, classBox, found);
            break;
        default:
            break;
        }
    }
    return found;
}
