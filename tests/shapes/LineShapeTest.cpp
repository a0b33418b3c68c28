/*
 * Exercises line shapes end to end: heads and point editing, label placement, smoothing, moving,
 * binary and XML storage, reports and drawing. Most tests build their shape with the fixture's
 * helper, change public fields directly and then call the one method under test. Tests that write
 * reports or draw first set up a document or canvas through a scope object, which has to stay
 * alive during those calls. The last part builds connectors of several kinds and checks that one
 * Move shifts points and label rectangles by the same amount.
 */
#include "CommonShapeSupport.h"

#include "runtime/RecordingCanvas.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/classes/TConnection.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTaskConnect.h"
#include "shapes/states/TTransition.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TLink.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

class LineShapes : public CommonShapeTest {
protected:
    // CalcExtent runs once the points are in place, so tests that read fExtentRect start from the
    // line they asked for.
    std::unique_ptr<TLineSegment> line(std::vector<SPoint> points)
    {
        auto l = make<TLineSegment>(kLineSegmentType);
        l->SetPoints(points);
        l->CalcExtent();
        return l;
    }
};

TEST_F(LineShapes, SetNodeHeadsBySideOnALineDrawnRightToLeft)
{
    // SetNodeHeads takes the left head and then the right head, whatever the order of the points.
    // Here point 1 is at x 200 and point 2 at x 100, so the second argument must land in
    // fNode1Head.
    auto l = line({{200, 100}, {100, 100}});
    l->SetNodeHeads(kHeadNone, kHeadSingleArrow);
    EXPECT_EQ(l->fNode1Head, kHeadSingleArrow) << "the first point lies right: it gets the right head";
    EXPECT_EQ(l->fNode2Head, kHeadNone);
    std::int16_t left = 0, right = 0;
    l->GetNodeHeads(left, right);
    EXPECT_EQ(left, kHeadNone);
    EXPECT_EQ(right, kHeadSingleArrow);
    // The side is 12 pixels at 0.35 rad: 12 cos 0.35 is 11.27 and 12 sin 0.35 is 4.11. Truncated
    // to 11 and 4 and taken from (200, 100), that gives (189, 96).
    EXPECT_EQ(l->fNode1TipLeft, (SPoint{189, 96})) << "the marks are computed at once";

    auto forward = line({{100, 100}, {200, 100}});
    forward->SetNodeHeads(kHeadNone, kHeadSingleArrow);
    EXPECT_EQ(forward->fNode2Head, kHeadSingleArrow);
    // No CalcArrows call follows, so the tip checked below shows that switching the heads also
    // brings the marks up to date.
    forward->SwitchNodeHeads();
    EXPECT_EQ(forward->fNode1Head, kHeadSingleArrow);
    EXPECT_EQ(forward->fNode1TipLeft, (SPoint{111, 104}));
}

