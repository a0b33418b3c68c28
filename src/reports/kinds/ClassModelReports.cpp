/*
 * Supplies the verify rules and text reports for class and data models and registers them by file
 * type and command number. ClassModelRules checks one diagram shape by shape and reports what is
 * missing. The entity and relation specifications gather the qualifying shapes, then append text
 * to the report block, drawing on the current dictionary where there is one. Nothing here takes
 * effect until RegisterClassModelReports has run, which also ties these file types to the balancer
 * and the superclass reader.
 */
#include "reports/kinds/KindReports.h"

#include "app/core/DocumentHelpers.h"
#include "classmodel/doccommands/TCstmERDDlg.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/kinds/ClassInheritance.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/verify/ModelVerify.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/states/TIsA.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr CommandNumber kEntitySpecification = 873;
constexpr CommandNumber kRelationSpecification = 874;
const std::string kClassModelKind = "class model";

class ClassModelRules : public KindRules {
public:
    // The message filter keeps a reference to the document, so the rules must not outlive it.
    explicit ClassModelRules(TERDDoc &document)
        : KindRules(document, [&document](MessageNumber m) { return TCstmERDDlg::VerifyMessageEnabled(document, m); })
    {}

    // Findings come out in the order of the shape list, and one shape can give several. An entity
    // or subdiagram needs at least one attached line, a relation at least two. A diagram without a
    // shape list is passed over.
    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            switch (shape.Typ) {
            case kEntityType:
                if (blank(shape))
                    report(216, shown);
                duplicate(shape, 240);
                if (attachedLines(shape) == 0)
                    report(219, shown);
                break;
            case kRelationType:
                if (blank(shape))
                    report(217, shown);
                if (attachedLines(shape) < 2)
                    report(220, shown);
                if (const auto *relation = dynamic_cast<const TRelation *>(&shape);
                    relation && StrBlockText(relation->fInverseRelationName).empty())
                    report(224, shown);
                duplicate(shape, 240);
                break;
            case kPageShapeType:
                if (shape.Name(false).empty())
                    report(218, shown);
                if (attachedLines(shape) == 0)
                    report(221, shown);
                duplicate(shape, 240);
                break;
            case kConnectionType:
                // The cast is unchecked and relies on shapes of kConnectionType being lines.
                connection(static_cast<const TLine &>(shape));
                break;
            case kIsAType:
                structure(shape);
                break;
            case kPathType:
                path(shape);
                break;
            default:
                break;
            }
        }
    }

private:
    void connection(const TLine &line) const
    {
        const bool unnamed = line.Name(false).empty();
        if (unnamed)
            report(440, {});
        duplicate(line, 240);
        // The first cardinality is the connection's own name.
        if (unnamed)
            report(222, {});
        // The second cardinality is a field of TConnection, so a line of another class is not
        // tested for it.
        if (const auto *connection = dynamic_cast<const TConnection *>(&line);
            connection && StrBlockText(connection->fCardinality2Name).empty())
            report(457, {});
        ends(line);
    }

    // A structure needs a line from above its centre and one from at or below it.
    void structure(const TDgmShape &shape) const
    {
        bool above = false;
        bool below = false;
        const auto *node = dynamic_cast<const TNode *>(&shape);
        if (node) {
            std::int16_t at = 1;
            for (std::int16_t id = 0; NextIDlstItem(at, node->fLinelst, id);) {
                const auto *line = dynamic_cast<const TLine *>(shapeAt(id));
                if (!line)
                    continue;
                const std::vector<SPoint> points = line->Points();
                if (points.empty())
                    continue;
                SPoint end;
                // The end of the line that touches the structure decides its side. With the centre
                // at 100, ends at 80 and 100 satisfy both sides, since an end level with the
                // centre counts as below. A line touching with neither end is skipped.
                if (line->fNode1ID == shape.fIdentifier)
                    end = points.front();
                else if (line->fNode2ID == shape.fIdentifier)
                    end = points.back();
                else
                    continue;
                (end.Y < shape.fPos.Y ? above : below) = true;
            }
        }
        // One message covers all three failures, so a structure with several of them is still
        // reported once.
        if (attachedLines(shape) < 2 || !above || !below)
            report(239, {});
    }
};

// Report > List and Paste > Key From Dictionary Entry ------------------------------------------------

