#pragma once

#include <vector>

class TDgmShape;
class TERDDoc;

// The two entities a relationship of a data model joins, by the end the document's notation marks
// as referenced: a connection's own two ends, or a diamond's lines, each with an entity at its other
// end (the referenced entity is the one whose line end is so marked). Both are the same entity for
// a table that references itself. Null when the relationship does not say which is which: no end
// or both ends marked, or a diamond with other than one marked and one unmarked line to entities.
struct RelationshipEnds {
    const TDgmShape *Referenced = nullptr;
    const TDgmShape *Dependent = nullptr;
    explicit operator bool() const { return Referenced && Dependent; }
};

// `relationship` is a connection or a diamond of the document's current diagram.
RelationshipEnds RelationshipEndsOf(TERDDoc &document, const TDgmShape &relationship);

// The two entities of a many-to-many relationship: a diamond with two lines to entities, neither
// end marked referenced, or a connection whose both ends are many ends (Information Engineering's
// 6 and 7). Null otherwise. The ends are in the order the lines give them.
struct ManyToManyEnds {
    const TDgmShape *First = nullptr;
    const TDgmShape *Second = nullptr;
    explicit operator bool() const { return First && Second; }
};
ManyToManyEnds ManyToManyEndsOf(TERDDoc &document, const TDgmShape &relationship);

// A relationship of the current diagram in which an entity depends, with the entity it references.
struct DependentRelationship {
    const TDgmShape *Relationship = nullptr;
    const TDgmShape *Referenced = nullptr;
};
// Every connection straight between two entities and every diamond of the current diagram in
// which `entity` is the dependent end, in drawing order.
std::vector<DependentRelationship> DependentRelationshipsOf(TERDDoc &document, const TDgmShape &entity);
