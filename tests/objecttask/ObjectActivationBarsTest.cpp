// The activation bars the Sequence view computes from the messages of the current diagram.

#include "ObjectTestSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "objecttask/import/ObjectTaskImportRules.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"

using namespace objtest;

namespace {

// Starts each test with a Sequence diagram whose automatic bars are on. Tests add objects and
// messages, then call UpdateActivationBars themselves, since the bars are read only after that
// call.
class ObjectActivationBarsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // The tests at the end list a diagram as text and import it again, which relies on these
        // rules.
        RegisterObjectTaskImportRules();
        make(ObjectView::Sequence);
        doc->SetAutoBars(doc->CurrentLevel, true);
    }

    // Draws a level message whose ends lie exactly on the lifelines of both objects. Its y is
    // therefore the height at which the receiver's bar should open.
    TObjConnect *call(TObj *from, TObj *to, std::int16_t y)
    {
        return addMessage("m", from, to, {{from->fPos.X, y}, {to->fPos.X, y}});
    }
};

TEST_F(ObjectActivationBarsTest, EachIncomingMessageOpensABarAtLeastEighteenHigh)
{
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    call(a, b, 120);
    call(a, b, 200);
    doc->UpdateActivationBars();
    const std::vector<SRect> got = bars(*b);
    ASSERT_EQ(got.size(), 2u);
    // The bar is 4 wide, centred on the lifeline at x 300, and runs from the message at 120 to 120
    // + 18 = 138. The second message comes 62 below that end, so it opens a bar of its own. A only
    // sends and gets none.
    EXPECT_EQ(got[0].Left, 298);
    EXPECT_EQ(got[0].Right, 302);
    EXPECT_EQ(got[0].Top, 120);
    EXPECT_EQ(got[0].Bottom, 138);
    EXPECT_EQ(got[1].Top, 200);
    EXPECT_EQ(got[1].Bottom, 218);
    EXPECT_TRUE(bars(*a).empty());
}

// A bar must reach 18 below the lowest message sent from it, and a caller's bar must last at least
// as long as the bar it called. C's plain bar would end at 130 + 18 = 148, but its message at 180
// moves the end to 198, and B's bar has to follow.
TEST_F(ObjectActivationBarsTest, AMessageSentLowerStretchesItsBarAndCalledBarsLengthenTheCaller)
{
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    TObj *c = addObject("C", {500, 68});
    call(a, b, 100);
    // B sends 30 pixels below the top of its bar: the bar reaches 48 below its top.
    TObjConnect *down = call(b, c, 130);
    // C sends on, lower still: C's bar stretches, and B's bar lasts until C's ends.
    call(c, a, 180);
    doc->UpdateActivationBars();
    ASSERT_EQ(bars(*b).size(), 1u);
    ASSERT_EQ(bars(*c).size(), 1u);
    EXPECT_EQ(down->fNode1Group, 1);
    EXPECT_EQ(bars(*c)[0].Bottom, 198);
    EXPECT_GE(bars(*b)[0].Bottom, bars(*c)[0].Bottom);

    // Alone, the stretch is exactly 18 below the sending point.
    make(ObjectView::Sequence);
    // Bars were switched on before this second make, so the flag is set again and the objects are
    // added afresh.
    doc->SetAutoBars(doc->CurrentLevel, true);
    a = addObject("A", {100, 68});
    b = addObject("B", {300, 68});
    c = addObject("C", {500, 68});
    call(a, b, 100);
    call(b, c, 130);
    doc->UpdateActivationBars();
    const SRect bar = bars(*b).at(0);
    // C sends nothing here, so its bar ends at 130 + 18 = 148 and does not push B's further: 148 -
    // 100 = 48.
    EXPECT_EQ(bar.Bottom - bar.Top, 48);
}

// Each object is both caller and called, so lengthening callers after their callees could go round
// forever. The main check is that the update returns at all; exact heights are left open.
TEST_F(ObjectActivationBarsTest, ACycleOfCallsEnds)
{
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    call(a, b, 100);
    call(b, a, 110);
    call(a, b, 120);
    call(b, a, 130);
    doc->UpdateActivationBars();
    EXPECT_FALSE(bars(*a).empty());
    EXPECT_FALSE(bars(*b).empty());
}

