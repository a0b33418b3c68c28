/*
 * Checks transitions, states and structure nodes of state diagrams: the rectangles of their
 * labels, what they draw, what survives storing and reading, and how many handles they offer. The
 * tests build a shape in memory, set its method, names and rectangles directly, and call layout,
 * drawing or storage on it. Drawing goes to a RecordingCanvas put in place by a DrawingStateScope,
 * and its recorded calls, texts and pixels are then compared. Where a label is laid out from its
 * text, AdjustExtentForText comes first, then CalcExtent, then CenterName or Draw. Rectangles are
 * written left, top, right, bottom.
 */
#include "StateShapeSupport.h"

#include "runtime/messages/MyException.h"
#include "shapes/common/ShapeHandles.h"

#include <algorithm>
#include <string>

namespace {

class Transitions : public StateShapeTest {
protected:
    // The line runs level from (100,100) to (300,100), so its middle is (200,100). The label
    // rectangles and pixel positions in the tests below are chosen around that point; moving the
    // line means working them out again.
    static std::unique_ptr<TTransition> transition(std::int16_t method)
    {
        auto t = make<TTransition>(kTransitionType, {0, 0, 10, 10});
        t->fMethod = method;
        t->SetPoints({{100, 100}, {300, 100}});
        return t;
    }
    static bool drewText(const RecordingCanvas &c, const std::string &text)
    {
        return std::find(c.texts.begin(), c.texts.end(), text) != c.texts.end();
    }
};

// The four sides are separate EXPECTs, so one wrong rectangle reports all its wrong sides at once,
// with `what` telling which rectangle it was.
void expectRect(const SRect &r, int l, int t, int rr, int b, const char *what)
{
    EXPECT_EQ(r.Left, l) << what;
    EXPECT_EQ(r.Top, t) << what;
    EXPECT_EQ(r.Right, rr) << what;
    EXPECT_EQ(r.Bottom, b) << what;
}

TEST_F(Transitions, NewTransitionDefaults)
{
    auto t = make<TTransition>(kTransitionType, {0, 0, 10, 10});
    // All four labels start as the same 200 by 40 box centred on the origin.
    for (const SRect *r : {&t->fDisplayNameRect, &t->fActionNameRect, &t->fTransitionRect, &t->fTerminationNameRect})
        expectRect(*r, -100, -20, 100, 20, "default label");
    EXPECT_EQ(t->fNode2Head, kHeadSingleArrow);
    EXPECT_EQ(t->fCausalSequence, 0);
    t->fMethod = kMealyMethod;
    EXPECT_EQ(t->GetDictionaryType(), kTransitionType);
    // The dictionary type follows the method and not just the shape's own type: the same
    // transition answers its type under Mealy and 0 under these three.
    for (std::int16_t method : {kStateTransitionGraphMethod, kActivityMethod, kUseCaseMethod}) {
        t->fMethod = method;
        EXPECT_EQ(t->GetDictionaryType(), 0) << method;
    }
}

TEST_F(Transitions, MealyLabelWithAndWithoutEvent)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto t = transition(kMealyMethod);
    t->SetDisplayName("ev");
    t->SetActionName("act");
    t->fTransitionRect = {150, 70, 250, 90};
    t->fDisplayNameRect = {150, 70, 250, 90};
    // The text sizes the name rectangles first; CalcExtent then stacks the action under the event
    // and spans the label over both, which the checks below compare edge by edge.
    t->AdjustExtentForText(100, 100);
    t->CalcExtent();
    EXPECT_EQ(t->fActionNameRect.Top, t->fDisplayNameRect.Bottom + 2) << "the action 2 below the event";
    EXPECT_EQ(t->fTransitionRect.Top, t->fDisplayNameRect.Top);
    EXPECT_EQ(t->fTransitionRect.Bottom, t->fActionNameRect.Bottom) << "the label spans both";
    EXPECT_EQ(t->fTransitionRect.Left, std::min(t->fDisplayNameRect.Left, t->fActionNameRect.Left));
    EXPECT_EQ(t->fTransitionRect.Right, std::max(t->fDisplayNameRect.Right, t->fActionNameRect.Right));
    t->Draw();
    EXPECT_TRUE(drewText(canvas, "ev"));
    EXPECT_TRUE(drewText(canvas, "act"));
    bool divider = false;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number if nothing
    // had been drawn.
    for (std::size_t i = 0; i + 1 < canvas.calls.size(); ++i) {
        const auto &a = canvas.calls[i], &b = canvas.calls[i + 1];
        // The divider is a moveTo directly followed by a lineTo, both at the height of the event's
        // bottom edge and starting at the label's left edge. The names are compared first, so args
        // is indexed only for those two kinds of call.
        divider |= a.what == "moveTo" && b.what == "lineTo" && a.args[1] == t->fDisplayNameRect.Bottom
                   && b.args[1] == t->fDisplayNameRect.Bottom && a.args[0] == t->fTransitionRect.Left;
    }
    EXPECT_TRUE(divider) << "a line under the event";