void memberSection(TMultiDoc &document, TDictDoc &dictionary, const std::string &entity, MessageNumber heading,
                   const std::vector<std::string> &members, char separator)
{
    if (members.empty())
        return;
    AppendToReportBlock(ReportMessage(heading) + "\r\r");
    // Members are looked up by their bare name in a MERD document unless it is a TERDDoc with the
    // enhanced data model. The dynamic_cast comes first so that the static_cast runs on a proven
    // type.
    const bool plainNames = document.itsFileType == "MERD"
                            && !(dynamic_cast<TERDDoc *>(&document)
                                 && static_cast<TERDDoc &>(document).EnhancedDataModel());
    std::string marks;
    for (const std::string &member : members) {
        // These marks arrive as list items of their own and belong to the next member. For
        // example, the items "*", "id", "name" print as "...*id" and "...name"; marks with no
        // member after them are dropped.
        if (member == "*" || member == "@") {
            marks += member;
            continue;
        }
        AppendToReportBlock("..." + marks + member);
        marks.clear();
        const std::string full = plainNames ? member : entity + separator + member;
        // The qualified name is tried first and the bare one second: for entity Order, separator
        // '.' and member ship, that is "Order.ship" and then "ship". found keeps the name that was
        // used last, so the details are loaded for the entry that was really found. An identifier
        // of 0 means no entry.
        std::string found = full;
        std::int32_t id = dictionary.FindEntryID(full);
        if (id == 0) {
            found = member;
            id = dictionary.FindEntryID(member);
        }
        if (const TDDEntry *entry = id != 0 ? dictionary.EntryAt(id) : nullptr) {
            AppendToReportBlock("\r");
            if (!entry->Definition.empty())
                LoadEntryDetailsText(found);
        }
        AppendToReportBlock("\r");
    }
}

// Writes a block for each gathered entity: a starred heading, then details and member lists from
// its dictionary entry. If gathering fails, nothing is written, not even the report heading.
void entitySpecification(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    auto qualifies = [](const TDgmShape &shape) { return shape.Typ == kEntityType; };
    if (!GatherTextReportItems(document, 502, 5, qualifies, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 470));
    TDictDoc *dictionary = CurrentDictionary();
    for (const TextReportItem &item : items) {
        const std::string name = ReportEntryName(*item.Shape);
        AppendToReportBlock("\r" + std::string(50, '*') + "\r\r" + ReportMessage(472) + name + "\r\r");
        // Without a dictionary the identifier stays 0, which also keeps the next line from using
        // the null pointer. The entity then gets its heading alone.
        const std::int32_t id = dictionary ? dictionary->FindEntryID(name) : 0;
        const TDDEntry *entry = id != 0 ? dictionary->EntryAt(id) : nullptr;
        if (!entry)
            continue;
        // Details are loaded only when something follows the first '#'. In "abc#" it is found at 3
        // and 4 < 4 fails, so nothing is loaded.
        const std::size_t hash = entry->Definition.find('#');
        if (hash != std::string::npos && hash + 1 < entry->Definition.size())
            LoadEntryDetailsText(name);
        // Attributes and properties are parsed from the composition, operations and events from
        // the definition. The last argument is the separator between entity and member in the
        // dictionary's names, so it must match how those entries are named.
        if (!entry->Composition.empty()) {
            memberSection(document, *dictionary, name, 473, ParseAttributeNames(entry->Composition, true, false), '\'');
            memberSection(document, *dictionary, name, 2699, ParsePropertyNames(entry->Composition, false), '$');
        }
        if (!entry->Definition.empty()) {
            memberSection(document, *dictionary, name, 479, ParseOperationNames(entry->Definition, false), '.');
            memberSection(document, *dictionary, name, 2700, ParseEventNames(entry->Definition, false), '-');
        }
    }
}

// The name a class connection gives the shape at one end; false when the connection is left out
// (an end at a relation or structure).
bool connectionEndName(TMultiDoc &document, std::int16_t id, std::string &name)
{
    const TDgmShape *shape = id != 0 ? document.ShapeByID(id) : nullptr;
    // An identifier that finds no shape is treated like a free end, so the connection is still
    // written.
    if (!shape) {
        name = "parent diagram";
        return true;
    }
    if (shape->Typ == kRelationType || shape->Typ == kIsAType)
        return false;
    name = shape->Typ == kPageShapeType ? "subdiagram " + ReportEntryName(*shape) : ReportEntryName(*shape);
    return true;
}

bool notationWritesConnections(std::int16_t notation)
{
    for (const std::int16_t n : {1, 4, 5, 6, 7, 11, 12, 26})
        if (n == notation)
            return true;
    return false;
}

