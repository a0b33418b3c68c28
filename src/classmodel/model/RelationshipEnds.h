#pragma once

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
