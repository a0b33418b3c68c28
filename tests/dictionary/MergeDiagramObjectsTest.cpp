/*
 * Checks how shapes and lines drawn on a class diagram are turned into dictionary text:
 * inheritance marks in an entry's composition, details of a class box, and the texts of an
 * association. The helpers build small diagrams out of boxes, hierarchy nodes and connections, and
 * the tests then merge one shape into its entry and read the entry back. Whether a line means
 * inheritance depends on the document's Method, on the line's head and, at nodes, on the height at
 * which it arrives. The last test compares the superclass search with a plain walk over the lines
 * of random diagrams.
 */
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "diagram/model/ShapeListHelpers.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/merge/AssociationDetails.h"
#include "dictionary/merge/MergeDiagramObjects.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/states/TIsA.h"

#include <gtest/gtest.h>

#include <random>

namespace mergetest {

// A class diagram with a selectable notation. Method is written after IMultiDoc has run, so the
// value the test asks for is the one that stays, and it decides which inheritance rules apply.
class ClassDiagram : public TMultiDoc {
public:
    explicit ClassDiagram(std::int16_t method) : TMultiDoc("CLAS")
    {
        IMultiDoc();
        Method = method;
    }
};

// Adds a class box of fixed size, 80 by 40: at x 10 and y 10 it spans 10 to 90 and 10 to 50, which
// is why the tests let lines end at y 50 or x 90. Typ 13 is what the superclass walk below
// recognises as a class box.
TEntity *addClass(TMultiDoc &doc, const std::string &name, std::int16_t x, std::int16_t y,
                  std::int16_t style = kSimpleClass)
{
    auto box = std::make_unique<TEntity>();
    box->IEntity(SRect{x, y, static_cast<std::int16_t>(x + 80), static_cast<std::int16_t>(y + 40)});
    box->Typ = 13;
    box->SetEntryName(name);
    box->fClassType = style;
    // The plain pointer is taken before the move, because box is empty afterwards. Callers use it
    // while the document is alive.
    TEntity *raw = box.get();
    std::unique_ptr<TDgmShape> shape = std::move(box);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

// Adds a node centred on the given point. Both the rectangle and fPos matter, since the walk below
// measures UML nodes from the top of their extent and other nodes from fPos: a node at y 100 has
// its top at 95 and its fPos at 100.
TIsA *addNode(TMultiDoc &doc, std::int16_t kind, std::int16_t x, std::int16_t y)
{
    auto node = std::make_unique<TIsA>();
    node->IIsA(SRect{static_cast<std::int16_t>(x - 5), static_cast<std::int16_t>(y - 5),
                     static_cast<std::int16_t>(x + 5), static_cast<std::int16_t>(y + 5)});
    node->Typ = 17;
    node->fPos = SPoint{x, y};
    node->fRelationshipType = kind;
    TIsA *raw = node.get();
    std::unique_ptr<TDgmShape> shape = std::move(node);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

// Joins two shapes by their identifiers, so both must already be in the document. The from shape
// becomes node 1 and has no head; toHead sits at node 2.
TConnection *connect(TMultiDoc &doc, const TDgmShape &from, SPoint fromPoint, const TDgmShape &to, SPoint toPoint,
                     std::int16_t toHead, std::int16_t style = kStylePlain)
{
    auto line = std::make_unique<TConnection>();
    line->IConnection(SRect{0, 0, 10, 10});
    line->Typ = 16;
    line->fNode1ID = from.fIdentifier;
    line->fNode2ID = to.fIdentifier;
    line->fNode1Head = kHeadNone;
    line->fNode2Head = toHead;
    line->fStyle = style;
    // The order of the points counts: the first belongs to node 1 and the last to node 2, and the
    // superclass rules read the height of an end from them.
    line->SetPoints({fromPoint, toPoint});
    TConnection *raw = line.get();
    std::unique_ptr<TDgmShape> shape = std::move(line);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

// Gives each test its own empty dictionary and scripted message boxes, whose count shows whether a
// merge complained. The message globals outlive a test, so they are reset on both sides of it.
class MergeDiagramObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageGlobals();
        CurrentLanguage = 1;
    }
    void TearDown() override { ResetMessageGlobals(); }

    TDataDoc dictionary;
    ScriptedMessageBoxes boxes;
};

} // namespace mergetest

using namespace mergetest;

TEST_F(MergeDiagramObjects, UMLGeneralisationAndInterfaceGiveTwoMarkedLines)
{
    ClassDiagram doc(kUMLMethod);
    TEntity *printer = addClass(doc, "Printer", 10, 200);
    TEntity *base = addClass(doc, "Base", 10, 10);
    // Head 23 at the Base end makes Base the superclass of Printer; the same line seen from Base
    // gives nothing, as the other end has no head.
    connect(doc, *printer, SPoint{50, 200}, *base, SPoint{50, 50}, 23);
    printer->AddInterface("Printable", SRect{0, 0, 10, 10}, 4);
    TDDEntry *entry = dictionary.AddEntry("Printer");
    dictionary.AddEntry("Base");
    dictionary.AddEntry("Printable");

    // The interface is written with ! and the superclass with ^, interface first. All three names
    // have entries before the merge.
    MergeObjectNames(dictionary, doc, *printer, *entry);
    EXPECT_EQ(entry->Composition, "!Printable +\r^Base");

    // A second merge finds both marks in place and writes nothing.
    const std::int16_t changes = entry->ChangeCount;
    MergeObjectNames(dictionary, doc, *printer, *entry);
    EXPECT_EQ(entry->Composition, "!Printable +\r^Base");
    EXPECT_EQ(entry->ChangeCount, changes);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MergeDiagramObjects, AMarkChangesKindInPlaceAndKeepsTheRest)
{
    TDDEntry *entry = dictionary.AddEntry("Printer");
    dictionary.AddEntry("Printable");
    dictionary.AddEntry("Other");
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"^Printable + Other", "!Printable + Other"},
        {"Other + ^Printable", "Other + !Printable"},
        {"^PrintableX + ^Printable", "^PrintableX + !Printable"}, // a longer name is another name
    };
    for (const Case &c : cases) {
        entry->Composition = c.before;
        // Passing true asks for the interface mark, so ^ turns into ! where the name already
        // stands, and the order and the other members are untouched.
        AddInheritanceMark(dictionary, *entry, "Printable", true);
        EXPECT_EQ(entry->Composition, c.after) << c.before;
    }
}

