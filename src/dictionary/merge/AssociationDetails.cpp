/*
 * Turns a line shape into nine texts describing an association and stores them as detail values of
 * a dictionary entry, or reads them back. GetAssociationTexts derives the texts from the line's
 * ends, heads and style; StoreAssociationDetails writes them under the entry's ID, and
 * GetAssociationDetails fills the same structure from the dictionary without needing the diagram.
 * Writing and reading both pair values with kAssociationDetailFields by position, so the three
 * orders must stay alike.
 */
#include "dictionary/merge/AssociationDetails.h"

#include "diagram/model/TMultiDoc.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BlockIO.h"
#include "shapes/classes/TConnection.h"
#include "shapes/lines/TLine.h"

namespace {

// Line-end kinds of the class notations that name a relationship.
constexpr std::int16_t kHeadPlain = 1;
constexpr std::int16_t kHeadAggregationByReference = 11;
constexpr std::int16_t kHeadGeneralization = 23;
constexpr std::int16_t kHeadAggregationByValue = 24;
constexpr std::int16_t kHeadNavigation = 25;
constexpr std::int16_t kHeadDependency = 27;

// Gives an empty name both for an end with no shape ID and for an ID the document does not know.
std::string endName(TMultiDoc &document, std::int16_t identifier)
{
    const TDgmShape *shape = identifier != 0 ? document.ShapeByID(identifier) : nullptr;
    return shape ? shape->EntryName() : std::string();
}

} // namespace

// Names the relationship as seen from the end that carries head; otherHead matters only for the
// constraint test. That test comes first because a plain head would otherwise fall through to
// "Association". The dash style changes two kinds: head 23 is "Generalization" when solid and
// "Realization" when dashed, and head 25 turns from "Navigation" to "Dependency".
std::string RelationshipKindName(std::int16_t head, std::int16_t otherHead, std::int16_t style)
{
    if (style == kStyleDash && head == kHeadPlain && otherHead == kHeadPlain)
        return "Constraint";
    switch (head) {
    case kHeadAggregationByReference:
        return "Aggregation-Reference";
    case kHeadGeneralization:
        return style == kStyleDash ? "Realization" : "Generalization";
    case kHeadAggregationByValue:
        return "Aggregation-Value";
    case kHeadNavigation:
        return style == kStyleDash ? "Dependency" : "Navigation";
    case kHeadDependency:
        return "Dependency";
    default:
        return "Association";
    }
}

std::string VisibilityName(std::int16_t exportControl)
{
    switch (exportControl) {
    case 1:
        return "Public";
    case 2:
        return "Protected";
    case 3:
        return "Private";
    case 4:
        return "Implementation";
    default:
        return "Undefined";
    }
}

// A shape that is not a TLine yields only its stereotype; the other texts stay empty.
AssociationTexts GetAssociationTexts(TMultiDoc &document, const TDgmShape &line)
{
    AssociationTexts texts;
    texts.Stereotype = line.StereoTypeText();
    const auto *plain = dynamic_cast<const TLine *>(&line);
    if (!plain)
        return texts;
    const auto *termination = dynamic_cast<const TLineWithTermination *>(&line);
    const std::string terminationName = termination ? termination->TerminationName() : std::string();
    texts.Object1 = endName(document, plain->fNode1ID);
    texts.Object2 = endName(document, plain->fNode2ID);
    // Tested apart from the names, because a shape may exist and have an empty entry name; such an
    // end keeps the empty name and does not take the termination's.
    const bool end1HasShape = plain->fNode1ID != 0 && document.ShapeByID(plain->fNode1ID);
    const bool end2HasShape = plain->fNode2ID != 0 && document.ShapeByID(plain->fNode2ID);
    if (!end1HasShape)
        texts.Object1 = terminationName;
    // The single termination name is used for one end at most. With only end 2 open it goes to
    // Object2; with both open it goes to Object1 and Object2 stays empty.
    if (!end2HasShape)
        texts.Object2 = end1HasShape ? terminationName : std::string();
    // Each end is named with its own head first. A solid line with heads 24 and 1 gives
    // "Aggregation-Value" for Relation1 and "Association" for Relation2.
    texts.Relation1 = RelationshipKindName(plain->fNode1Head, plain->fNode2Head, plain->fStyle);
    texts.Relation2 = RelationshipKindName(plain->fNode2Head, plain->fNode1Head, plain->fStyle);
    if (const auto *connection = dynamic_cast<const TConnection *>(&line)) {
        texts.Export1 = VisibilityName(connection->fNode1ExportControl);
        texts.Export2 = VisibilityName(connection->fNode2ExportControl);
        texts.Multiplicity1 = StrBlockText(connection->fRole1Cardinality);
        texts.Multiplicity2 = StrBlockText(connection->fRole2Cardinality);
    } else {
        // Lines other than connections carry no export control, so 0 is passed, which yields
        // "Undefined"; their multiplicities stay empty.
        texts.Export1 = VisibilityName(0);
        texts.Export2 = VisibilityName(0);
    }
    return texts;
}

void StoreAssociationDetails(TDataDoc &dictionary, TMultiDoc &document, const TDgmShape &line, TDDEntry &entry)
{
    const AssociationTexts texts = GetAssociationTexts(document, line);
    // Position i here belongs to kAssociationDetailFields[i]. Inserting or moving a value means
    // changing the field table and the array in GetAssociationDetails in step, or texts end up
    // under the wrong field.
    const std::array<const std::string *, 9> values = {&texts.Stereotype, &texts.Object1,       &texts.Object2,
                                                       &texts.Relation1,  &texts.Relation2,     &texts.Export1,
                                                       &texts.Export2,    &texts.Multiplicity1, &texts.Multiplicity2};
    for (std::size_t i = 0; i < values.size(); ++i)
        SetEntryDetailValue(dictionary, entry.ID, kAssociationDetailFields[i], *values[i]);
}

AssociationTexts GetAssociationDetails(TDataDoc &dictionary, const TDDEntry &entry)
{
    AssociationTexts texts;
    // Pointers into texts, so the loop fills the structure directly; the order is the one used for
    // storing.
    const std::array<std::string *, 9> values = {&texts.Stereotype, &texts.Object1,       &texts.Object2,
                                                 &texts.Relation1,  &texts.Relation2,     &texts.Export1,
                                                 &texts.Export2,    &texts.Multiplicity1, &texts.Multiplicity2};
    for (std::size_t i = 0; i < values.size(); ++i)
        *values[i] = GetEntryDetailValue(dictionary, entry.ID, kAssociationDetailFields[i]);
    return texts;
}
