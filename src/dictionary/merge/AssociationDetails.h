#pragma once

#include <array>
#include <cstdint>
#include <string>

class TDataDoc;
class TDgmShape;
class TMultiDoc;
struct TDDEntry;

// The nine texts an association entry keeps of its line: the stereotype, the names at end 1 and
// end 2, the relationship kinds and visibilities of both ends, and both multiplicities. The code
// generators read them back from the entry.
struct AssociationTexts {
    std::string Stereotype;
    std::string Object1, Object2;
    std::string Relation1, Relation2;
    std::string Export1, Export2;
    std::string Multiplicity1, Multiplicity2;

    bool operator==(const AssociationTexts &) const = default;
};

// The detail fields the texts are stored in, in the order of AssociationTexts.
constexpr std::array<int, 9> kAssociationDetailFields = {2, 5, 6, 7, 8, 9, 10, 15, 16};

// The relationship kind name of a line end from its line-end kind and the line's style
// ("Generalization", "Realization", "Aggregation-Value" ...); otherHead is the kind at the other end.
std::string RelationshipKindName(std::int16_t head, std::int16_t otherHead, std::int16_t style);
// "Public", "Protected", "Private", "Implementation", else "Undefined".
std::string VisibilityName(std::int16_t exportControl);

// The texts of a line of a class or data model diagram. An end without a shape is named by the
// line's termination name (end 2 only when end 1 has a shape).
AssociationTexts GetAssociationTexts(TMultiDoc &document, const TDgmShape &line);
// Stores them into the association entry's fields, each only when it changes.
void StoreAssociationDetails(TDataDoc &dictionary, TMultiDoc &document, const TDgmShape &line, TDDEntry &entry);
// Reads them back from an association entry (the code generators).
AssociationTexts GetAssociationDetails(TDataDoc &dictionary, const TDDEntry &entry);
