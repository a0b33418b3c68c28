// What every node type answers a line end: whether it takes one, the outline the end lands on,
// the side a gridded first end keeps to, whether a press at its centre leaves the side open, and
// the node's own hit test.

#include "EditTestSupport.h"

using namespace diagramtest;
using namespace edittest;

namespace nodelineendstest {

class NodeLineEnds : public DiagramFixture {};

// A node of 80 by 60 at (100, 100): centre (140, 130).
const SRect kNodeRect = rectAt(100, 100, 80, 60);
constexpr SPoint kCentre{140, 130};
constexpr SPoint kLeftOfNode{90, 130};

// A first line end pressed at `press` on the node, with the grid on and the line drawn
// perpendicular: whether it attached, the constraint it left, and whether its side stays open.
struct FirstEnd {
    bool attached = false;
    std::int16_t constraint = 0;
};

FirstEnd attachFirstEnd(EditTestDoc &doc, TDgmShape &node, SPoint press)
{
    TLine *line = addLine(doc, {press, {400, 400}});
    line->fPointlst = TypedBlock();
    TMultiCmd command(0, nullptr, &doc);
    command.fPerpendicular = true;
    SPoint point = press;
    AttachLine(command, *line, node, true, point);
    return {line->fNode1ID == node.fIdentifier, command.fConstraint};
}

bool sideLeftOpen(EditTestDoc &doc, SPoint press)
{
    auto *line = addLine(doc, {{0, 0}, {1, 1}});
    TMultiCmd command(0, nullptr, &doc);
    command.fShape = line;
    TypedBlock list;
    AddConnectorPoint(command, list, press);
    return line->fFirstEndUnaimed;
}

} // namespace nodelineendstest

using namespace nodelineendstest;

TEST_F(NodeLineEnds, EveryTypeAnswersAsItsKindDecides)
{
    using K = OutlineKind;
    struct Case {
        std::int16_t type;
        bool takes;          // a line end attaches
        K outline;           // for a point left of the node
        std::int16_t sides;  // the constraint of a gridded first end pressed by the left side
        bool centreLeftOpen; // a press at the centre lets the line choose the side later
    } const cases[] = {
        {kCaptionType, false, K::Unchanged, 0, false},     {kModuleType, true, K::Rectangle, 0, false},
        {kLinkType, false, K::Unchanged, 0, false},        {kCoupleType, false, K::Unchanged, 0, false},
        {kStubType, true, K::Rectangle, 0, false},         {kUserSymbolType, false, K::Unchanged, 0, false},
        {kLineSegmentType, false, K::Unchanged, 0, false}, {kProcessType, true, K::Oval, 1, true},
        {kStoreType, true, K::Rectangle, 1, true},         {kExtEntityType, true, K::Rectangle, 1, true},
        {kFlowType, false, K::Unchanged, 0, false},        {kEntityType, true, K::Rectangle, 1, true},
        {kRelationType, true, K::Diamond, 0, true},        {kPageShapeType, true, K::Rectangle, 1, true},
        {kConnectionType, false, K::Unchanged, 0, false},  {kIsAType, true, K::Unchanged, 2, false},
        {kStateType, true, K::Rectangle, 1, true},         {kTransitionType, false, K::Unchanged, 0, false},
        {kCBarType, true, K::VerticalAxis, 1, false},      {kPathType, false, K::Unchanged, 0, false},
        {kFieldType, false, K::Unchanged, 0, false},       {kButtonType, false, K::Unchanged, 0, false},
        {kMenuType, false, K::Unchanged, 0, false},        {kTextType, false, K::Unchanged, 0, false},
        {kPictType, false, K::Unchanged, 0, false},        {kTableType, false, K::Unchanged, 0, false},
        {kTaskType, true, K::Rectangle, 1, true},          {kObjType, true, K::Rectangle, 1, true},
        {kTaskConnectType, false, K::Unchanged, 0, false}, {kObjConnectType, false, K::Unchanged, 0, false},
        {kSimpleModuleType, true, K::Rectangle, 1, true},  {kDeviceType, true, K::Rectangle, 1, true},
        {kProcessorType, true, K::Rectangle, 1, true},     {kISRType, true, K::Oval, 1, true},
        {kResourceType, true, K::Rectangle, 1, true},
    };
    for (const Case &c : cases) {
        const std::string type = "type " + std::to_string(c.type);
        EditTestDoc doc;
        doc.GridOn = true;
        TExplodeNode *node = addNode(doc, c.type, kNodeRect);
        ASSERT_NE(node, nullptr) << type;
        TMultiCmd command(0, nullptr, &doc);
        EXPECT_EQ(OutlineOfNode(command, *node, kLeftOfNode).kind, c.outline) << type;
        const FirstEnd end = attachFirstEnd(doc, *node, {101, 130});
        EXPECT_EQ(end.attached, c.takes) << type;
        EXPECT_EQ(end.constraint, c.sides) << type;
        EXPECT_EQ(sideLeftOpen(doc, kCentre), c.centreLeftOpen) << type;
        if (c.takes) {
            TDgmShape *found = nullptr;
            EXPECT_TRUE(FindNodeAtPoint(command, kCentre, found)) << type;
            EXPECT_EQ(found, node) << type;
        }
    }
}