TEST_F(ObjectActivationBarsTest, NothingChangesWithBarsOffOrInAnotherView)
{
    for (const bool otherView : {false, true}) {
        make(otherView ? ObjectView::Standard : ObjectView::Sequence);
        // Each round breaks one condition only: first a Sequence diagram with bars off, then a
        // Standard one with bars on.
        doc->SetAutoBars(doc->CurrentLevel, otherView);
        TObj *a = addObject("A", {100, 68});
        TObj *b = addObject("B", {300, 68});
        // A bar placed by hand at 300, away from the message at 120. If the update ran, the bar
        // would start at 120 instead.
        b->AddTimeBarAt(1, SRect{298, 300, 302, 340});
        call(a, b, 120);
        doc->UpdateActivationBars();
        ASSERT_EQ(bars(*b).size(), 1u) << otherView;
        EXPECT_EQ(bars(*b)[0].Top, 300) << otherView;
    }
}

TEST_F(ObjectActivationBarsTest, MessagesOffTheLifelineOrFromNowhereOpenNoBar)
{
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    // Ends at x 290, ten short of B's lifeline.
    addMessage("off", a, b, {{100, 120}, {290, 120}});
    // Reaches the lifeline but has no sending object.
    addMessage("free", nullptr, b, {{20, 160}, {300, 160}});
    // A message from an object to itself opens no bar either.
    call(b, b, 200);
    doc->UpdateActivationBars();
    EXPECT_TRUE(bars(*b).empty());
}

} // namespace

namespace {

// The diagram text keeps a Sequence diagram's automatic bars, and the import computes them.
TEST_F(ObjectActivationBarsTest, AnImportedSequenceDiagramKeepsItsAutomaticBars)
{
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    call(a, b, 120);
    DgmRec *first = doc->UsedDiagram(doc->CurrentLevel);
    ASSERT_NE(first, nullptr);
    // The imported diagram is looked up by this title further down.
    first->DiagramTitle = "Main";
    const std::string text = DiagramImportTextOf(*doc);
    EXPECT_NE(text.find(ImportTermText(pwAutoTimeBars)), std::string::npos) << text;

    auto into = std::make_unique<TOBJDoc>();
    into->IOBJDoc(0);
    into->Method = ObjectView::Sequence;
    into->fDocInfo = doc->fDocInfo;
    // Held until the test ends, and destroyed before its document because it is declared later.
    auto intoView = into->MakeView();
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, into.get());
    ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report() << "\n" << text;
    // Both start at 0, and a d that is still 0 after the search means no diagram has that name.
    std::int16_t d = 0, table = 0;
    into->FindDiagramOrTableByName("Main", d, table);
    ASSERT_NE(d, 0);
    EXPECT_TRUE(into->AutoBarsOn(d));
    into->SetCurrentLevel(d);
    TObj *imported = dynamic_cast<TObj *>(into->FindShapeByEntryName("B"));
    ASSERT_NE(imported, nullptr);
    // The test never calls UpdateActivationBars on either document, so this bar was computed by
    // the import.
    EXPECT_EQ(imported->TimeBarCount(), 1);
}

} // namespace

namespace {

// A listed timing diagram keeps its events: the listing writes the event list on one EventTimes
// line and the import gives the diagram that list again.
TEST_F(ObjectActivationBarsTest, AListedTimingDiagramImportsAgainWithItsEvents)
{
    doc->Method = ObjectView::Timing;
    addObject("Pump", {50, 200});
    DgmRec *first = doc->UsedDiagram(doc->CurrentLevel);
    ASSERT_NE(first, nullptr);
    first->DiagramTitle = "Timing";
    // The first item is the layout, and the other three are events of three fields each.
    const std::vector<std::string> items{"20|H||1|500|H||1", "Start|t0|100", "Run|t1|200", "Stop|t2|300"};
    ASSERT_TRUE(doc->SetTimingEventItems(doc->CurrentLevel, items));
    const std::string text = DiagramImportTextOf(*doc);
    // The 4 counts the layout item along with the three events. The items follow in their order,
    // each in quotes and set apart by two spaces.
    EXPECT_NE(text.find("...EventTimes  4  \"20|H||1|500|H||1\"  \"Start|t0|100\"  \"Run|t1|200\"  "
                        "\"Stop|t2|300\"\r"),
              std::string::npos)
        << text;

    auto into = std::make_unique<TOBJDoc>();
    into->IOBJDoc(0);
    into->Method = ObjectView::Timing;
    into->fDocInfo = doc->fDocInfo;
    auto intoView = into->MakeView();
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, into.get());
    ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report() << "\n" << text;
    std::int16_t d = 0, table = 0;
    into->FindDiagramOrTableByName("Timing", d, table);
    ASSERT_NE(d, 0);
    EXPECT_EQ(into->TimingEventItems(d), items);

    // A list whose items would not read back as layout and events is not taken.
    EXPECT_FALSE(into->SetTimingEventItems(d, {"20|H||1|500|H||1", "A|b|c|d|100"}));
    EXPECT_EQ(into->TimingEventItems(d), items);
}

} // namespace