TEST_F(LineShapes, InsertPointOnAFullLineAndCentrePoints)
{
    // The zigzag puts (10, 20) exactly halfway along the first segment, so the refusal below comes
    // from the twelve points already there and not from missing the line.
    std::vector<SPoint> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({std::int16_t(i * 20), std::int16_t(i % 2 * 40)});
    auto full = line(twelve);
    EXPECT_FALSE(full->InsertPoint({10, 20}));
    EXPECT_EQ(full->Points(), twelve) << "nothing changes";

    auto two = line({{0, 0}, {100, 0}});
    EXPECT_TRUE(two->InsertPoint({50, 0}));
    EXPECT_EQ(two->Points(), (std::vector<SPoint>{{0, 0}, {50, 0}, {100, 0}}));
    EXPECT_FALSE(two->InsertPoint({50, 80})) << "not on the line";

    struct Case {
        std::vector<SPoint> points;
        SPoint centre;
    };
    // Two points give the midpoint with halves cut off: 50.5, 25.5 becomes (50, 25). Longer lines
    // give the point at index n / 2 counted from zero: 1 for three points, 2 for four and for
    // five.
    const Case cases[] = {
        {{{0, 0}, {101, 51}}, {50, 25}},
        {{{0, 0}, {10, 10}, {20, 0}}, {10, 10}},
        {{{0, 0}, {10, 10}, {20, 0}, {30, 10}}, {20, 0}},          // four points: the third
        {{{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}, {20, 0}}, // five points: the third too
    };
    for (const Case &c : cases)
        EXPECT_EQ(line(c.points)->CenterPointOfLine(), c.centre) << c.points.size();

    // AddPtToLine goes on past the twelve points at which InsertPoint refuses. Two points and 200
    // additions would make 202, but the count stops at kMaxLinePoints and the surplus is ignored.
    auto many = line({{0, 0}, {10, 0}});
    for (int i = 0; i < 200; ++i)
        many->AddPtToLine(2, {5, 0});
    EXPECT_EQ(many->CountPoints(), kMaxLinePoints) << "a line stores at most 120 points";
    // An index beyond the last point leaves the line alone.
    many->RemovePoint(500);
    EXPECT_EQ(many->CountPoints(), kMaxLinePoints);
    many->RemovePoint(1);
    EXPECT_EQ(many->CountPoints(), kMaxLinePoints - 1);
}

TEST_F(LineShapes, LabelAboveAHorizontalLine)
{
    ClingDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto l = line({{100, 200}, {300, 200}});
    // CenterRectOnLine places a label only while this flag is set, and clears it. The line's
    // middle is (200, 200), so a 40 by 20 label centred on (200, 190) becomes 180, 180, 220, 200.
    l->fFirstTime = true;
    SRect label{0, 0, 40, 20};
    l->fCenterRectOnLineOffset = 0;
    l->CenterRectOnLine(label);
    EXPECT_EQ(label, (SRect{180, 180, 220, 200})) << "centred 10 above the line's middle";
    EXPECT_FALSE(l->fFirstTime);

    SRect second{0, 0, 40, 20};
    // Only the flag is set again; fCenterRectOnLineOffset is not put back to 0 as it was before
    // the first label, so this call starts from the state the first one left.
    l->fFirstTime = true;
    l->CenterRectOnLine(second);
    EXPECT_EQ(second.Top, 200) << "the next label goes below the first";

    SRect settled{5, 5, 45, 25};
    l->CenterRectOnLine(settled);
    EXPECT_EQ(settled, (SRect{5, 5, 45, 25})) << "names do not cling: a settled line keeps its label";
}

TEST_F(LineShapes, StraightSmoothLineUsesItsOwnPoints)
{
    // Two points leave nothing to curve, so the generated list stays empty even with smoothing on.
    // Hit tests and positions must then fall back on the line's own points: 50 of 200 pixels is
    // 0.25.
    auto l = line({{0, 0}, {200, 0}});
    l->fSmoothing = true;
    EXPECT_TRUE(l->PtOnLine({100, 1}));
    EXPECT_FALSE(l->PtOnLine({100, 30}));
    EXPECT_DOUBLE_EQ(l->GetRelativeLinePos({50, 0}), 0.25);
    EXPECT_TRUE(l->GeneratedPoints().empty());

    // The number of generated points depends on the distance between the ends. Here it is 200,
    // below the limit of 250, which gives 20 points; the next line spans 300 and gets 120.
    auto bent = line({{0, 0}, {100, 100}, {200, 0}});
    bent->fSmoothing = true;
    bent->EnsureSmoothPoints();
    EXPECT_EQ(bent->GeneratedPoints().size(), 20u);
    auto far = line({{0, 0}, {150, 100}, {300, 0}});
    far->fSmoothing = true;
    far->EnsureSmoothPoints();
    EXPECT_EQ(far->GeneratedPoints().size(), 120u) << "ends 250 pixels or more apart";
}

TEST_F(LineShapes, FiguresKeepTheirPointsWhenMoved)
{
    // A nonzero fPolygonType makes the shape a figure, whose place is held by its extent. Move
    // shifts that extent and must leave the points as they were, unlike the plain line further
    // down.
    auto figure = line({{10, 10}, {90, 90}});
    figure->fPolygonType = 1;
    const SRect extent = figure->fExtentRect;
    figure->Move({10, 10});
    EXPECT_EQ(figure->Points(), (std::vector<SPoint>{{10, 10}, {90, 90}}));
    EXPECT_EQ(figure->fExtentRect.Left, extent.Left + 10);

    auto plain = line({{10, 10}, {90, 90}});
    plain->CalcArrows(false);
    plain->fNode2Head = kHeadSingleArrow;
    // The head was written straight to its field, so the marks have to be computed here before the
    // tip is read. SetNodeHeads would have done this itself.
    plain->CalcArrows(false);
    const SPoint tip = plain->fNode2TipLeft;
    plain->Move({10, 10});
    EXPECT_EQ(plain->Points(), (std::vector<SPoint>{{20, 20}, {100, 100}}));
    EXPECT_EQ(plain->fNode2TipLeft, (SPoint{std::int16_t(tip.X + 10), std::int16_t(tip.Y + 10)}));
}

TEST_F(LineShapes, BinaryRecordsOfEachPolygonTypeRule)
{
    struct Case {
        std::int16_t code;
        std::int16_t stored;
        std::int16_t read;
    };
    // The segment code keeps types up to 100, so 5, 99 and 100 come back while 200 reads as 0. The
    // flow and connection codes read 0 even for values within that range.
    const Case cases[] = {{kLineSegmentType, 5, 5},   {kLineSegmentType, 99, 99}, {kLineSegmentType, 100, 100},
                          {kLineSegmentType, 200, 0}, {kFlowType, 5, 0},          {kConnectionType, 99, 0}};
    for (const Case &c : cases) {
        auto l = line({{10, 20}, {30, 40}, {50, 20}});
        // The object stays a TLineSegment; only its code changes, which is enough to select the
        // rule for the polygon type. The copy gets the same code before it is read, for the same
        // reason.
        l->Typ = c.code;
        l->fPolygonType = c.stored;
        l->fStyle = 12331;
        l->fNode1Head = 6;
        l->fNode2Head = 24;
        l->fNode1ID = 3;
        l->fSmoothing = true;
        l->SetEntryName("entry");
        l->SetDisplayName("shown");
        // The smoothed points must exist before writing, as the generated list is compared after
        // reading.
        l->EnsureSmoothPoints();
        QByteArray bytes;
        std::unique_ptr<TLine> back;
        {
            ShapeMemoryStream out;
            // Code 8 writes its points twice; the line record itself is common to every code.
            static_cast<TLine &>(*l).TLine::WriteToFile(out.stream);
            ShapeMemoryStream in(out.data);
            // ReadFromFile starts after the leading 16-bit value, so the caller takes that off
            // first. Without this each field would be read from the wrong offset.
            in.stream.readInt16();
            auto copy = make<TLineSegment>(kLineSegmentType);
            copy->Typ = c.code;
            copy->TLine::ReadFromFile(in.stream);
            EXPECT_EQ(in.stream.bytesLeft(), 0);
            // Ownership passes to the outer pointer because the copy has to outlive this block and
            // its streams.
            back.reset(copy.release());
        }
        EXPECT_EQ(back->fPolygonType, c.read) << c.code << " " << c.stored;
        EXPECT_EQ(back->fStyle, 12331);
        EXPECT_EQ(back->fNode1Head, 6);
        EXPECT_EQ(back->fNode2Head, 24);
        EXPECT_EQ(back->fNode1ID, 3);
        EXPECT_TRUE(back->fSmoothing);
        EXPECT_EQ(back->Points(), l->Points());
        EXPECT_EQ(back->GeneratedPoints(), l->GeneratedPoints());
        EXPECT_EQ(back->EntryName(), "entry");
        EXPECT_EQ(back->DisplayName(), "shown");
        EXPECT_EQ(back->fNode1TipLeft, l->fNode1TipLeft);
        EXPECT_EQ(back->fMultiplicityNode1Rect, l->fMultiplicityNode1Rect);
    }

    // A free figure holds its points a second time, and that copy is the one read.
    auto figure = line({{1, 2}, {3, 4}});
    QByteArray bytes;
    auto back = binaryRoundTrip(*figure, &bytes);
    EXPECT_EQ(back->Points(), figure->Points());
    // The terms add up to 150 bytes. The points of this two-point figure account for the two terms
    // of 12, so adding a point would change both.
    EXPECT_EQ(bytes.size(), 34 + 16 + 70 + (2 + 10) + 2 + 2 + 2 + (2 + 10))
        << "record, links, line, four blocks, points again";
}

TEST_F(LineShapes, ShortRecordFailsTheRead)
{
    auto l = line({{1, 2}, {3, 4}});
    ShapeMemoryStream out;
    l->WriteToFile(out.stream);
    // The cut leaves 90 bytes: the first two parts whole and 40 of the 70 bytes of the line part.
    // Running out in the middle of the fields must raise an exception, not return a half-filled
    // line.
    ShapeMemoryStream in(out.data.left(34 + 16 + 40));
    in.stream.readInt16();
    auto copy = make<TLineSegment>(kLineSegmentType);
    EXPECT_THROW(copy->ReadFromFile(in.stream), MyException);
}

TEST_F(LineShapes, XmlKeepsTheLineAndRangeChecksThePolygonType)
{
    auto l = line({{10, 20}, {30, 40}});
    l->fPolygonType = 99;
    l->fStyle = 3000;
    l->fNode1Head = 27;
    l->fDataControl = true;
    // The > sign and the bar check that the name passes through XML unchanged.
    l->SetDisplayName("x > 0|else");
    l->CalcArrows(false);
    std::string text;
    // LastError is shared state, so it is cleared first; otherwise a value left by earlier work
    // could fail the check for 2743 below.
    LastError = 0;
    auto back = xmlRoundTrip(*l, &text);
    EXPECT_EQ(back->Points(), l->Points());
    EXPECT_EQ(back->fPolygonType, 99);
    EXPECT_EQ(back->fStyle, 3000);
    EXPECT_EQ(back->fNode1Head, 27);
    EXPECT_TRUE(back->fDataControl);
    EXPECT_EQ(back->DisplayName(), "x > 0|else");
    EXPECT_EQ(back->fNode1TipLeftDbl, l->fNode1TipLeftDbl);
    EXPECT_NE(LastError, 2743) << "every child is known";
    EXPECT_EQ(text.find("LineDrawing"), std::string::npos);
    EXPECT_EQ(text.find("GeneratedPointList"), std::string::npos) << "no smoothed points: no element";

    TXMLNode element;
    element.SetAttribute("Name", "PolygonType");
    element.SetValue("5000");
    // The shape still holds 99 from the round trip, so a result of 0 shows that a value out of
    // range replaces the old type and is not merely skipped.
    back->ReadFromXML("PolygonType", &element);
    EXPECT_EQ(back->fPolygonType, 0) << "a type outside 0 to 100 reads as 0";
}

TEST_F(LineShapes, ReportLinesAndPointListsOfAnyLength)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    std::vector<SPoint> points;
    // Each point prints as 13 characters, such as "10000,20000  ", so all 120 would need 1560.
    // With the 14-character heading, at most 18 whole points fit in a line of 254.
    for (int i = 0; i < 120; ++i)
        points.push_back({std::int16_t(10000 + i), std::int16_t(20000 + i)});
    auto l = line(points);
    l->fStyle = kStyleDash;
    const std::string report = CapturedReport([&] { l->Document(); });
    std::size_t start = 0;
    bool sawPoints = false;
    // Report lines end in a carriage return. A last piece without one is taken up to the end of
    // the text, and the 1 added to each length below counts the terminator.
    while (start < report.size()) {
        std::size_t end = report.find('\r', start);
        if (end == std::string::npos)
            end = report.size();
        const std::string lineText = report.substr(start, end - start);
        EXPECT_LE(lineText.size() + 1, 255u) << lineText;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        if (lineText.rfind("...PointList  ", 0) == 0) {
            sawPoints = true;
            EXPECT_EQ(lineText.substr(lineText.size() - 2), "  ") << "only whole points";
            EXPECT_NE(lineText.find("10000,20000  10001,20001  "), std::string::npos);
        }
        start = end + 1;
    }
    EXPECT_TRUE(sawPoints);
    EXPECT_NE(report.find("...LineStyle  Dash\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("LineTermination"), std::string::npos) << "figures have no end marks";
    EXPECT_EQ(report.find("...PolygonType"), std::string::npos) << "verbose off, type 0: none";

    doc.verbose = true;
    // The points span 0 to 100 both ways, so the reported position is the middle of the extent,
    // 50,50, which is none of the points.
    auto bent = line({{0, 0}, {100, 100}, {10, 20}});
    bent->Typ = kConnectionType; // a line of a kind: its ends and smoothing are reported
    const SPoint position = bent->fPos;
    const std::string verbose = CapturedReport([&] { bent->Document(); });
    EXPECT_NE(verbose.find("...hvPosition  50,50\r"), std::string::npos) << verbose;
    EXPECT_EQ(bent->fPos, position) << "writing the report leaves the line as it was";
    EXPECT_NE(verbose.find("...Smoothing  Unsmooth\r"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("...LineAttachments  \"\"  \"\"\r"), std::string::npos) << verbose;
}

TEST_F(LineShapes, DrawsBodyAndMarks)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto l = line({{10, 50}, {200, 50}});
    l->fNode2Head = kHeadSingleArrow;
    // The low byte of a colour is red, the reverse of QRgb, so 0x0000FF must show as qRgb(255, 0,
    // 0).
    l->fColor = 0x0000FF;
    l->Draw();
    canvas.end();
    EXPECT_EQ(canvas.named("polygon").size(), 1u) << "the arrow head";
    EXPECT_EQ(canvas.image.pixel(100, 50), qRgb(255, 0, 0));
    // Draw must not leave the line's colour in the shared pen; it is back at 0 afterwards.
    EXPECT_EQ(canvas.Pen.Color, 0u);
}

TEST_F(LineShapes, FigureShadowsBordersAndStyleAccessors)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto figure = line({{50, 50}, {150, 110}});
    figure->fExtentRect = {50, 50, 150, 110};
    figure->fPolygonType = 1;
    // The style is read by decimal digit: the hundreds digit 4 chooses the shadow and the tens
    // digit 3 the border width.
    figure->fStyle = 430; // shadow down-right, a 3-pixel border
    figure->Draw();
    canvas.end();
    const auto rects = canvas.named("rectangle");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].args, (std::vector<int>{54, 54, 154, 114})) << "the shadow first, 4 down and right";
    EXPECT_EQ(rects[1].args, (std::vector<int>{50, 50, 150, 110}));
    // The point (152, 112) lies outside the figure, which ends at 150, 110, but inside the shadow,
    // which ends at 154, 114, so only the shadow can have coloured it.
    EXPECT_EQ(canvas.image.pixel(152, 112), qRgb(225, 225, 225)) << "in light grey";
    EXPECT_EQ(canvas.image.pixel(51, 80), qRgb(0, 0, 0)) << "a border 3 pixels wide";
    EXPECT_EQ(canvas.image.pixel(100, 80), qRgb(255, 255, 255)) << "filled white without a fill colour";

    RecordingCanvas plain;
    DrawingStateScope drawing2(&plain);
    auto lineShape = line({{50, 50}, {150, 110}});
    lineShape->fStyle = 400;
    lineShape->Draw();
    EXPECT_TRUE(plain.named("rectangle").empty()) << "no shadow for a plain line";

    auto frame = line({{0, 0}, {10, 10}});
    // In 12331 the leading 1 means transparent, the 2 is the frame operator and 331 is the rest of
    // the style. Each setter must keep the digits it does not own, so clearing transparency leaves
    // 2331.
    frame->fStyle = 12331;
    EXPECT_TRUE(frame->GetTransparent());
    EXPECT_EQ(frame->GetInteractionFrameOperator(), 2);
    EXPECT_EQ(frame->SetTransparent(false), 1);
    EXPECT_EQ(frame->fStyle, 2331);
    frame->fStyle = 0;
    frame->SetInteractionFrameOperator(3);
    EXPECT_EQ(frame->fStyle, 3000);
    EXPECT_EQ(frame->GetInteractionFrameOperator(), 3) << "loop stays loop";
    // Setting the operator replaces the thousands digit 3 with 1 and keeps 999, but also removes
    // the digit above it, so 13999 becomes 1999.
    frame->fStyle = 13999;
    frame->SetInteractionFrameOperator(1);
    EXPECT_EQ(frame->fStyle, 1999) << "the no-fill digit is dropped";
}