// The answers that depend on the view a node is drawn in, the document's notation or the details
// its kind keeps.
TEST_F(NodeLineEnds, ViewsNotationsAndDetailsChangeTheAnswers)
{
    using K = OutlineKind;
    struct Case {
        const char *what;
        std::int16_t type;
        std::int16_t nodeMethod;
        std::int16_t docMethod;
        NodeDetails details;
        K outline;        // for a point left of the node, level with its centre
        K outlineBelow;   // for a point far below the node
        bool hitAtCentre; // the node answers a press at its centre
        bool hitFarBelow; // and one far below its extent (a lifeline)
        bool centreLeftOpen;
    };
    NodeDetails classBand, pageBand, stateBand, processBand, umlNode;
    classBand.classType = 3;
    pageBand.style = 3;
    stateBand.stateType = 4;
    processBand.stateType = 110;
    umlNode.umlNode = true;
    const Case cases[] = {
        {"a sequence-view subdiagram is a lifeline",
         kPageShapeType,
         10,
         0,
         {},
         K::Lifeline,
         K::Lifeline,
         true,
         true,
         false},
        {"a sequence-view object", kObjType, 10, 0, {}, K::Rectangle, K::Lifeline, true, true, false},
        {"a sequence-view simple module", kSimpleModuleType, 10, 0, {}, K::Lifeline, K::Lifeline, true, true, false},
        {"a Gane-Sarson process is a rectangle",
         kProcessType,
         0,
         22,
         {},
         K::Rectangle,
         K::Rectangle,
         true,
         false,
         true},
        {"an abstract class box answers near its border", kEntityType, 0, 0, classBand, K::Rectangle, K::Rectangle,
         false, false, false},
        {"a framed subdiagram answers near its border", kPageShapeType, 0, 0, pageBand, K::Rectangle, K::Rectangle,
         false, false, false},
        {"a history state answers near its border", kStateType, 17, 17, stateBand, K::Rectangle, K::Rectangle, false,
         false, false},
        {"a business-process pool answers near its border", kStateType, 32, 32, processBand, K::Rectangle, K::Rectangle,
         false, false, false},
        {"a UML node answers near its border", kProcessorType, 0, 0, umlNode, K::Rectangle, K::Rectangle, false, false,
         false},
        {"a standard-view object answers on its operations only",
         kObjType,
         9,
         9,
         {},
         K::Rectangle,
         K::Rectangle,
         false,
         false,
         false},
    };
    for (const Case &c : cases) {
        EditTestDoc doc;
        doc.Method = c.docMethod;
        TExplodeNode *node = addNode(doc, c.type, kNodeRect);
        ASSERT_NE(node, nullptr) << c.what;
        node->fMethod = c.nodeMethod;
        doc.details[node] = c.details;
        TMultiCmd command(0, nullptr, &doc);
        EXPECT_EQ(OutlineOfNode(command, *node, kLeftOfNode).kind, c.outline) << c.what;
        EXPECT_EQ(OutlineOfNode(command, *node, {90, 600}).kind, c.outlineBelow) << c.what;
        TDgmShape *found = nullptr;
        EXPECT_EQ(FindNodeAtPoint(command, kCentre, found), c.hitAtCentre) << c.what;
        EXPECT_EQ(FindNodeAtPoint(command, {140, 600}, found), c.hitFarBelow) << c.what;
        EXPECT_EQ(sideLeftOpen(doc, kCentre), c.centreLeftOpen) << c.what;
    }
}
