#include "shapes/lines/TLine.h"

#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/LineDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/ShapeDrawing.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SystemColor kRed = 0x0000FF;
constexpr SystemColor kOlive = 0x008080;
constexpr std::int16_t kCausalLoopMethod = 29;
constexpr std::size_t kLineMaxReportLine = 255;

std::int16_t lineC16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

PointList pointsOf(const TypedBlock &block)
{
    PointList out;
    const std::int16_t n = pointListCount(block);
    out.reserve(std::size_t(std::max<std::int16_t>(n, 0)));
    for (std::int16_t i = 1; i <= n; ++i)
        out.push_back(pointListItem(block, i));
    return out;
}

TypedBlock blockOf(const PointList &points)
{
    TypedBlock block;
    for (SPoint p : points)
        AddToPointlst(block, p);
    return block;
}

void moveRectBy(SRect &r, SPoint delta)
{
    MoveRect(r, delta.X, delta.Y);
}

} // namespace

MessageNumber HeadKindKeyword(std::int16_t head)
{
    if (head >= 1 && head <= 27)
        return MessageNumber(pwNoHead + head - 1);
    return pwNoHead;
}

MessageNumber LineStyleKeyword(std::int16_t style)
{
    switch (style) {
    case kStylePlain:
        return pwPlain;
    case kStyleDash:
        return pwDash;
    case kStyleParallel:
        return pwParallel;
    case kStyleWide:
        return pwWide;
    case kStyleWideGray:
        return pwWideGray;
    default:
        return 0;
    }
}

void TLine::ILine(const SRect &itsExtent)
{
    IShape(itsExtent);
    fNode1Head = kHeadNone;
    fNode2Head = kHeadSingleArrow;
    fPointlst.reset();
    fGeneratedLst.reset();
    fLineDrawing = false;
    fSmoothing = false;
    fNode1ID = fNode2ID = 0;
    fDataControl = false;
    fNode1TipLeft = fNode1TipRight = fNode2TipLeft = fNode2TipRight = {};
    fPolygonType = 0;
    fStyle = kStylePlain;
    fHighlight = false;
}

std::unique_ptr<TDgmShape> TLine::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    auto &l = static_cast<TLine &>(*clone);
    l.fNode1Head = fNode1Head;
    l.fNode2Head = fNode2Head;
    l.fNode1ID = fNode1ID;
    l.fNode2ID = fNode2ID;
    l.fNode1TipLeft = fNode1TipLeft;
    l.fNode1TipRight = fNode1TipRight;
    l.fNode2TipLeft = fNode2TipLeft;
    l.fNode2TipRight = fNode2TipRight;
    l.fNode1DblTip = fNode1DblTip;
    l.fNode1TipLeftDbl = fNode1TipLeftDbl;
    l.fNode1TipRightDbl = fNode1TipRightDbl;
    l.fNode2DblTip = fNode2DblTip;
    l.fNode2TipLeftDbl = fNode2TipLeftDbl;
    l.fNode2TipRightDbl = fNode2TipRightDbl;
    l.fMultiplicityNode1Rect = fMultiplicityNode1Rect;
    l.fMultiplicityNode2Rect = fMultiplicityNode2Rect;
    l.fLineDrawing = fLineDrawing;
    l.fSmoothing = fSmoothing;
    l.fDataControl = fDataControl;
    l.fPolygonType = fPolygonType;
    l.fStyle = fStyle;
    l.fPointlst = CopyTypedBlock(fPointlst, kPointlst);
    l.fGeneratedLst = CopyTypedBlock(fGeneratedLst, kPointlst);
    return clone;
}

// Points --------------------------------------------------------------------------------------------

std::vector<SPoint> TLine::Points() const
{
    return pointsOf(fPointlst);
}

void TLine::SetPoints(const std::vector<SPoint> &points)
{
    PointList kept(points.begin(), points.begin() + std::min<std::size_t>(points.size(), kMaxLinePoints));
    fPointlst = blockOf(kept);
}

std::vector<SPoint> TLine::GeneratedPoints() const
{
    return pointsOf(fGeneratedLst);
}

