#include "DiagramTestSupport.h"

#include "app/services/DictionaryServices.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

using namespace diagramtest;

namespace {

class Explosions : public DiagramFixture {};

// An exploding node of a type code on the current diagram, exploding into `child`.
TExplodeNode *addExplodingNode(TMultiDoc &doc, std::int16_t type, const std::string &entry, std::int16_t child,
                               std::int16_t kind = kDFDExplosion)
{
    auto node = std::make_unique<TExplodeNode>();
    node->IExplodeNode(SRect{10, 10, 40, 40});
    node->Typ = type;
    node->SetEntryName(entry);
    node->fExplosionType = child ? kind : std::int16_t(kNoExplosion);
    node->fChildDgm = child;
    TExplodeNode *raw = node.get();
    std::unique_ptr<TDgmShape> shape = std::move(node);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

std::unique_ptr<TLine> makeLine(std::int16_t type, std::int16_t node1, std::int16_t node2)
{
    auto line = std::make_unique<TLine>();
    line->ILine(SRect{0, 0, 50, 50});
    line->Typ = type;
    line->fNode1ID = node1;
    line->fNode2ID = node2;
    return line;
}

} // namespace

TEST_F(Explosions, DeletingADiagramReparentsItsChildrenAndDropsExplosionsToIt)
{
    TestDiagramDoc doc;
    FakeView view;
    view.attach(doc);
    // 1 (top) explodes to 2; 2 explodes to 3 and 4; 5 is another top diagram whose node also
    // explodes to 3.
    const std::int16_t d2 = doc.AddDiagram(1, "Two", 1);
    const std::int16_t d3 = doc.AddDiagram(d2, "Three", 1);
    const std::int16_t d4 = doc.AddDiagram(d2, "Four", 2);
    const std::int16_t d5 = doc.AddDiagram(0, "Five", 0);
    TExplodeNode *toTwo = addExplodingNode(doc, 9, "ToTwo", d2);
    doc.SetCurrentLevel(d2);
    addExplodingNode(doc, 9, "ToThree", d3);
    addExplodingNode(doc, 9, "ToFour", d4);
    doc.SetCurrentLevel(d5);
    TExplodeNode *alsoToThree = addExplodingNode(doc, 9, "AlsoToThree", d3);
    TExplodeNode *pathToTwo = addExplodingNode(doc, 21, "PathToTwo", d2); // a path is not a target holder
    doc.SetCurrentLevel(1);
    const int redraws = view.redraws;

    doc.UnlinkAndDeleteDiagram(d2);

    EXPECT_FALSE(doc.Diagram(d2)->Used);
    EXPECT_EQ(doc.Diagram(d3)->ParentDiagramID, d5); // the other node's diagram
    EXPECT_EQ(doc.Diagram(d4)->ParentDiagramID, 0);  // no such node: a top diagram
    EXPECT_EQ(toTwo->fChildDgm, 0);
    EXPECT_EQ(toTwo->fExplosionType, kNoExplosion);
    EXPECT_EQ(pathToTwo->fChildDgm, d2);
    EXPECT_EQ(alsoToThree->fChildDgm, d3);
    EXPECT_EQ(doc.ShapeByID(2), nullptr); // the deleted diagram's shapes left the table
    EXPECT_GT(view.redraws, redraws);
    EXPECT_GT(doc.fChangeCount, 0);
}

// Which shapes lose their explosion when the diagram they explode into is deleted: the holders
// of a target diagram (module, process, class, subdiagram, processor); every other type keeps it.
TEST_F(Explosions, DeletingADiagramDropsTheExplosionsOfTargetHoldersOnly)
{
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        TestDiagramDoc doc;
        const std::int16_t child = doc.AddDiagram(1, "Child", 1);
        TExplodeNode *node = addExplodingNode(doc, type, "Node", child);
        doc.UnlinkAndDeleteDiagram(child);
        const bool dropped = type == kModuleType || type == kProcessType || type == kEntityType
                             || type == kPageShapeType || type == kProcessorType;
        EXPECT_EQ(node->fChildDgm, dropped ? 0 : child) << "type " << type;
    }
}
TEST_F(Explosions, NewParentIsTheLastNodeInIdentifierOrderOutsideTheDeletedDiagram)
{
    TestDiagramDoc doc;
    const std::int16_t child = doc.AddDiagram(1, "Child", 1);
    const std::int16_t a = doc.AddDiagram(0, "A", 0);
    const std::int16_t b = doc.AddDiagram(0, "B", 0);
    doc.SetCurrentLevel(a);
    addExplodingNode(doc, 9, "First", child);
    doc.SetCurrentLevel(b);
    TExplodeNode *kept = addExplodingNode(doc, 9, "Second", child);
    doc.FindNewParent(1, 0, child);
    EXPECT_EQ(doc.Diagram(child)->ParentDiagramID, b);
    // The kept identifier does not count.
    doc.FindNewParent(1, kept->fIdentifier, child);
    EXPECT_EQ(doc.Diagram(child)->ParentDiagramID, a);
    // Neither does a node on the deleted diagram.
    doc.FindNewParent(a, kept->fIdentifier, child);
    EXPECT_EQ(doc.Diagram(child)->ParentDiagramID, 0);
    doc.FindNewParent(1, 0, 0); // nothing happens for 0
}