    // Without an event the label is the action's rectangle with its top raised by 2: 50 becomes
    // 48, and the other three sides stay as they were.
    auto bare = transition(kMealyMethod);
    bare->SetActionName("act");
    bare->fActionNameRect = {10, 50, 60, 62};
    bare->CalcExtent();
    expectRect(bare->fTransitionRect, 10, 48, 60, 62, "the action raised by 2");
}

// A label placed on its line stands clear of it, as a flow's name does: above a line across, to
// the right of one up and down; the event and action move with it.
TEST_F(Transitions, APlacedLabelStandsClearOfItsLine)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    struct Case {
        const char *what;
        std::vector<SPoint> points;
    };
    const Case cases[] = {
        {"across", {{100, 100}, {300, 100}}},
        {"up and down", {{200, 50}, {200, 300}}},
        {"slanting", {{100, 100}, {300, 160}}},
        {"bent", {{100, 100}, {200, 100}, {200, 250}}},
    };
    for (const Case &c : cases) {
        auto t = transition(kMealyMethod);
        t->SetPoints(c.points);
        t->SetDisplayName("Pay");
        t->SetActionName("SendReceipt");
        t->AdjustExtentForText(100, 100);
        t->CalcExtent();
        // CenterName places the label only while this flag is set; the last part of the test
        // clears it and expects no movement.
        t->fFirstTime = true;
        // These are copies taken before the move, while `label` below is a reference and so shows
        // the rectangle after it.
        const SRect nameBefore = t->fDisplayNameRect, labelBefore = t->fTransitionRect;
        t->CenterName();
        const SRect &label = t->fTransitionRect;
        // Walks every segment in 101 steps, both ends included, and fails if a point falls inside
        // the label. The comparisons include the edges, so a label that merely touches its line
        // fails too. On the 200 long level line the steps are 2 apart.
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i)
            for (int step = 0; step <= 100; ++step) {
                const double x = c.points[i].X + (c.points[i + 1].X - c.points[i].X) * step / 100.0;
                const double y = c.points[i].Y + (c.points[i + 1].Y - c.points[i].Y) * step / 100.0;
                EXPECT_FALSE(x >= label.Left && x <= label.Right && y >= label.Top && y <= label.Bottom)
                    << c.what << ": the line passes the label at " << x << "," << y;
            }
        // The event's rectangle must shift by the same amount as the whole label, otherwise the
        // text would drift out of it.
        EXPECT_EQ(t->fDisplayNameRect.Left - nameBefore.Left, label.Left - labelBefore.Left) << c.what;
        EXPECT_EQ(t->fDisplayNameRect.Top - nameBefore.Top, label.Top - labelBefore.Top) << c.what;
    }
    // A label the user placed stays where it is.
    auto kept = transition(kMealyMethod);
    kept->SetDisplayName("Pay");
    // This box is centred on (200,100), right on the line, so a CenterName that ignored the flag
    // would have to move it.
    kept->fTransitionRect = kept->fDisplayNameRect = {180, 90, 220, 110};
    kept->fFirstTime = false;
    kept->CenterName();
    EXPECT_EQ(kept->fTransitionRect.Left, 180) << "placed by the user";
    EXPECT_EQ(kept->fTransitionRect.Top, 90) << "placed by the user";
}

TEST_F(Transitions, LabelResizeLimits)
{
    auto t = transition(kMealyMethod);
    // The start is 40 by 40 around (200,100). A resize moves opposite sides together, so a change
    // counts twice: -5 gives 40 - 10 = 30 and is refused, 10 gives 60 and is taken. With 3 as
    // second argument the height changes: -12 gives 16 and 300 gives 640, both refused. A refused
    // resize leaves the rectangle as it was.
    t->fTransitionRect = {180, 80, 220, 120};
    t->Resize({-5, 0}, 2);
    expectRect(t->fTransitionRect, 180, 80, 220, 120, "30 wide would be too narrow");
    t->Resize({10, 0}, 2);
    expectRect(t->fTransitionRect, 170, 80, 230, 120, "60 wide around the same centre");
    EXPECT_EQ(t->fPos.X, 200);
    t->Resize({0, -12}, 3);
    EXPECT_EQ(t->fTransitionRect.Bottom - t->fTransitionRect.Top, 40) << "16 high would be too low";
    t->Resize({0, 300}, 3);
    EXPECT_EQ(t->fTransitionRect.Bottom - t->fTransitionRect.Top, 40) << "640 high would be too high";
    EXPECT_EQ(t->fActionNameRect.Bottom, t->fTransitionRect.Bottom) << "the action fills the rest";
}