std::int16_t TLine::CountPoints() const
{
    return pointListCount(fPointlst);
}

std::int16_t TLine::GetPointX(std::int16_t n) const
{
    return pointListItem(fPointlst, n).X;
}

std::int16_t TLine::GetPointY(std::int16_t n) const
{
    return pointListItem(fPointlst, n).Y;
}

void TLine::PutPointX(std::int16_t n, std::int16_t x)
{
    if (n < 1 || n > CountPoints())
        return;
    SPoint p = pointListItem(fPointlst, n);
    p.X = x;
    SetPointlstItem(fPointlst, p, n);
}

void TLine::PutPointY(std::int16_t n, std::int16_t y)
{
    if (n < 1 || n > CountPoints())
        return;
    SPoint p = pointListItem(fPointlst, n);
    p.Y = y;
    SetPointlstItem(fPointlst, p, n);
}

SPoint TLine::PrntNodePos() const
{
    return CountPoints() > 0 ? pointListItem(fPointlst, 1) : SPoint{};
}

SPoint TLine::ChldNodePos() const
{
    const std::int16_t n = CountPoints();
    return n > 0 ? pointListItem(fPointlst, n) : SPoint{};
}

void TLine::SetPrntNodePos(SPoint p)
{
    if (CountPoints() > 0)
        SetPointlstItem(fPointlst, p, 1);
}

void TLine::SetChldNodePos(SPoint p)
{
    const std::int16_t n = CountPoints();
    if (n > 0)
        SetPointlstItem(fPointlst, p, n);
}

bool TLine::IsStraight() const
{
    return CountPoints() == 2;
}

bool TLine::IsWide() const
{
    return fStyle == kStyleParallel || fStyle == kStyleWide || fStyle == kStyleWideGray;
}

std::vector<SPoint> TLine::ChosenPoints() const
{
    if (fSmoothing && !IsStraight())
        return GeneratedPoints();
    return Points();
}

void TLine::EnsureSmoothPoints()
{
    if (!fGeneratedLst.isNull())
        return;
    const PointList points = Points();
    if (points.empty())
        return;
    const bool many = !fDataControl && (PointDistance(points.front(), points.back()) >= 250 || points.size() > 4);
    PointList smooth(many ? 120 : 20);
    BezierPoints(points, smooth);
    fGeneratedLst = blockOf(smooth);
    CalcArrows(true);
}

// Geometry ------------------------------------------------------------------------------------------

void TLine::CalcExtent()
{
    const PointList points = Points();
    if (points.empty())
        return;
    PointlstBounds(points, fExtentRect);
    fPos = {lineC16((long(points.front().X) + points.back().X) / 2),
            lineC16((long(points.front().Y) + points.back().Y) / 2)};
}

void TLine::CalcArrows(bool Smoothing)
{
    if (CountPoints() == 0)
        return;
    const bool bent = !IsStraight();
    if (Smoothing && bent && fGeneratedLst.isNull())
        return;
    const PointList p = Smoothing && bent ? GeneratedPoints() : Points();
    if (p.empty())
        return;
    const SPoint first = p.front(), second = p.size() > 1 ? p[1] : p.front();
    const SPoint last = p.back(), beforeLast = p.size() > 1 ? p[p.size() - 2] : p.back();
    const bool wide = IsWide();

    LineEndMarks m1{fNode1TipLeft,    fNode1TipRight,    fNode1DblTip,
                    fNode1TipLeftDbl, fNode1TipRightDbl, fMultiplicityNode1Rect};
    ComputeEndMarks(fNode1Head, first, second, wide, m1);
    fNode1TipLeft = m1.TipLeft;
    fNode1TipRight = m1.TipRight;
    fNode1DblTip = m1.DblTip;
    fNode1TipLeftDbl = m1.TipLeftDbl;
    fNode1TipRightDbl = m1.TipRightDbl;
    fMultiplicityNode1Rect = m1.MultiplicityRect;

    LineEndMarks m2{fNode2TipLeft,    fNode2TipRight,    fNode2DblTip,
                    fNode2TipLeftDbl, fNode2TipRightDbl, fMultiplicityNode2Rect};
    ComputeEndMarks(fNode2Head, last, beforeLast, wide, m2);
    fNode2TipLeft = m2.TipLeft;
    fNode2TipRight = m2.TipRight;
    fNode2DblTip = m2.DblTip;
    fNode2TipLeftDbl = m2.TipLeftDbl;
    fNode2TipRightDbl = m2.TipRightDbl;
    fMultiplicityNode2Rect = m2.MultiplicityRect;
}