TEST_F(LineShapes, TerminationNameBeyondTheFreeEnd)
{
    struct Case {
        std::int16_t node1, node2;
        SRect placed;
    };
    // The static_cast on the clone below is valid only if the clone really is a
    // TLineWithTermination, so the connection type is made to build that class. The returned
    // object is held so that the replacement lasts through the loop.
    const auto termination = ReplaceFor(RegisterShapeClass, kConnectionType,
                                        [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
                                            auto line = std::make_unique<TLineWithTermination>();
                                            line->ILine(extent);
                                            return line;
                                        });
    // An end is free when its node ID is 0. The label is centred 30 pixels beyond it along the
    // line: from (100, 100) that is (70, 100), so a 40 by 20 label gets 50, 90, 90, 110.
    const Case cases[] = {{0, 5, {50, 90, 90, 110}},   // first end free
                          {3, 0, {210, 90, 250, 110}}, // last end free
                          {3, 5, {0, 0, 40, 20}}};     // both attached: it stays
    for (const Case &c : cases) {
        TLineWithTermination line;
        line.ILine({});
        line.Typ = kConnectionType;
        line.SetPoints({{100, 100}, {150, 130}, {200, 100}});
        // This replaces the three points set before. If the bend at (150, 130) remained, the last
        // segment would slope and the label would not be centred at y 100.
        line.SetPoints({{100, 100}, {200, 100}});
        line.fNode1ID = c.node1;
        line.fNode2ID = c.node2;
        line.fTerminationNameRect = {0, 0, 40, 20};
        line.SetTerminationName("Customer");
        line.PosTermination();
        EXPECT_EQ(line.fTerminationNameRect, c.placed) << c.node1 << "," << c.node2;

        auto clone = line.CloneShape();
        auto &copy = static_cast<TLineWithTermination &>(*clone);
        // Renaming the copy must not reach the original, so a clone needs a name of its own.
        copy.SetTerminationName("Other");
        EXPECT_EQ(line.TerminationName(), "Customer");
    }
    TLineWithTermination empty;
    empty.ILine({});
    empty.fTerminationNameRect = {1, 2, 3, 4};
    empty.PosTermination();
    EXPECT_EQ(empty.fTerminationNameRect, (SRect{1, 2, 3, 4})) << "no points: nothing moves";

    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    TLineWithTermination named;
    named.ILine({});
    named.Typ = kConnectionType;
    named.SetPoints({{0, 0}, {10, 0}});
    named.SetTerminationName("T");
    // Four different values make the order visible: the report gives top, left, bottom, right,
    // hence 2,1,4,3.
    named.fTerminationNameRect = {1, 2, 3, 4};
    const std::string report = CapturedReport([&] { named.Document(); });
    EXPECT_NE(report.find("...TerminationName  \"T\"\r...TerminationRectangle  2,1,4,3\r"), std::string::npos)
        << report;
    // No head is set in this test, so the single arrow at the second end is what ILine leaves by
    // default.
    EXPECT_NE(report.find("...LineTermination  NoHead  SingleArrowHead\r"), std::string::npos) << report;
}

} // namespace