TEST_F(Transitions, CausalLinkSymbols)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto t = transition(kCausalLoopMethod);
        t->SetActionName("Increasing");
        t->fCausalSequence = 3;
        t->fActionNameRect = {190, 110, 210, 124};
        t->Draw();
        // Drawing is ended before the image's pixels are read.
        canvas.end();
        EXPECT_TRUE(drewText(canvas, "+"));
        EXPECT_TRUE(drewText(canvas, "3"));
        EXPECT_EQ(canvas.image.pixel(193, 95), qRgb(255, 255, 255)) << "a white box over the line";
    }
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto t = transition(kCausalLoopMethod);
        t->SetActionName("Not");
        // The sampled pixel (200,100) is the middle of the line, where the disc is expected.
        t->Draw();
        canvas.end();
        EXPECT_FALSE(canvas.named("ellipse").empty());
        EXPECT_EQ(canvas.image.pixel(200, 100), qRgb(0, 0, 0)) << "a black disc";
    }
    // These words bring neither a disc nor a text; \"Something\" stands for a word that is no
    // known kind. One polygon at most is accepted.
    for (const char *word : {"Control", "Simple", "Something"}) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto t = transition(kCausalLoopMethod);
        t->SetActionName(word);
        t->Draw();
        EXPECT_TRUE(canvas.named("ellipse").empty()) << word;
        EXPECT_TRUE(canvas.named("polygon").size() <= 1) << word;
        EXPECT_TRUE(canvas.texts.empty()) << word;
    }
    EXPECT_EQ(CausalLinkKindOf("Time Delay"), CausalLinkKind::TimeDelay);
    // The lookup is case sensitive: the same words in small letters are Unknown.
    EXPECT_EQ(CausalLinkKindOf("time delay"), CausalLinkKind::Unknown);
}