// Relations, connections and structures each have their own sentence form, chosen below by type
// and then by class. Shapes that fit none of the branches write nothing.
void relationSpecification(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    auto qualifies = [](const TDgmShape &shape) {
        return ShapeOfTypes(shape, {kRelationType, kConnectionType, kIsAType});
    };
    if (!GatherTextReportItems(document, 503, 5, qualifies, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 471));
    TDictDoc *dictionary = CurrentDictionary();
    for (const TextReportItem &item : items) {
        const TDgmShape &shape = *item.Shape;
        if (shape.Typ == kRelationType) {
            AppendToReportBlock("\r" + ReportMessage(476) + ReportEntryName(shape) + "\r");
            std::string ends;
            ForEachAttachedLine(document, shape, [&](const TLine &line) {
                if (const TDgmShape *other = LineFarEnd(document, line, shape.fIdentifier))
                    ends += (ends.empty() ? "" : ", ") + ReportEntryName(*other);
            });
            AppendToReportBlock(ends + "\r");
            const std::int32_t id = dictionary ? dictionary->FindEntryID(ReportEntryName(shape)) : 0;
            if (const TDDEntry *entry = id != 0 ? dictionary->EntryAt(id) : nullptr;
                entry && !entry->Definition.empty())
                AppendToReportBlock(ReportMessage(474) + " \r" + entry->Definition + "\r");
        } else if (const auto *line = dynamic_cast<const TLine *>(&shape)) {
            std::string one, two;
            // The notation is tested first, and the names are filled in only as far as the tests
            // succeed. Both must succeed before the text is begun, so a skipped connection leaves
            // no half sentence.
            if (!notationWritesConnections(document.Method) || !connectionEndName(document, line->fNode1ID, one)
                || !connectionEndName(document, line->fNode2ID, two))
                continue;
            // The last argument selects the reading direction. Heads and style are passed in the
            // same order both times, and the names are swapped in the text instead.
            const MessageNumber forward = ConnectionPhrase(document.Method, line->fNode1Head, line->fNode2Head,
                                                           line->fStyle, true);
            const MessageNumber back = ConnectionPhrase(document.Method, line->fNode1Head, line->fNode2Head,
                                                        line->fStyle, false);
            AppendToReportBlock("\r" + one + ReportMessage(forward) + two + ".\r");
            AppendToReportBlock(two + ReportMessage(back) + one + ".\r");
        } else if (const auto *structure = dynamic_cast<const TIsA *>(&shape)) {
            std::vector<std::string> below, above;
            ForEachAttachedLine(document, shape, [&](const TLine &line) {
                const TDgmShape *other = LineFarEnd(document, line, shape.fIdentifier);
                // Returning here skips one line of the structure; the remaining lines are still
                // read.
                if (!other)
                    return;
                const std::vector<SPoint> points = line.Points();
                if (points.empty())
                    return;
                // A line that meets the structure level with its centre goes to the names above.
                const SPoint meets = line.fNode1ID == shape.fIdentifier ? points.front() : points.back();
                (meets.Y > shape.fPos.Y ? below : above).push_back(ReportEntryName(*other));
            });
            if (below.empty() && above.empty())
                continue;
            auto joined = [](const std::vector<std::string> &names) {
                std::string out;
                for (const std::string &name : names)
                    out += (out.empty() ? "" : ", ") + name;
                return out;
            };
            // The names below come first and their number selects the wording: with Car and Truck
            // below and Vehicle above, the text is "Car, Truck", the phrase for more than one, and
            // "Vehicle.". If one side has no names, its place stays empty.
            AppendToReportBlock("\r" + joined(below)
                                + ReportMessage(StructurePhrase(structure->fRelationshipType, below.size() > 1))
                                + joined(above) + ".\r");
        }
    }
}

} // namespace

// Must run before these file types are verified or balanced, because DoCommonBalanceDgm looks its
// balancer up by the document's file type. One verifier object serves both types.
void RegisterClassModelReports()
{
    const DiagramVerifier verify = KindVerifier<TERDDoc, ClassModelRules>(kERDExplosion);
    for (const char *type : {"MERD", "CLAS"}) {
        RegisterDiagramVerifier(type, verify);
        RegisterDiagramBalancer(type, diagram_balance::balanceByTermination);
        RegisterShownSuperclassReader(type, VerifiedSuperclasses);
    }
    RegisterClassModelTextSections();
    // Class and data models run them from their own document commands.
    for (const CommandNumber number : {kEntitySpecification, kRelationSpecification, kKeyFromEntryCommand})
        RegisterERDDocumentCommand(number,
                                   [](TERDDoc &document, CommandNumber n) { StartDiagramTextReport(document, n); });
}

// Kept apart from the other registrations so that the text sections can be registered without the
// verifiers and balancers.
void RegisterClassModelTextSections()
{
    // The specifications read entities and relations alone, so they run on whatever document asks.
    for (const CommandNumber number : {kEntitySpecification, kRelationSpecification})
        RegisterDiagramTextSection(number, kClassModelKind, [](TMultiDoc &document, CommandNumber asked) {
            // The same callback is registered for two numbers, so whatever is not the entity
            // number runs the relation specification.
            if (asked == kEntitySpecification)
                entitySpecification(document);
            else
                relationSpecification(document);
            return true;
        });
    RegisterDiagramTextSection(kKeyFromEntryCommand, kClassModelKind, [](TMultiDoc &document, CommandNumber) {
        // Unlike the specifications, this command needs a TERDDoc and answers false for any other
        // document.
        if (!dynamic_cast<TERDDoc *>(&document))
            return false;
        SelectedShapeKey(document, {kEntityType});
        return true;
    });
}