namespace connectormove_test {

// Adding two 16-bit values yields an int, and brace initialisation refuses to narrow it, hence the
// casts.
SRect shifted(const SRect &r, SPoint d)
{
    return {std::int16_t(r.Left + d.X), std::int16_t(r.Top + d.Y), std::int16_t(r.Right + d.X),
            std::int16_t(r.Bottom + d.Y)};
}

// A line of one kind with its labels placed apart, and the label rectangles that kind keeps.
struct Connector {
    const char *kind;
    std::function<std::unique_ptr<TLine>()> make;
    // The pointers lead into the line's own fields and are valid only while that line lives. The
    // order must be the same at each call, since labels are matched by index before and after the
    // move.
    std::function<std::vector<SRect *>(TLine &)> labels;
};

// T is deduced from the member pointer, so the initialiser must be declared in the connector class
// itself; naming an inherited one would deduce, and build, the base class.
template <typename T>
std::unique_ptr<TLine> made(void (T::*init)(const SRect &))
{
    auto line = std::make_unique<T>();
    (line.get()->*init)(SRect{0, 0, 100, 100});
    return line;
}

// A cast to a reference throws std::bad_cast when the line is of another class, so a wrong entry
// in the table stops the test.
std::vector<SRect *> terminationLabels(TLine &line)
{
    auto &t = dynamic_cast<TLineWithTermination &>(line);
    return {&t.fDisplayNameRect, &t.fTerminationNameRect};
}

} // namespace connectormove_test