TEST_F(Transitions, StoredForms)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto t = transition(kHarelMethod);
    t->SetDisplayName("ev");
    t->SetActionName("act");
    t->SetTerminationName("out");
    // The sixteen sides all differ, so a swapped field or rectangle in either stored form shows
    // up.
    t->fDisplayNameRect = {1, 2, 3, 4};
    t->fActionNameRect = {5, 6, 7, 8};
    t->fTransitionRect = {9, 10, 11, 12};
    t->fTerminationNameRect = {13, 14, 15, 16};
    t->fLeftJustifyActions = true;
    // 200 needs the full unsigned byte; read back as a signed one it would be -56.
    t->fCausalSequence = 200;
    // Both copies are made and released before the loop starts, and `owned` takes each one over in
    // its own round.
    for (auto *copy : {binaryRoundTrip(*t).release(), xmlRoundTrip(*t).release()}) {
        std::unique_ptr<TTransition> owned(copy);
        EXPECT_EQ(copy->ActionName(), "act");
        EXPECT_EQ(copy->TerminationName(), "out");
        expectRect(copy->fActionNameRect, 5, 6, 7, 8, "action");
        expectRect(copy->fTransitionRect, 9, 10, 11, 12, "transition");
        expectRect(copy->fTerminationNameRect, 13, 14, 15, 16, "termination");
        expectRect(copy->fDisplayNameRect, 1, 2, 3, 4, "event");
        EXPECT_TRUE(copy->fLeftJustifyActions);
        EXPECT_EQ(copy->fCausalSequence, 200);
    }
    const std::string text = CapturedReport([&] { t->Document(); });
    // The report writes top, left, bottom, right, so {1, 2, 3, 4} appears as 2,1,4,3.
    for (const char *line : {"...EventRectangle  2,1,4,3", "...Action  \"act\"", "...ActionRectangle  6,5,8,7",
                             "...JustifyActions  Left", "...CausalSequence  200"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    TXMLNode document(kXmlDocument);
    document.ReadXMLFromText("<CausalSequence>300</CausalSequence>");
    t->ReadFromXML("CausalSequence", document.ChildAt(1));
    // 300 does not fit a byte: 300 - 256 = 44.
    EXPECT_EQ(t->fCausalSequence, 44) << "files keep the low byte";

    ShapeMemoryStream out;
    t->WriteToFile(out.stream);
    // With the last 20 bytes missing, reading must end in an exception and not in a half-filled
    // shape.
    ShapeMemoryStream in(out.data.left(out.data.size() - 20));
    in.stream.readInt16();
    auto cut = make<TTransition>(kTransitionType);
    EXPECT_THROW(cut->ReadFromFile(in.stream), MyException);
}

TEST_F(Transitions, HandlesOfTransitionsAndStates)
{
    // Counts go up in fours, one set of corners per rectangle shown: 2 line points, 6 with the
    // event, 10 with the termination name. That name's handles go away again once both node IDs
    // are set.
    auto t = transition(kMealyMethod);
    EXPECT_EQ(HandleCentres(*t).size(), 2u) << "the points alone";
    t->SetDisplayName("ev");
    EXPECT_EQ(HandleCentres(*t).size(), 6u);
    t->SetTerminationName("out");
    t->fNode1ID = 4;
    EXPECT_EQ(HandleCentres(*t).size(), 10u) << "a free end shows the termination name";
    t->fNode2ID = 5;
    EXPECT_EQ(HandleCentres(*t).size(), 6u);

    auto s = state(kMealyMethod, kStandardState);
    EXPECT_EQ(HandleCentres(*s).size(), 4u);
    s->fStateType = kFinalState;
    EXPECT_EQ(HandleCentres(*s).size(), 4u) << "the body alone while unnamed";
    s->SetDisplayName("End");
    EXPECT_EQ(HandleCentres(*s).size(), 8u) << "name and body";
    auto event = state(kBusinessProcessMethod, 1);
    event->SetDisplayName("Go");
    EXPECT_EQ(HandleCentres(*event).size(), 12u) << "name, body and extent";
    auto task = state(kPertChartMethod, kPertTask);
    task->SetDisplayName("T");
    EXPECT_EQ(HandleCentres(*task).size(), 4u);
}

// Adds nothing to the base; it gives the structure node tests a suite name of their own.
class StructureNodes : public StateShapeTest {};

TEST_F(StructureNodes, MarksOfAFewKinds)
{
    struct Case {
        std::int16_t kind;
        const char *text;
        bool anything;
    } const cases[] = {{1, "is a", true}, {5, "U", true}, {6, "+", true}, {7, "U+", true},
                       {8, "^", true},    {3, "", true},  {0, "", false}, {23, "", false}};
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto node = make<TIsA>(kIsAType, {100, 100, 140, 130});
        // The qualified name calls the base class version directly, passing by any override in
        // TIsA.
        node->TDgmShape::CalcCenter();
        node->fRelationshipType = c.kind;
        node->Draw();
        if (*c.text)
            EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), c.text), canvas.texts.end()) << c.kind;
        else
            EXPECT_TRUE(canvas.texts.empty()) << c.kind;
        EXPECT_EQ(!canvas.calls.empty(), c.anything) << c.kind;
    }
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto filled = make<TIsA>(kIsAType, {100, 100, 140, 130});
    filled->TDgmShape::CalcCenter();
    filled->fRelationshipType = 15;
    filled->Draw();
    canvas.end();
    // The box spans 100 to 140 across and 100 to 130 down, so this pixel is on its middle axis, 5
    // above the bottom.
    EXPECT_EQ(canvas.image.pixel(120, 125), qRgb(0, 0, 0)) << "a filled triangle";
}

TEST_F(StructureNodes, StoredForms)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto node = make<TIsA>(kIsAType, {100, 100, 140, 130});
    node->fRelationshipType = 13;
    node->SetEntryName("Kind");
    AddToIDlst(node->fLinelst, 9, false);
    for (auto *copy : {binaryRoundTrip(*node).release(), xmlRoundTrip(*node).release()}) {
        std::unique_ptr<TIsA> owned(copy);
        EXPECT_EQ(copy->fRelationshipType, 13);
        EXPECT_EQ(copy->EntryName(), "Kind");
        // The one line ID added above must come back, neither lost nor doubled.
        EXPECT_EQ(IDlstCount(copy->fLinelst), 1);
    }
    std::string text = CapturedReport([&] { node->Document(); });
    EXPECT_NE(text.find("...StructureType  OMTBinaryLinkAttribute"), std::string::npos) << text;
    // A kind outside the known words still gets its report line; the word is left blank and the
    // line ends directly.
    node->fRelationshipType = 40;
    text = CapturedReport([&] { node->Document(); });
    EXPECT_NE(text.find("...StructureType  \r"), std::string::npos) << "no word for an unknown kind";
}

} // namespace