void TLine::Move(SPoint delta)
{
    TDgmShape::Move(delta);
    // Figures keep their points and move by their extent.
    if (fPolygonType == 0) {
        for (TypedBlock *block : {&fPointlst, &fGeneratedLst}) {
            PointList points = pointsOf(*block);
            if (points.empty())
                continue;
            for (SPoint &p : points)
                AddPoints(delta, p);
            *block = blockOf(points);
        }
        for (SPoint *p : {&fNode1TipLeft, &fNode1TipRight, &fNode2TipLeft, &fNode2TipRight, &fNode1DblTip,
                          &fNode1TipLeftDbl, &fNode1TipRightDbl, &fNode2DblTip, &fNode2TipLeftDbl, &fNode2TipRightDbl})
            AddPoints(delta, *p);
        moveRectBy(fMultiplicityNode1Rect, delta);
        moveRectBy(fMultiplicityNode2Rect, delta);
    }
    // A named line's labels go with it, whatever its kind keeps them in.
    MoveNames(delta);
}

bool TLine::PtOnLine(SPoint testPoint)
{
    const PointList points = ChosenPoints();
    if (points.empty())
        return false;
    SRect widened = fExtentRect;
    ShrinkRect(widened, -3, -3);
    if (!PointInRect(widened, testPoint))
        return false;
    return NearSegmentIndex(points, testPoint) >= 0;
}

double TLine::GetRelativeLinePos(SPoint testPoint)
{
    return RelativeLinePosition(ChosenPoints(), testPoint);
}

SPoint TLine::CenterPointOfLine()
{
    const PointList points = Points();
    const std::size_t n = points.size();
    if (n == 0)
        return fPos; // callers do not ask; the line's position is the nearest answer
    if (n <= 2)
        return {lineC16(points.front().X + (long(points.back().X) - points.front().X) / 2),
                lineC16(points.front().Y + (long(points.back().Y) - points.front().Y) / 2)};
    if (fSmoothing) {
        EnsureSmoothPoints();
        const PointList smooth = GeneratedPoints();
        if (!smooth.empty())
            return smooth[smooth.size() / 2];
    }
    return points[n / 2];
}

void TLine::CenterRectOnLine(SRect &r)
{
    const PointList points = Points();
    if (points.empty())
        return;
    ShapeDocumentApi *doc = CurrentShapeDocument();
    const bool namesCling = doc && doc->NamesCling();
    const bool above = doc && doc->ClingAboveHorizontal();
    if (!namesCling && !fFirstTime && !RectHasNegative(r))
        return;
    const std::size_t n = points.size();
    SPoint anchor;
    SPoint labelPlace;
    const bool placed = above && LineLabelPosition(points, labelPlace, r, fNode1ID, fNode2ID);
    if (n > 2) {
        if (fSmoothing) {
            EnsureSmoothPoints();
            const PointList smooth = GeneratedPoints();
            anchor = smooth.empty() ? points[n / 2] : smooth[smooth.size() / 2];
        } else {
            anchor = placed ? labelPlace : points[n / 2];
        }
    } else {
        anchor = placed ? labelPlace
                        : SPoint{lineC16(points.front().X + (long(points.back().X) - points.front().X) / 2),
                                 lineC16(points.front().Y + (long(points.back().Y) - points.front().Y) / 2)};
    }
    long dx = anchor.X - (long(r.Left) + (long(r.Right) - r.Left) / 2);
    long dy = anchor.Y - (long(r.Top) + (long(r.Bottom) - r.Top) / 2);
    if (!above && points.front().Y == points.back().Y)
        dy -= 10;
    if ((fMethod == 1 || fMethod == 10 || fMethod == 11) && fNode1ID != 0 && fNode1ID == fNode2ID) {
        if (fFirstTime) {
            dy -= 5;
            dx += 36;
        } else {
            dx = dy = 0;
        }
    }
    const long height = long(r.Bottom) - r.Top;
    r = {lineC16(r.Left + dx), lineC16(r.Top + dy + fCenterRectOnLineOffset), lineC16(r.Right + dx),
         lineC16(r.Bottom + dy + fCenterRectOnLineOffset)};
    fCenterRectOnLineOffset += std::int32_t(height);
    fFirstTime = false;
}