TEST_F(MergeDiagramObjects, ACircularMarkIsRefusedAndTheOldCompositionStays)
{
    TDDEntry *a = dictionary.AddEntry("A");
    TDDEntry *b = dictionary.AddEntry("B");
    b->Composition = "^A";
    a->Composition = "Field";
    dictionary.AddEntry("Field");

    // B already inherits from A, so ^B in A would close the circle A, B, A.
    AddInheritanceMark(dictionary, *a, "B", false);

    EXPECT_EQ(a->Composition, "Field");
    ASSERT_EQ(boxes.count(), 1u); // the composition walk's message
    // The refusal is shown to the user but does not remain as an error that would stop later work.
    EXPECT_EQ(LastError, 0);
}

TEST_F(MergeDiagramObjects, HierarchyNodesGiveTheClassesAboveThem)
{
    ClassDiagram doc(4); // OMT: classes meet at a generalisation node
    TEntity *parent = addClass(doc, "Vehicle", 100, 10);
    TIsA *node = addNode(doc, 1, 140, 100);
    TEntity *child = addClass(doc, "Car", 10, 200);
    TEntity *sibling = addClass(doc, "Bike", 200, 200);
    // The node's centre is at y 100. Vehicle's line arrives at 95, above it, and those of Car and
    // Bike at 105, below it; these heights alone tell parent from children, as none of the lines
    // has a head.
    connect(doc, *parent, SPoint{140, 50}, *node, SPoint{140, 95}, kHeadNone);
    connect(doc, *child, SPoint{50, 200}, *node, SPoint{140, 105}, kHeadNone);
    connect(doc, *sibling, SPoint{240, 200}, *node, SPoint{140, 105}, kHeadNone);
    TDDEntry *car = dictionary.AddEntry("Car");
    TDDEntry *vehicle = dictionary.AddEntry("Vehicle");
    dictionary.AddEntry("Bike");

    MergeObjectNames(dictionary, doc, *child, *car);
    EXPECT_EQ(car->Composition, "^Vehicle"); // the sibling hangs below too: no superclass

    // Seen from Vehicle, its own line does not arrive below the node, so the search goes no
    // further and the composition stays empty.
    MergeObjectNames(dictionary, doc, *parent, *vehicle);
    EXPECT_EQ(vehicle->Composition, "");
}

