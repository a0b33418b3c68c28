// Report > Verify > Diagram... and > Table... on state models: the state diagram rules under the
// document's switches, and the table check's rows, places and ranges.

#include "StateModelTestSupport.h"

#include "app/dialogs/ReportDialogs.h"
#include "reports/kinds/KindReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "reports/verify/StateTableVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/StateModelRecord.h"
#include "runtime/services/ServiceTable.h"

#include <string>
#include <vector>

using namespace statemodeltest;

namespace stateverifytest {

// Cuts the report at each carriage return and keeps the lines indented by three spaces, with the
// indent taken off, so "   Text\r" gives "Text". Other lines are dropped, and so is text after the
// last '\r', since a line is stored only when its '\r' is reached.
std::vector<std::string> findings(const std::string &report)
{
    std::vector<std::string> out;
    std::string line;
    for (const char c : report) {
        if (c != '\r') {
            line += c;
            continue;
        }
        // rfind with position 0 tests for a prefix, so three spaces further along the line do not
        // count.
        if (line.rfind("   ", 0) == 0)
            out.push_back(line.substr(3));
        line.clear();
    }
    return out;
}

// A finding line as the report writes it, with the report's message separator.
std::string finding(MessageNumber message, const std::string &name = {})
{
    // MessageSeparator is a global, so it is swapped just for this one call and put back for the
    // code that runs after it.
    const std::string separator = MessageSeparator;
    MessageSeparator = ".  ";
    std::string line = ReportMessageText(message) + name;
    MessageSeparator = separator;
    return line;
}

// Builds a small model in the document, runs a verify command over it and compares the findings
// read back from ReportBuffer. The routines are registered under 520 and 528, the numbers the
// tests hand to verify().
class StateVerifyTest : public StateModelFixture {
protected:
    void SetUp() override
    {
        StateModelFixture::SetUp();
        reportRoutines.Replace(RegisterTextReportRoutine, 520, DoCommonVerifyDgm);
        reportRoutines.Replace(RegisterTextReportRoutine, 528, DoSTDVerifyTable);
        reportRoutines.Replacing([] { RegisterStateReports(); });
        // The lambda reads range when it is called, so a test can change the answer between two
        // runs.
        SetReportRangeAsker([this](MessageNumber) { return range; });
        ListToDisk = false;
        AppendTextToReport = false;
        make();
        doc->SetPageCount(1, 1);
    }
    void TearDown() override
    {
        // The asker holds this fixture's address, so it is taken out before the fixture goes.
        SetReportRangeAsker(nullptr);
        ResetTextReportRoutines();
        FreeReportBuffer();
        StateModelFixture::TearDown();
    }

    // Returns the added shape, or null when the document refuses it. The raw pointer is taken
    // first because AddShapeToDiagram is handed the unique_ptr itself.
    TDgmShape *state(const std::string &name, SPoint at)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fPos = at;
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // A null end gives node ID 0 and a fixed point, (5,5) or (9,9), which is how the tests make
    // loose transitions.
    TTransition *join(TDgmShape *from, TDgmShape *to, const std::string &event, const std::string &action)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        shape->SetEntryName(event);
        auto *line = static_cast<TTransition *>(shape.get());
        line->SetActionName(action);
        line->fPointlst = NewPointlstPair(from ? from->fPos : SPoint{5, 5}, to ? to->fPos : SPoint{9, 9});
        line->fNode1ID = from ? from->fIdentifier : 0;
        line->fNode2ID = to ? to->fIdentifier : 0;
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        // The link is kept on both sides: the transition names its nodes, and each attached node
        // lists the transition's identifier.
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, line->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, line->fIdentifier, true);
        return line;
    }

    // Empties the buffer first so that findings of an earlier run are not counted again, and
    // leaves in done whether the command was carried out.
    std::vector<std::string> verify(CommandNumber number)
    {
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(nullptr, nullptr, number, doc.get());
        command.Doit();
        done = command.fDoneIt;
        return findings(ReportBuffer);
    }

    void setSwitch(const char *name, bool on)
    {
        doc->Rec.Verify[static_cast<std::size_t>(StateModelVerifySwitchIndex(name))] = on;
    }

    // What the range question answers: 2 lets the report run, 1 cancels it.
    int range = 2;
    bool done = false;
    ServiceReplacement reportRoutines;
};

TEST_F(StateVerifyTest, StateDiagramRulesFollowTheirSwitches)
{
    TDgmShape *idle = state("Idle", {100, 100});
    TDgmShape *busy = state("Busy", {300, 100});
    state("Alone", {500, 100});
    state("", {700, 100});
    ASSERT_TRUE(join(idle, busy, "start", "run"));
    ASSERT_TRUE(join(busy, nullptr, "", ""));
    ASSERT_TRUE(join(nullptr, nullptr, "stray", "x"));

    // The lists are compared whole, so order matters. 255 comes twice: once with the name "Alone"
    // and once bare, as the unnamed state has no transition either.
    const std::vector<std::string> expected{
        finding(255, "Alone"), finding(249), finding(255), finding(250), finding(251), finding(225), finding(254),
    };
    EXPECT_EQ(verify(520), expected);
    EXPECT_TRUE(done);

    for (const char *name : {"ErrStateWithoutTransition", "ErrUnnamedState", "ErrUnnamedEvent", "ErrUnnamedAction",
                             "ErrUnnamedTermination", "ErrUnattachedTransition"})
        setSwitch(name, false);
    EXPECT_TRUE(verify(520).empty());
}

TEST_F(StateVerifyTest, TablePlacesAreCheckedByColumnFromTheFirstBodyRow)
{
    // Columns count in letters without a zero: 27 is 1*26+1, "AA", and 52 is 1*26+26, "AZ". The
    // row follows the letters.
    EXPECT_EQ(CellPositionName(3, 1), "A3");
    EXPECT_EQ(CellPositionName(1, 26), "Z1");
    EXPECT_EQ(CellPositionName(7, 27), "AA7");
    EXPECT_EQ(CellPositionName(2, 52), "AZ2");

    StateTableRec &table = doc->CurrentTable();
    table.Title = "Lamp";
    table.BoundsRectangle.Right = 2;
    table.BoundsRectangle.Bottom = 2;
    // In the 2 by 2 table A1 and B2 are filled. B1 is empty too but lies in the heading row, so A2
    // is the single finding.
    table.Cells.clear();
    put(1, 1, "Heading");
    put(2, 2, "Push");
    doc->SetStateTableLayout(0); // a decision table: row 1 holds headings
    std::vector<std::string> lines = verify(528);
    EXPECT_TRUE(done);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("A2"), std::string::npos) << lines[0];

    doc->SetStateTableLayout(2); // a state transition matrix checks row 1 as well
    // The bounds are set again after the layout call, so the same four places are checked. Column
    // A is read before column B, which keeps A2 in front of B1.
    table.BoundsRectangle.Right = 2;
    table.BoundsRectangle.Bottom = 2;
    lines = verify(528);
    EXPECT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("A2"), std::string::npos) << lines[0];

    setSwitch("ErrEmptyCell", false);
    setSwitch("ErrUnnamedDDEntry", false);
    EXPECT_TRUE(verify(528).empty());

    range = 1; // cancelled
    verify(528);
    EXPECT_FALSE(done);
}

} // namespace stateverifytest