bool TLine::InsertPoint(SPoint aPoint)
{
    PointList points = Points();
    if (points.empty() || points.size() >= std::size_t(kMaxBendPoints))
        return false;
    int segment;
    if (IsStraight() || !fSmoothing) {
        segment = NearSegmentIndex(points, aPoint);
    } else {
        const PointList smooth = GeneratedPoints();
        const int i = NearSegmentIndex(smooth, aPoint);
        if (i < 0)
            return false;
        // The smoothed segment (1-based i + 1) mapped onto the line's own segments.
        segment = int(std::trunc(double(i + 1) / double(smooth.size()) * double(points.size()))) - 1;
        segment = std::clamp(segment, 0, std::min<int>(int(points.size()) - 2, kMaxBendPoints - 1));
    }
    if (segment < 0)
        return false;
    points.insert(points.begin() + segment + 1, aPoint);
    fPointlst = blockOf(points);
    return true;
}

bool TLine::AddPtToLine(std::int16_t Location, SPoint aPt)
{
    PointList points = Points();
    if (Location < 1 || std::size_t(Location) > points.size() + 1 || points.size() >= std::size_t(kMaxLinePoints))
        return false;
    points.insert(points.begin() + (Location - 1), aPt);
    fPointlst = blockOf(points);
    return true;
}

void TLine::RemovePoint(std::int16_t ID)
{
    PointList points = Points();
    if (ID < 1 || std::size_t(ID) > points.size())
        return;
    points.erase(points.begin() + (ID - 1));
    fPointlst = blockOf(points);
    fGeneratedLst.reset();
}

void TLine::StraightenSegments()
{
    PointList points = Points();
    StraightenPoints(points);
    fPointlst = blockOf(points);
}

void TLine::SetNodeHeads(std::int16_t LeftHead, std::int16_t RightHead)
{
    if (ChldNodePos().X >= PrntNodePos().X) {
        fNode1Head = LeftHead;
        fNode2Head = RightHead;
    } else {
        fNode1Head = RightHead;
        fNode2Head = LeftHead;
    }
    CalcArrows(fSmoothing);
}

void TLine::GetNodeHeads(std::int16_t &LeftHead, std::int16_t &RightHead) const
{
    if (ChldNodePos().X >= PrntNodePos().X) {
        LeftHead = fNode1Head;
        RightHead = fNode2Head;
    } else {
        LeftHead = fNode2Head;
        RightHead = fNode1Head;
    }
}

void TLine::SwitchNodeHeads()
{
    std::swap(fNode1Head, fNode2Head);
    CalcArrows(fSmoothing);
}

SPoint TLine::LineOvalIntersection(const SRect &r, SPoint aPoint, std::int16_t Mode)
{
    return ::LineOvalIntersection(r, aPoint, Mode);
}

// Drawing -------------------------------------------------------------------------------------------

std::int16_t TLine::DrawnLineStyle() const
{
    if (Typ == kFlowType)
        return fDataControl ? kStyleDash : kStylePlain;
    if (Typ == kTransitionType && fMethod == kCausalLoopMethod)
        return kStylePlain; // the transition's own class knows its action
    return fStyle;
}

SPoint TLine::EndMarkShift(bool) const
{
    return {};
}