TEST_F(MergeDiagramObjects, ClassBoxSettingsBecomeDetails)
{
    ClassDiagram doc(kUMLMethod);
    TEntity *box = addClass(doc, "Queue", 10, 10, kParameterizedClass);
    box->fClassFormalParameter = true;
    box->fClassProperty = 5; // Abstract
    box->SetClassSpace("Core.Containers");
    box->SetClassParameters("T, Size");
    TDDEntry *entry = dictionary.AddEntry("Queue");

    MergeClassShapeDetails(dictionary, doc, *box, *entry);

    // No access was set on the box, so the merge fills in public.
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 43), "public");
    // Two settings are joined in one word pair: the formal flag gives Formal and the class style
    // gives Parameterized.
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 49), "Formal Parameterized");
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 62), "Abstract");
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 56), "Core.Containers");
    // Built from the last part of the class space: Core.Containers gives Containers and then
    // _Type.
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 51), "Containers_Type");
    bool found = false;
    EXPECT_EQ(GetEntrySection(dictionary, entry->ID, "GenericParametersCode", found), "T, Size");

    // An access word the user chose stays; a section the user wrote stays.
    SetEntryDetailValue(dictionary, entry->ID, 43, "private");
    box->SetClassParameters("U");
    MergeClassShapeDetails(dictionary, doc, *box, *entry);
    EXPECT_EQ(GetEntryDetailValue(dictionary, entry->ID, 43), "private");
    EXPECT_EQ(GetEntrySection(dictionary, entry->ID, "GenericParametersCode", found), "T, Size");
}

TEST_F(MergeDiagramObjects, AssociationDetailsAreStoredAndReadBack)
{
    ClassDiagram doc(kUMLMethod);
    TEntity *order = addClass(doc, "Order", 10, 10);
    TEntity *line = addClass(doc, "OrderLine", 200, 10);
    TConnection *association = connect(doc, *order, SPoint{90, 30}, *line, SPoint{200, 30}, 24);
    // The two ends get different export values so that a swap of ends would show: 2 reads back as
    // Protected, and 9 as Undefined.
    association->fNode1ExportControl = 2;
    association->fNode2ExportControl = 9;
    association->SetStereoType("owns");
    association->SetRoleCardinality("1", "0..*");
    // SetRoleCardinality places the texts by which end lies left; node 1 lies left here.
    TDDEntry *entry = dictionary.AddEntry("Owns");

    StoreAssociationDetails(dictionary, doc, *association, *entry);
    const AssociationTexts texts = GetAssociationDetails(dictionary, *entry);

    EXPECT_EQ(texts.Stereotype, "owns");
    EXPECT_EQ(texts.Object1, "Order");
    EXPECT_EQ(texts.Object2, "OrderLine");
    EXPECT_EQ(texts.Relation1, "Association");
    // Head 24 was put at the OrderLine end, so only the second relation is an aggregation; the end
    // without a head is a plain Association.
    EXPECT_EQ(texts.Relation2, "Aggregation-Value");
    EXPECT_EQ(texts.Export1, "Protected");
    EXPECT_EQ(texts.Export2, "Undefined");
    EXPECT_EQ(texts.Multiplicity1, "1");
    EXPECT_EQ(texts.Multiplicity2, "0..*");
    // Storing and reading back must lose nothing: the result equals the texts taken straight from
    // the line.
    EXPECT_EQ(texts, GetAssociationTexts(doc, *association));
}

