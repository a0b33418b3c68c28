// Report > Verify > Diagram... on class and data models and task diagrams: each rule's finding
// with its switch on and none with it off, the rows a clean model passes, and descent into the
// kind's own subdiagrams.

#include "ReportsTestSupport.h"

#include "classmodel/model/TERDDoc.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/task/TTaskDoc.h"
#include "runtime/files/BlockIO.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/lines/TLine.h"
#include "shapes/objecttask/TObj.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace reportstest;

namespace modelverifytest {

// An exact match anywhere in the list is enough, so a test using this tolerates other findings
// beside the expected one. Tests that compare whole vectors do not.
bool has(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test creates only the document it needs, places shapes with node and line, passes the
// document to run with command 520, and compares what findings extracts from the report. The raw
// shape pointers these helpers return are good only while that document lives.
class ModelVerifyTest : public ReportFixture {
protected:
    // The documents go first, so that they are destroyed while whatever the base fixture set up is
    // still in place.
    void TearDown() override
    {
        model.reset();
        tasks.reset();
        objects.reset();
        ReportFixture::TearDown();
    }
    // Builds a fresh document each time, so no shapes or switches of an earlier case carry over.
    // The assignment destroys the previous model, and with it the pointers obtained from it.
    void makeModel()
    {
        model = std::make_unique<TERDDoc>("CLAS");
        model->IERDDoc(0);
        model->itsFileType = "CLAS";
        model->SetPageCount(1, 1);
    }
    // Nodes placed without a position all land on {100, 100}. That suits rules that look only at
    // attachment; a test that depends on geometry must pass its own positions, since line takes
    // its end points from fPos.
    TDgmShape *node(TMultiDoc &document, std::int16_t type, const std::string &name, SPoint at = {100, 100})
    {
        TDgmShape *shape = addShape(document, type, name);
        shape->fPos = at;
        return shape;
    }
    // A line of the type between two nodes (either may be null), listed on them, with the given
    // line ends; named, with a second cardinality and a termination unless told otherwise.
    TLine *line(TMultiDoc &document, std::int16_t type, TDgmShape *from, TDgmShape *to, const std::string &name = "1",
                std::int16_t head1 = kHeadNone, std::int16_t head2 = kHeadNone)
    {
        // The cast is unchecked, so type must be one whose shape is a TLine.
        auto *made = static_cast<TLine *>(addShape(document, type, name));
        // An end without a node gets a fixed point, {10, 10} or {60, 60}, so the line still has
        // two distinct ends when both nodes are null. What marks the end as loose is the node ID 0
        // set below.
        made->fPointlst = NewPointlstPair(from ? from->fPos : SPoint{10, 10}, to ? to->fPos : SPoint{60, 60});
        made->fNode1ID = from ? from->fIdentifier : 0;
        made->fNode2ID = to ? to->fIdentifier : 0;
        made->fNode1Head = head1;
        made->fNode2Head = head2;
        // Lines of other classes have no second cardinality and skip this. Filling it in keeps
        // finding 457 out of the cases that are about something else.
        if (auto *connection = dynamic_cast<TConnection *>(made))
            AssignStrBlock(connection->fCardinality2Name, "n");
        // The attachment is kept on both sides: the line holds the node's ID and the node lists
        // the line's. Setting only one would leave the diagram inconsistent for rules that start
        // from the other side. Both casts require real nodes, not lines.
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, made->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, made->fIdentifier, true);
        return made;
    }

    std::unique_ptr<TERDDoc> model;
    std::unique_ptr<TTaskDoc> tasks;
    std::unique_ptr<TOBJDoc> objects;
};

// Each row plants one flaw and names the switch that governs it. The pointer to member lets a
// single loop set any of the switches in ERDDocRec.
TEST_F(ModelVerifyTest, ClassModelRulesReportByTheirSwitches)
{
    struct Case {
        const char *what;
        std::function<void(TERDDoc &)> build;
        std::string expected;
        bool ERDDocRec::*flag;
    };
    const Case cases[] = {
        {"blank class",
         [this](TERDDoc &m) { line(m, kConnectionType, node(m, kEntityType, ""), node(m, kEntityType, "B")); },
         finding(216, ""), &ERDDocRec::ErrUnnamedObject},
        {"class without connection", [this](TERDDoc &m) { node(m, kEntityType, "Order"); }, finding(219, "Order"),
         &ERDDocRec::ErrEntityWithoutConnection},
        {"two classes of one name",
         [this](TERDDoc &m) { line(m, kConnectionType, node(m, kEntityType, "Order"), node(m, kEntityType, "Order")); },
         finding(240, "ORDER"), &ERDDocRec::ErrDuplicateNameOnERD},
        {"relation with one connection",
         [this](TERDDoc &m) {
             // The inverse name is filled in so that the relation lacks a second connection but
             // does not also break the inverse name rule of the next case.
             TDgmShape *owns = node(m, kRelationType, "Owns");
             AssignStrBlock(static_cast<TRelation *>(owns)->fInverseRelationName, "Owned by");
             line(m, kConnectionType, owns, node(m, kEntityType, "A"));
         },
         finding(220, "Owns"), &ERDDocRec::ErrRelationWithoutConnections},
        {"relation without inverse name",
         [this](TERDDoc &m) {
             // The mirror of the case above: two connections satisfy the connection rule, and only
             // the inverse name is left out.
             TDgmShape *owns = node(m, kRelationType, "Owns");
             line(m, kConnectionType, owns, node(m, kEntityType, "A"));
             line(m, kConnectionType, owns, node(m, kEntityType, "B"));
         },
         finding(224, "Owns"), &ERDDocRec::ErrUnnamedInvalidRelation},
        {"unconnected subdiagram", [this](TERDDoc &m) { node(m, kPageShapeType, "Billing"); }, finding(221, "Billing"),
         &ERDDocRec::ErrSubdiagramWithoutConnection},
        {"connection without cardinality 2",
         [this](TERDDoc &m) {
             // The helper line has already set the second cardinality to "n", so it has to be
             // blanked afterwards.
             auto *c = static_cast<TConnection *>(
                 line(m, kConnectionType, node(m, kEntityType, "A"), node(m, kEntityType, "B")));
             AssignStrBlock(c->fCardinality2Name, "");
         },
         finding(457, ""), &ERDDocRec::ErrConnectionWithout2ndCardinality},
        {"unattached connection", [this](TERDDoc &m) { line(m, kConnectionType, nullptr, nullptr); }, finding(226, ""),
         &ERDDocRec::ErrUnattachedConnection},
        {"loose end without termination",
         [this](TERDDoc &m) { line(m, kConnectionType, node(m, kEntityType, "A"), nullptr); }, finding(225, ""),
         &ERDDocRec::ErrUnnamedTermination},
        {"structure with lines from above only",
         [this](TERDDoc &m) {
             // The helper would run both lines to the node's centre at y 100. Their points are
             // replaced so that they come from y 40 and stop at y 90, on the upper side, which
             // leaves nothing attached below.
             TDgmShape *isA = node(m, kIsAType, "", {100, 100});
             line(m, kConnectionType, node(m, kEntityType, "A", {100, 40}), isA, "a")->fPointlst =
                 NewPointlstPair({100, 40}, {100, 90});
             line(m, kConnectionType, node(m, kEntityType, "B", {160, 40}), isA, "b")->fPointlst =
                 NewPointlstPair({160, 40}, {110, 90});
         },
         finding(239, ""), &ERDDocRec::ErrUnattachedSubtype},
        {"path without target", [this](TERDDoc &m) { node(m, kPathType, "Elsewhere"); }, finding(265, "Elsewhere"),
         &ERDDocRec::ErrPathWithoutExplosion},
    };
    // Every row runs twice on a new model. The second run shows that the finding really hangs on
    // its switch and does not come from another rule.
    for (const Case &c : cases) {
        for (const bool on : {true, false}) {
            makeModel();
            // The member access c.flag binds tighter than .*, so this sets the field the row
            // points to. The other switches keep the values the document started with.
            model->Rec.*c.flag = on;
            c.build(*model);
            const std::vector<std::string> found = findings(run(*model, 520));
            // Only the presence of the row's own line is checked, because rules left on by default
            // may add lines of their own.
            EXPECT_EQ(has(found, c.expected), on) << c.what << (on ? " (on)" : " (off)");
        }
    }
}

// One empty name breaks two rules, since a connection's name also serves as its first cardinality.
// The whole list is compared, so 440 must come before 222 and nothing else may appear.
TEST_F(ModelVerifyTest, UnnamedConnectionReportsNameAndFirstCardinality)
{
    makeModel();
    model->Rec.ErrConnectionWithout1stCardinality = true;
    line(*model, kConnectionType, node(*model, kEntityType, "A"), node(*model, kEntityType, "B"), "");
    EXPECT_EQ(findings(run(*model, 520)), (std::vector<std::string>{finding(440, ""), finding(222, "")}));
    EXPECT_TRUE(done);
}

TEST_F(ModelVerifyTest, SoundClassModelHasNoFindingsAndSubdiagramsAreVisited)
{
    makeModel();
    // Shapes are added to the current diagram, so the level is remembered here to return to once
    // the child has been filled.
    const std::int16_t top = model->CurrentLevel;
    TDgmShape *sub = node(*model, kPageShapeType, "Billing");
    TDgmShape *isA = node(*model, kIsAType, "", {100, 100});
    // Connection names differ: connections of one name are duplicates like any other shape.
    line(*model, kConnectionType, node(*model, kEntityType, "Party", {100, 40}), isA, "a")->fPointlst =
        NewPointlstPair({100, 40}, {100, 90});
    // This line leaves the structure node downwards, from y 110 to y 160, while Party's arrives
    // from above at y 90. With a line on each side the node passes the rule that reports 239.
    line(*model, kConnectionType, isA, node(*model, kEntityType, "Person", {100, 160}), "b")->fPointlst =
        NewPointlstPair({100, 110}, {100, 160});
    line(*model, kConnectionType, sub, node(*model, kEntityType, "Invoice"), "c");
    const std::int16_t child = model->AddDiagram(top, "Billing", 1);
    // The explosion type and the child's number together tie the Billing shape to its diagram.
    // Adding a diagram of the same title does not set them.
    static_cast<TExplodeNode *>(sub)->fExplosionType = kERDExplosion;
    static_cast<TExplodeNode *>(sub)->fChildDgm = child;
    model->SetCurrentLevel(child);
    node(*model, kEntityType, "Lonely");
    // Back to the top diagram, so that the runs below start there and not on the child.
    model->SetCurrentLevel(top);

    // Lonely has no connection, but it sits on the child. Range 2 therefore reports nothing, range
    // 4 reaches the child and reports 219 for it, and range 1 leaves the command not done.
    range = 2;
    EXPECT_TRUE(findings(run(*model, 520)).empty());
    range = 4;
    EXPECT_EQ(findings(run(*model, 520)), std::vector<std::string>{finding(219, "Lonely")});
    range = 1;
    run(*model, 520);
    EXPECT_FALSE(done);
}

// Expected findings are whole lists here, so a row must not break any other rule that is on by
// default. The duplicate row shows why a list is needed: 2013 comes once for each of the two
// tasks, with the name in capitals.
TEST_F(ModelVerifyTest, TaskConnectionsAndNodesReportByTheirSwitches)
{
    struct Case {
        const char *what;
        std::function<void(TTaskDoc &)> build;
        std::vector<std::string> expected;
        bool TaskSettingsRec::*flag;
    };
    const Case cases[] = {
        {"blank task",
         [this](TTaskDoc &t) { line(t, kTaskConnectType, node(t, kTaskType, ""), node(t, kTaskType, "B")); },
         {finding(439, "")},
         &TaskSettingsRec::ErrUnnamedObject},
        {"unattached device",
         [this](TTaskDoc &t) { node(t, kDeviceType, "Disk"); },
         {finding(441, "Disk")},
         &TaskSettingsRec::ErrUnattachedObject},
        {"two tasks of one name",
         [this](TTaskDoc &t) { line(t, kTaskConnectType, node(t, kTaskType, "Poll"), node(t, kTaskType, "Poll")); },
         {finding(2013, "POLL"), finding(2013, "POLL")},
         &TaskSettingsRec::ErrDuplicateNameOnTask},
        {"square end on a task",
         [this](TTaskDoc &t) {
             // Head 14 is at A's end and the arrow at B's. The finding names only the task with
             // the wrong end, while the two rows below name both nodes joined by "and".
             line(t, kTaskConnectType, node(t, kTaskType, "A"), node(t, kTaskType, "B"), "x", 14, kHeadSingleArrow);
         },
         {finding(534, "A")},
         &TaskSettingsRec::ErrInconsistentConnection},
        {"resource with plain ends",
         [this](TTaskDoc &t) {
             line(t, kTaskConnectType, node(t, kTaskType, "A"), node(t, kResourceType, "Lock"), "x");
         },
         {finding(534, "A and Lock")},
         &TaskSettingsRec::ErrInconsistentConnection},
        {"device to resource",
         [this](TTaskDoc &t) {
             // The arrow points at the resource, yet the pair is still reported with a device at
             // the other end.
             line(t, kTaskConnectType, node(t, kDeviceType, "Disk"), node(t, kResourceType, "Lock"), "x", kHeadNone,
                  kHeadSingleArrow);
         },
         {finding(534, "Disk and Lock")},
         &TaskSettingsRec::ErrInconsistentConnection},
        {"loose connection",
         [this](TTaskDoc &t) { line(t, kTaskConnectType, node(t, kTaskType, "A"), nullptr); },
         {finding(225, "")},
         &TaskSettingsRec::ErrUnnamedTermination},
    };
    for (const Case &c : cases) {
        for (const bool on : {true, false}) {
            tasks = std::make_unique<TTaskDoc>();
            tasks->ITaskDoc(0);
            tasks->itsFileType = "MTSK";
            tasks->SetPageCount(1, 1);
            tasks->Rec.*c.flag = on;
            c.build(*tasks);
            // With the switch off the report must have no findings at all, not merely lack the
            // expected one.
            EXPECT_EQ(findings(run(*tasks, 520)), on ? c.expected : std::vector<std::string>{})
                << c.what << (on ? " (on)" : " (off)");
        }
    }
}

// Operations by their messages, messages and modules of an object diagram, each finding by its
// switch.
TEST_F(ModelVerifyTest, ObjectOperationsAndMessagesReportByTheirSwitches)
{
    // Builds one diagram that breaks all the rules at once; the loop below rebuilds it for each
    // switch, so no run sees the settings of another.
    const auto build = [this] {
        objects = std::make_unique<TOBJDoc>();
        objects->IOBJDoc(0);
        objects->itsFileType = "MOBJ";
        objects->Method = 9;
        objects->SetPageCount(1, 1);
        TOBJDoc &o = *objects;
        auto *a = static_cast<TObj *>(node(o, kObjType, "A", {100, 100}));
        auto *b = static_cast<TObj *>(node(o, kObjType, "B", {300, 100}));
        // The objects carry the same method number as the document set above; keep the two in step
        // when changing either.
        a->fMethod = b->fMethod = 9;
        // Each message has its arrow at the second node, the receiver, and is named after the
        // receiver's operation.
        TLine *toB = line(o, kObjConnectType, a, b, "B.run", kHeadNone, kHeadSingleArrow);
        TLine *toA = line(o, kObjConnectType, b, a, "A.step", kHeadNone, kHeadSingleArrow);
        // A nameless line with two loose ends yields both 440 and 226. The nameless, unconnected
        // module below yields 100 and 102.
        line(o, kObjConnectType, nullptr, nullptr, "");
        node(o, kSimpleModuleType, "", {500, 500});
        // Without a message the operation gets an empty list, which is what the rules on
        // operations without messages look for.
        const auto operation = [](TObj *object, const char *name, bool isPublic, bool exception, TLine *message) {
            ObjOperationRec rec;
            rec.Name = name;
            rec.isPublic = isPublic;
            rec.Exception = exception;
            TypedBlock lines;
            if (message)
                AddToIDlst(lines, message->fIdentifier, false);
            object->AddOperation(rec, std::move(lines));
        };
        // The private step receives a message (446). The public idle receives none and breaks two
        // rules (445 and 447). The public run is correct and yields nothing. The exception fail
        // receives a message (448).
        operation(a, "step", false, false, toA);
        operation(a, "idle", true, false, nullptr);
        operation(b, "run", true, false, toB);
        operation(b, "fail", true, true, toB);
    };
    struct Row {
        std::string line;
        bool OBJSettingsRec::*flag;
    };
    // The rows stand in the order the report writes them, since whole lists are compared.
    // UnnamedObjectCheck governs two rows, so turning it off removes both 440 and 100.
    const std::vector<Row> rows = {
        {finding(446, "A.step"), &OBJSettingsRec::ErrMessageIntoPrivateOperation},
        {finding(445, "A.idle"), &OBJSettingsRec::ErrOperationWithNoMessages},
        {finding(447, "A.idle"), &OBJSettingsRec::ErrNoMessagesIntoPublicOperation},
        {finding(448, "B.fail"), &OBJSettingsRec::ErrMessageIntoException},
        {finding(440, ""), &OBJSettingsRec::UnnamedObjectCheck},
        {finding(226, ""), &OBJSettingsRec::ErrUnattachedConnection},
        {finding(100, ""), &OBJSettingsRec::UnnamedObjectCheck},
        {finding(102, ""), &OBJSettingsRec::ErrNodeWithoutConnection},
    };
    // The leading null stands for a run with no switch turned off, in which all eight rows are
    // expected.
    std::vector<bool OBJSettingsRec::*> flags{nullptr};
    for (const Row &row : rows)
        flags.push_back(row.flag);
    for (bool OBJSettingsRec::*off : flags) {
        build();
        // A null pointer to member must not be applied to an object, so the first run skips this.
        if (off)
            objects->Rec.*off = false;
        std::vector<std::string> expected;
        // Null equals none of the row flags, so the first run keeps every row.
        for (const Row &row : rows)
            if (row.flag != off)
                expected.push_back(row.line);
        EXPECT_EQ(findings(run(*objects, 520)), expected);
    }
}

} // namespace modelverifytest