TEST_F(Explosions, SameNamedNodesShareAnExplosion)
{
    TestDiagramDoc doc;
    const std::int16_t child = doc.AddDiagram(1, "Child", 1);
    const std::int16_t other = doc.AddDiagram(0, "Other", 0);
    addExplodingNode(doc, 9, "Billing", child);
    addExplodingNode(doc, 9, "Billing", 7, kDescriptionExplosion); // kind 3 is not shared
    doc.SetCurrentLevel(other);
    TExplodeNode *node = addExplodingNode(doc, 9, "BILLING", 0);
    TExplodeNode *otherType = addExplodingNode(doc, 13, "Billing", 0);

    EXPECT_FALSE(doc.ShareExplosionWithSameNamed(2, *node));
    EXPECT_TRUE(doc.ShareExplosionWithSameNamed(1, *node));
    EXPECT_EQ(node->fChildDgm, child);
    EXPECT_EQ(node->fExplosionType, kDFDExplosion);
    EXPECT_FALSE(doc.ShareExplosionWithSameNamed(1, *otherType));
    EXPECT_EQ(otherType->fChildDgm, 0);

    // A node whose same-named twin explodes into the node's own diagram.
    doc.SetCurrentLevel(child);
    TExplodeNode *inside = addExplodingNode(doc, 9, "Billing", 0);
    EXPECT_TRUE(doc.ShareExplosionWithSameNamed(2, *inside));
    doc.CaseSensitive = true;
    TExplodeNode *upper = addExplodingNode(doc, 9, "BILLING2", 0);
    EXPECT_FALSE(doc.ShareExplosionWithSameNamed(1, *upper));
}

TEST_F(Explosions, AutomaticConnectionNamesFromTheEndNodes)
{
    TestDiagramDoc doc("MERD");
    doc.Method = 26;
    TExplodeNode *customer = addExplodingNode(doc, 13, "sales:Customer", 0);
    TExplodeNode *order = addExplodingNode(doc, 13, "Order", 0);
    std::unique_ptr<TLine> connection = makeLine(16, customer->fIdentifier, order->fIdentifier);
    std::string name;
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "sales:RelationCustomerOrder1");
    AddShape(doc, 16, "sales:RelationCustomerOrder1");
    doc.MakeLineEntryName(*connection, name);
    EXPECT_EQ(name, "sales:RelationCustomerOrder2");
    {
        DictionaryHooks.CurrentDictionaryHasEntry.Replace(
            [](const std::string &n) { return n == "sales:RelationCustomerOrder2"; });
        doc.MakeLineEntryName(*connection, name);
        DictionaryHooks.CurrentDictionaryHasEntry.Unregister();
        EXPECT_EQ(name, "sales:RelationCustomerOrder3");
    }
    // Without a namespace on the first node; a free second end; a transition.
    std::unique_ptr<TLine> reversed = makeLine(19, order->fIdentifier, 0);
    doc.MakeLineEntryName(*reversed, name);
    EXPECT_EQ(name, "TransitionOrder1");
    // Characters not allowed in a name are dropped.
    order->SetEntryName("Or der");
    customer->SetEntryName("Cust*omer");
    std::unique_ptr<TLine> cleaned = makeLine(16, order->fIdentifier, customer->fIdentifier);
    doc.MakeLineEntryName(*cleaned, name);
    EXPECT_EQ(name, "RelationOrderCustomer1");
}
