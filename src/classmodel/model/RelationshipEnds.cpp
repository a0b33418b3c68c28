/*
 * Works out which entities a data model relationship joins and in what role, from the end codes of
 * its lines. A connection is judged by its own two ends; for a diamond the current diagram is
 * walked to collect the lines that touch it. The document's notation decides which codes count as
 * referenced, and a relationship that does not settle the matter yields an empty result.
 */
#include "classmodel/model/RelationshipEnds.h"

#include "classmodel/model/TERDDoc.h"
#include "diagram/model/ShapeIterators.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

bool IsOneLineEnd(std::int16_t head)
{
    // Not the complement of IsManyLineEnd: a plain end such as 1 is in neither set.
    return head == 2 || head == 4 || head == 5 || head == 8;
}

bool IsManyLineEnd(std::int16_t head)
{
    return head == 3 || head == 6 || head == 7;
}

std::int16_t PhysicalLineEnd(std::int16_t head)
{
    // Codes 4, 5 and 8 become 2, and 3, 6 and 7 become 1. The codes 2 and 1 map to themselves, so
    // converting a physical end again changes nothing.
    return IsOneLineEnd(head) ? 2 : 1;
}

namespace relationshipends {

const TDgmShape *entityAt(TERDDoc &document, std::int16_t id)
{
    const TDgmShape *shape = id != 0 ? document.ShapeByID(id) : nullptr;
    return shape && shape->Typ == kEntityType ? shape : nullptr;
}

// The entities at the far ends of a diamond's lines, each with the line's end code there (which
// says how the entity takes part).
std::vector<std::pair<const TDgmShape *, std::int16_t>> diamondEnds(TERDDoc &document, const TDgmShape &diamond)
{
    std::vector<std::pair<const TDgmShape *, std::int16_t>> ends;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        const auto *line = dynamic_cast<const TLine *>(shape);
        if (!line)
            continue;
        std::int16_t entity = 0, head = 0;
        // A line that does not touch the diamond leaves `entity` at 0, which entityAt turns into
        // null, so it is dropped below.
        if (line->fNode1ID == diamond.fIdentifier) {
            entity = line->fNode2ID;
            head = line->fNode2Head;
        } else if (line->fNode2ID == diamond.fIdentifier) {
            entity = line->fNode1ID;
            head = line->fNode1Head;
        }
        if (const TDgmShape *end = entityAt(document, entity))
            ends.emplace_back(end, head);
    }
    return ends;
}

} // namespace relationshipends

RelationshipEnds RelationshipEndsOf(TERDDoc &document, const TDgmShape &relationship)
{
    using relationshipends::entityAt;
    RelationshipEnds ends;
    if (const auto *line = dynamic_cast<const TLine *>(&relationship)) {
        const bool first = document.IsReferencedEnd(line->fNode1Head);
        // Both ends marked or neither: the direction cannot be told.
        if (first == document.IsReferencedEnd(line->fNode2Head))
            return ends;
        ends.Referenced = entityAt(document, first ? line->fNode1ID : line->fNode2ID);
        ends.Dependent = entityAt(document, first ? line->fNode2ID : line->fNode1ID);
        // One end may hang free or sit on something other than an entity; the half-filled pair is
        // cleared so that callers see both ends or none.
        if (!ends)
            ends = {};
        return ends;
    }
    if (relationship.Typ != kRelationType)
        return ends;
    int referenced = 0, dependent = 0;
    for (const auto &[end, head] : relationshipends::diamondEnds(document, relationship)) {
        if (document.IsReferencedEnd(head)) {
            ends.Referenced = end;
            ++referenced;
        } else {
            ends.Dependent = end;
            ++dependent;
        }
    }
    // The loop keeps the last entity of either role, so the counts decide: one marked and two
    // unmarked lines give 1 and 2, and the result is empty.
    if (referenced != 1 || dependent != 1)
        return {};
    return ends;
}

ManyToManyEnds ManyToManyEndsOf(TERDDoc &document, const TDgmShape &relationship)
{
    using relationshipends::entityAt;
    ManyToManyEnds ends;
    if (const auto *line = dynamic_cast<const TLine *>(&relationship)) {
        // A connection needs a many code at both ends, whereas a diamond below needs just two ends
        // not marked referenced, so plain ends are enough there.
        if (!document.IsDataModelNotation() || !IsManyLineEnd(line->fNode1Head) || !IsManyLineEnd(line->fNode2Head))
            return ends;
        ends.First = entityAt(document, line->fNode1ID);
        ends.Second = entityAt(document, line->fNode2ID);
        return ends ? ends : ManyToManyEnds{};
    }
    if (relationship.Typ != kRelationType)
        return ends;
    int lines = 0;
    for (const auto &[end, head] : relationshipends::diamondEnds(document, relationship)) {
        if (document.IsReferencedEnd(head))
            return {};
        (lines == 0 ? ends.First : ends.Second) = end;
        ++lines;
    }
    // A third line would have overwritten Second, but the count of 3 discards the pair.
    return lines == 2 ? ends : ManyToManyEnds{};
}

std::vector<std::string> AssociativeTableNames(const std::string &first, const std::string &second,
                                               const std::string &relationship)
{
    // ORDER and ITEM give ORDER_ITEM, ITEM_ORDER, ORDERITEM and ITEMORDER, in that order.
    std::vector<std::string> names{first + "_" + second, second + "_" + first, first + second, second + first};
    if (!relationship.empty())
        names.push_back(relationship);
    return names;
}

std::vector<DependentRelationship> DependentRelationshipsOf(TERDDoc &document, const TDgmShape &entity)
{
    std::vector<DependentRelationship> found;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        if (!dynamic_cast<const TLine *>(shape) && shape->Typ != kRelationType)
            continue;
        const RelationshipEnds ends = RelationshipEndsOf(document, *shape);
        // An entity that references itself is at both ends and is listed once, with itself as the
        // referenced entity.
        if (ends && ends.Dependent == &entity)
            found.push_back({shape, ends.Referenced});
    }
    return found;
}