TEST_F(MergeDiagramObjects, RelationshipKindNamesFollowTheHeadAndStyle)
{
    struct Case {
        std::int16_t head, other, style;
        const char *name;
    };
    // The head alone does not settle the name. Heads 1, 23 and 25 each change meaning with a
    // dashed line, for example 23 from Generalization to Realization, while head 2 falls back to
    // Association.
    const Case cases[] = {
        {1, 1, kStyleDash, "Constraint"},
        {1, 1, kStylePlain, "Association"},
        {11, 1, kStylePlain, "Aggregation-Reference"},
        {23, 1, kStyleDash, "Realization"},
        {23, 1, kStylePlain, "Generalization"},
        {24, 1, kStylePlain, "Aggregation-Value"},
        {25, 1, kStyleDash, "Dependency"},
        {25, 1, kStylePlain, "Navigation"},
        {27, 1, kStylePlain, "Dependency"},
        {2, 1, kStylePlain, "Association"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelationshipKindName(c.head, c.other, c.style), c.name) << c.head << " " << c.style;
}

TEST_F(MergeDiagramObjects, AnEndWithoutAShapeTakesTheTerminationName)
{
    ClassDiagram doc(kUMLMethod);
    TEntity *order = addClass(doc, "Order", 10, 10);
    auto line = std::make_unique<TConnection>();
    line->IConnection(SRect{0, 0, 10, 10});
    line->Typ = 16;
    // Only node 2 gets a shape, so the first object has to come from the termination name. The
    // line is not added to the document; its ends are looked up there by identifier.
    line->fNode2ID = order->fIdentifier;
    line->SetTerminationName("Customer");
    AssociationTexts texts = GetAssociationTexts(doc, *line);
    EXPECT_EQ(texts.Object1, "Customer");
    EXPECT_EQ(texts.Object2, "Order");

    // With the ends exchanged, the same termination name must move to the second object.
    line->fNode1ID = order->fIdentifier;
    line->fNode2ID = 0;
    texts = GetAssociationTexts(doc, *line);
    EXPECT_EQ(texts.Object1, "Order");
    EXPECT_EQ(texts.Object2, "Customer");
}

namespace mergetest {

// The superclasses as a walk over every line of the diagram finds them for one box, the way they
// were always found; the document's line index must give the same boxes in the same order.
std::vector<const TDgmShape *> scannedSuperclasses(TMultiDoc &doc, const TDgmShape &box)
{
    // Collects the lines on the box's own level, skipping empty slots. Their order in the shape
    // table fixes the order of the result, which the comparison checks too.
    std::vector<const TLine *> lines;
    for (TDgmShape *shape : doc.ShapeTable())
        if (shape && shape->fMyLevel == box.fMyLevel)
            if (const auto *line = dynamic_cast<const TLine *>(shape))
                lines.push_back(line);
    // Gives 0 when the line does not touch the node, and the node itself for a line that loops
    // back, so callers must allow for both.
    const auto otherEnd = [](const TLine &line, std::int16_t node) -> std::int16_t {
        return line.fNode1ID == node ? line.fNode2ID : line.fNode2ID == node ? line.fNode1ID : 0;
    };
    const auto headAt = [](const TLine &line, std::int16_t node) {
        return line.fNode1ID == node ? line.fNode1Head : line.fNode2Head;
    };
    // A line without points counts as ending at 0, above any positive height.
    const auto endY = [](const TLine &line, std::int16_t node) {
        const std::vector<SPoint> points = line.Points();
        return points.empty() ? 0 : (line.fNode1ID == node ? points.front() : points.back()).Y;
    };
    const auto shapeOn = [&](std::int16_t id) { return id != 0 ? doc.ShapeByID(id) : nullptr; };
    const auto kind = [](const TDgmShape &node) {
        const auto *structure = dynamic_cast<const TIsA *>(&node);
        return structure ? structure->fRelationshipType : std::int16_t(0);
    };
    const auto classBox = [](const TDgmShape *shape) { return shape && shape->Typ == 13; };
    // Nothing is filtered for repeats: two lines leading to the same parent list it twice, and the
    // index must do likewise.
    std::vector<const TDgmShape *> found;
    for (const TLine *line : lines) {
        const std::int16_t far = otherEnd(*line, box.fIdentifier);
        TDgmShape *other = shapeOn(far);
        if (!other)
            continue;
        // Booch uses direct lines only: plain style, with head 2 at the far class. The continue
        // keeps hierarchy nodes out of it altogether.
        if (doc.Method == kBoochMethod) {
            if (line->fStyle == kStylePlain && classBox(other) && other != &box && headAt(*line, far) == 2)
                found.push_back(other);
            continue;
        }
        const bool uml = doc.Method == kUMLMethod;
        // In UML a line may run straight to the superclass, whose end must then carry head 23; the
        // line style is not looked at.
        if (uml && classBox(other) && other != &box && headAt(*line, far) == 23) {
            found.push_back(other);
            continue;
        }
        // From here on the far shape must be a node that stands for inheritance: kind 22 in UML,
        // one of the hierarchy structure kinds otherwise.
        if (other->Typ != 17 || (uml ? kind(*other) != 22 : !IsHierarchyStructureKind(kind(*other))))
            continue;
        const std::int16_t top = uml ? other->GetExtent().Top : other->fPos.Y;
        // The box counts as a child only if its line arrives below the node's reference height.
        // With that height at 100, an arrival at 105 passes and one at 95 does not.
        if (endY(*line, other->fIdentifier) <= top)
            continue;
        // Now look for parents among the other lines of the same node. A line that does not touch
        // it yields identifier 0, hence no shape, and is skipped.
        for (const TLine *joined : lines) {
            if (joined == line)
                continue;
            const std::int16_t parentID = otherEnd(*joined, other->fIdentifier);
            TDgmShape *parent = shapeOn(parentID);
            // A class is not its own parent, and in UML the head must sit at the parent's end of
            // the joined line, not at the node.
            if (!classBox(parent) || parent == &box || (uml && headAt(*joined, parentID) != 23))
                continue;
            // The counterpart of the child test: a parent's line arrives at or above the reference
            // height, so siblings below are left out.
            if (endY(*joined, other->fIdentifier) <= top)
                found.push_back(parent);
        }
    }
    return found;
}

} // namespace mergetest

TEST_F(MergeDiagramObjects, SuperclassesFromTheLineIndexEqualAWalkOverEveryLine)
{
    // Random diagrams of class boxes and nodes joined by lines with random heads, styles and ends:
    // lines from a box to itself, ends on no shape, several lines between the same shapes.
    std::mt19937 random(143);
    // Three notations with 40 diagrams of six classes each make 720 boxes to compare. The fixed
    // seed lets a failing round be repeated.
    for (const std::int16_t method : {kUMLMethod, kBoochMethod, std::int16_t(4)}) {
        for (int round = 0; round < 40; ++round) {
            ClassDiagram doc(method);
            std::vector<TDgmShape *> shapes;
            for (int c = 0; c < 6; ++c)
                shapes.push_back(addClass(doc, "C" + std::to_string(c), std::int16_t(10 + c * 100), 100));
            // The nodes sit at y 60 and line ends fall anywhere from 0 to 119, so lines arrive on
            // both sides of a node.
            for (int n = 0; n < 2; ++n)
                shapes.push_back(addNode(doc, method == kUMLMethod ? 22 : 1, std::int16_t(200 + n * 200), 60));
            for (int l = 0; l < 14; ++l) {
                TDgmShape *from = shapes[random() % shapes.size()];
                // One line in eight is forced to loop back to its own shape; the free draw can
                // also pick the same shape again.
                TDgmShape *to = random() % 8 == 0 ? from : shapes[random() % shapes.size()];
                // 23 is the head the UML rules look for and 2 the Booch one, so each notation
                // meets lines that match and lines that do not.
                const std::int16_t heads[] = {kHeadNone, 23, 2};
                TConnection *line = connect(doc, *from, SPoint{0, std::int16_t(random() % 120)}, *to,
                                            SPoint{0, std::int16_t(random() % 120)}, heads[random() % 3],
                                            random() % 2 ? kStylePlain : kStyleDash);
                // Detaches the first end after the line was added, which leaves a line with no
                // shape on that side.
                if (random() % 10 == 0)
                    line->fNode1ID = 0;
            }
            // Must come after the last change to the lines, so that the index and the walk see the
            // same ends.
            const DiagramLineIndex index(doc);
            for (int c = 0; c < 6; ++c) {
                const std::vector<const TDgmShape *> expected = scannedSuperclasses(doc, *shapes[std::size_t(c)]);
                ASSERT_EQ(DiagramSuperclasses(doc, *shapes[std::size_t(c)], index), expected)
                    << "method " << method << " round " << round << " class " << c;
                // The form without an index must give the same answer as the one sharing an index
                // across the six classes.
                ASSERT_EQ(DiagramSuperclasses(doc, *shapes[std::size_t(c)]), expected);
            }
        }
    }
}