void TLine::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    ResetDrawingState();
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Brush.Color = fColor;
    }
    c.Brush.Style = BrushStyle::Solid;
    const std::int16_t style = DrawnLineStyle();
    if (fHighlight && ColorDrawing) {
        c.Pen.Color = kRed;
        c.Brush.Color = kRed;
    }
    const PointList points = Points();
    if (!points.empty()) {
        if (ColorDrawing)
            c.Brush.Color = ShapeFillColor(*this);
        if (fLineDrawing || IsStraight() || !fSmoothing) {
            DrawPointlst(points, style, fLineDrawing);
        } else {
            const bool missing = fGeneratedLst.isNull();
            EnsureSmoothPoints();
            DrawPointlst(GeneratedPoints(), style, false);
            if (missing)
                CalcArrows(true);
        }
    }
    if (!fLineDrawing && !points.empty()) {
        if ((fNode1Head != kHeadNone && fNode1TipLeft.X == 0 && HeadKindHasMarks(fNode1Head))
            || (fNode2Head != kHeadNone && fNode2TipLeft.X == 0 && HeadKindHasMarks(fNode2Head)))
            CalcArrows(fSmoothing);
        if (style == kStyleWideGray)
            c.Pen.Style = PenStyle::Dot;
        c.Pen.Color = ColorDrawing ? fColor : 0;
        c.Brush.Color = c.Pen.Color;
        DrawEndMarks();
    }
    c.Brush.Style = BrushStyle::Clear;
    c.Pen = CanvasPen{};
}

void TLine::DrawEndMarks()
{
    const PointList p = ChosenPoints().empty() ? Points() : ChosenPoints();
    if (p.empty())
        return;
    const bool wide = IsWide();
    auto shifted = [](SPoint q, SPoint d) { return SPoint{lineC16(long(q.X) + d.X), lineC16(long(q.Y) + d.Y)}; };
    auto shiftedRect = [](SRect r, SPoint d) {
        return SRect{lineC16(long(r.Left) + d.X), lineC16(long(r.Top) + d.Y), lineC16(long(r.Right) + d.X),
                     lineC16(long(r.Bottom) + d.Y)};
    };
    const SPoint d1 = EndMarkShift(true), d2 = EndMarkShift(false);
    const LineHeadPoints first{shifted(p.front(), d1),
                               shifted(fNode1TipLeft, d1),
                               shifted(fNode1TipRight, d1),
                               shifted(fNode1DblTip, d1),
                               shifted(fNode1TipLeftDbl, d1),
                               shifted(fNode1TipRightDbl, d1),
                               shiftedRect(fMultiplicityNode1Rect, d1)};
    const LineHeadPoints last{shifted(p.back(), d2),
                              shifted(fNode2TipLeft, d2),
                              shifted(fNode2TipRight, d2),
                              shifted(fNode2DblTip, d2),
                              shifted(fNode2TipLeftDbl, d2),
                              shifted(fNode2TipRightDbl, d2),
                              shiftedRect(fMultiplicityNode2Rect, d2)};
    DrawLineHead(fNode1Head, first, wide);
    DrawLineHead(fNode2Head, last, wide);
}

void TLine::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = fColor;
    const PointList points = Points();
    if (fLineDrawing && points.size() >= 2) {
        const SPoint a = points[points.size() - 2], b = points.back();
        MoveToZoomed(a.X, a.Y);
        LineToZoomed(b.X, b.Y);
    } else {
        const BrushStyle keep = c.Brush.Style;
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(fExtentRect);
        c.Brush.Style = keep;
    }
    c.Pen.Color = 0;
}

void TLine::DrawAttachmentKnobs()
{
    if (!CurrentCanvas || !ColorDrawing || Printing)
        return;
    const PointList points = Points();
    if (points.empty())
        return;
    Canvas &c = *CurrentCanvas;
    const CanvasBrush keep = c.Brush;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kOlive;
    auto knob = [&](SPoint p) {
        const SRect r{lineC16(p.X - 3L), lineC16(p.Y - 3L), lineC16(p.X + 3L), lineC16(p.Y + 3L)};
        const DeviceRect d = FigureRect(r);
        c.fillRect(QRect(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1)));
    };
    if (fNode1ID != 0)
        knob(points.front());
    if (fNode2ID != 0)
        knob(points.back());
    c.Brush = keep;
}