using namespace connectormove_test;

// Every connector keeps its labels in its own fields; moving the line moves each of them once,
// with the points, and a line without labels moves its points alone.
TEST(ConnectorMove, EachKindMovesItsLabelsOnceWithItsPoints)
{
    const Connector kinds[] = {
        {"class connection", [] { return made(&TConnection::IConnection); },
         [](TLine &l) {
             auto v = terminationLabels(l);
             auto &c = dynamic_cast<TConnection &>(l);
             v.insert(v.end(), {&c.fCardinality2Rect, &c.fRole1NameRect, &c.fRole2QualifierRect, &c.fStereoTypeRect});
             return v;
         }},
        {"transition", [] { return made(&TTransition::ITransition); },
         [](TLine &l) {
             auto v = terminationLabels(l);
             auto &t = dynamic_cast<TTransition &>(l);
             v.insert(v.end(), {&t.fActionNameRect, &t.fTransitionRect});
             return v;
         }},
        {"object message", [] { return made(&TObjConnect::IObjConnect); }, terminationLabels},
        {"task connection", [] { return made(&TTaskConnect::ITaskConnect); },
         [](TLine &l) {
             auto v = terminationLabels(l);
             v.push_back(&dynamic_cast<TTaskConnect &>(l).fTimeRect);
             return v;
         }},
        {"flow", [] { return made(&TFlow::IFlow); },
         [](TLine &l) { return std::vector<SRect *>{&dynamic_cast<TFlow &>(l).fTextRect}; }},
        {"structure chart link", [] { return made(&TLink::ILink); }, [](TLine &) { return std::vector<SRect *>{}; }},
    };
    // The two distances differ, so swapping them would show.
    const SPoint delta{10, 5};
    for (const Connector &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        std::unique_ptr<TLine> line = kind.make();
        line->SetPoints({{10, 10}, {90, 90}});
        std::vector<SRect> before;
        // Labels are 40 wide and start 50 apart, at 20, 70, 120 and so on, so no two share a
        // rectangle and a mix-up between fields is noticed.
        std::int16_t at = 20;
        for (SRect *r : kind.labels(*line)) {
            *r = SRect{at, 30, std::int16_t(at + 40), 50};
            // Stored by value, because the rectangle behind the pointer changes in the move.
            before.push_back(*r);
            at = std::int16_t(at + 50);
        }
        // The first label goes from 20, 30, 60, 50 to 30, 35, 70, 55. If both a base class and the
        // connector moved it, it would end at 40, 40, 80, 60 and fail.
        line->Move(delta);
        EXPECT_EQ(line->Points(), (std::vector<SPoint>{{20, 15}, {100, 95}}));
        const std::vector<SRect *> after = kind.labels(*line);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(*after[i], shifted(before[i], delta)) << "label " << i;
    }
}
