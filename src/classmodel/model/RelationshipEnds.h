#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDgmShape;
class TERDDoc;

// The line ends of a data model's relationships read alike in every data-model notation and on the
// physical diagram made from it: a one end (the single arrow 2, zero-or-one 4, exactly-one 5, the
// new-type head 8) is the referenced end, a many end (the double arrow 3, zero-or-many 6,
// one-or-many 7) a dependent end that may hold many. The physical diagram writes every one end as
// the single arrow and every other end plain, so both diagrams of a model name the same keys.
bool IsOneLineEnd(std::int16_t head);
bool IsManyLineEnd(std::int16_t head);
// The end a physical diagram draws for a logical end.
std::int16_t PhysicalLineEnd(std::int16_t head);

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
// end marked referenced, or a connection whose both ends are many ends. Null otherwise. The ends are in the order the
// lines give them.
struct ManyToManyEnds {
    const TDgmShape *First = nullptr;
    const TDgmShape *Second = nullptr;
    explicit operator bool() const { return First && Second; }
};
ManyToManyEnds ManyToManyEndsOf(TERDDoc &document, const TDgmShape &relationship);

// The names under which a table of its own holds a many-to-many relationship between two tables
// (names without namespace): FIRST_SECOND, SECOND_FIRST, FIRSTSECOND (what Physical Model makes),
// SECONDFIRST, then the relationship's own name when it has one.
std::vector<std::string> AssociativeTableNames(const std::string &first, const std::string &second,
                                               const std::string &relationship);

// A relationship of the current diagram in which an entity depends, with the entity it references.
struct DependentRelationship {
    const TDgmShape *Relationship = nullptr;
    const TDgmShape *Referenced = nullptr;
};
// Every connection straight between two entities and every diamond of the current diagram in
// which `entity` is the dependent end, in drawing order.
std::vector<DependentRelationship> DependentRelationshipsOf(TERDDoc &document, const TDgmShape &entity);