// Report --------------------------------------------------------------------------------------------

void TLine::Document()
{
    // The report gives the centre of the extent as the position; the line keeps its own, so that
    // writing a report never changes the document.
    const SPoint kept = fPos;
    CalcCenter();
    TDgmShape::Document();
    fPos = kept;
    const bool verbose = CurrentDocumentVerbose();
    const PointList points = Points();
    if (!points.empty()) {
        // Whole points only: a point cut in the middle would read back as another point.
        const std::size_t room = kLineMaxReportLine - LineSeparator.size() - 3 - ImportTermText(kwPointList).size() - 2;
        std::string value;
        for (SPoint p : points) {
            const std::string item = PointValueText(p) + "  ";
            if (value.size() + item.size() > room)
                break;
            value += item;
        }
        ReportKeywordLine(kwPointList, value);
    }
    if (Typ != kLineSegmentType) {
        ReportKeywordLine(kwLineTermination, ImportTermText(HeadKindKeyword(fNode1Head)) + "  "
                                                 + ImportTermText(HeadKindKeyword(fNode2Head)));
        if (verbose || fNode1ID != 0 || fNode2ID != 0)
            ReportKeywordLine(kwLineAttachments, QuoteShortString(ShapeNameByID(fNode1ID)) + "  "
                                                     + QuoteShortString(ShapeNameByID(fNode2ID)));
        if (Typ != kLinkType && (verbose || fSmoothing))
            ReportWordLine(kwSmoothing, fSmoothing ? pwSmooth : pwUnsmooth);
    }
    if (fPolygonType == 0 && (verbose || fStyle != kStylePlain)) {
        const MessageNumber word = LineStyleKeyword(fStyle);
        ReportKeywordLine(kwLineStyle, word ? ImportTermText(word) : std::to_string(fStyle));
    }
    if (Typ == kLineSegmentType) {
        if (fPolygonType != 0)
            ReportIntLine(kwPolygonStyle, fStyle);
        if (verbose || fPolygonType != 0)
            ReportIntLine(kwPolygonType, fPolygonType);
    }
}

// Line with termination -----------------------------------------------------------------------------

std::unique_ptr<TDgmShape> TLineWithTermination::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLine::CloneShape();
    auto &l = static_cast<TLineWithTermination &>(*clone);
    l.fTerminationNameRect = fTerminationNameRect;
    l.fDisplayNameRect = fDisplayNameRect;
    l.fTerminationName = CopyTypedBlock(fTerminationName, kStrBlock);
    return clone;
}

void TLineWithTermination::DrawOutline()
{
    // While the line is being drawn its body is the outline; otherwise it has none of its own.
    if (fLineDrawing)
        TLine::Draw();
}

std::string TLineWithTermination::TerminationName() const
{
    return StrBlockText(fTerminationName);
}

void TLineWithTermination::SetTerminationName(const std::string &name)
{
    AssignStrBlock(fTerminationName, name.size() > kNameMax ? name.substr(0, kNameMax) : name);
}

void TLineWithTermination::PosTermination()
{
    const PointList p = Points();
    if (p.empty())
        return;
    SPoint target;
    if (fNode1ID == 0)
        target = PointBeyondEnd(p.front(), p.size() > 1 ? p[1] : p.front());
    else if (fNode2ID == 0)
        target = PointBeyondEnd(p.back(), p.size() > 1 ? p[p.size() - 2] : p.back());
    else
        return;
    SRect &r = fTerminationNameRect;
    const long w = long(r.Right) - r.Left, h = long(r.Bottom) - r.Top;
    const long left = target.X - w / 2, top = target.Y - h / 2;
    r = {lineC16(left), lineC16(top), lineC16(left + w), lineC16(top + h)};
}

void TLineWithTermination::Document()
{
    TLine::Document();
    const std::string name = TerminationName();
    if (CurrentDocumentVerbose() || !name.empty()) {
        ReportQuotedLine(kwTerminationName, name);
        ReportKeywordLine(kwTerminationRectangle, RectValueText(fTerminationNameRect));
    }
}
