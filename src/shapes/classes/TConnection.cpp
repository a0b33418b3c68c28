/*
 * Implements the connecting line of class diagrams with its texts: name, stereotype, second
 * cardinality, and role data and qualifiers at both ends. Texts are stored by node 1 and node 2,
 * and the paired getters and setters translate to left and right from the line's present course.
 * Layout runs in steps that share the label rectangles: AdjustExtentForText sizes the name, second
 * cardinality and termination name, CenterName places the labels, and CalcExtent then takes in
 * those that count. Draw paints the texts into these stored rectangles, so they must be up to date
 * before it runs.
 */
#include "shapes/classes/TConnection.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BlockIO.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/classes/TEntity.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace classshapes;

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
constexpr std::int16_t kRelationDictType = 14;
constexpr std::int16_t kAttributeIcon = 1168;

// The visibility sign that GetRoleStr puts before a role name. Values outside 1 to 4, such as the
// start value 0, give no sign.
std::string exportMark(std::int16_t exportControl)
{
    switch (exportControl) {
    case 1:
        return "+";
    case 2:
        return "#";
    case 3:
        return "-";
    case 4:
        return "=";
    default:
        return {};
    }
}

// Grows r to the union of both rectangles. An empty s is not skipped: one at 0,0 would stretch r
// to the origin, so callers first check that the label is in use.
void addRect(SRect &r, const SRect &s)
{
    r.Left = std::min(r.Left, s.Left);
    r.Top = std::min(r.Top, s.Top);
    r.Right = std::max(r.Right, s.Right);
    r.Bottom = std::max(r.Bottom, s.Bottom);
}

// Moves r and keeps its size, unless the move passes the 16-bit range. Each edge is clamped by
// itself: a width of 40 moved to x = 32750 ends at 32767 and is 17 wide.
void moveTopLeftTo(SRect &r, long x, long y)
{
    const long w = long(r.Right) - r.Left, h = long(r.Bottom) - r.Top;
    r = rectLTRB(x, y, x + w, y + h);
}

// Draws a text centred in r; with `opaque` its inner text area is whitened first.
void centredText(const std::string &text, const SRect &r, bool opaque)
{
    if (text.empty())
        return;
    // Whitening the text area hides the line that runs behind the label. It must come before the
    // text, which it would otherwise paint over.
    if (opaque) {
        SRect area;
        TextAreaOfRect(r, area);
        PaintRectZoomed(area, kWhite);
    }
    DrawTextInRect(text, r, kJustifyCentre, true);
}

} // namespace

void TConnection::IConnection(const SRect &itsExtent)
{
    // The base initialiser goes first, so that the start values below are set on top of its own.
    ILine(itsExtent);
    fTerminationName.reset();
    fCardinality2Name.reset();
    for (SRect *r : {&fDisplayNameRect, &fTerminationNameRect, &fCardinality2Rect, &fRole1NameRect, &fRole2NameRect,
                     &fRole1QualifierRect, &fRole2QualifierRect, &fStereoTypeRect})
        SetDefaultLabelRect(*r);
    fNode2Head = kHeadSingleArrow;
    fNode1ExportControl = fNode2ExportControl = 0;
    // Property 1 is the value for which Draw paints no mark, so a new connection starts without
    // one.
    fNode1Property = fNode2Property = 1;
    for (TypedBlock *b : {&fRole1Name, &fRole1Cardinality, &fRole1Constraint, &fRole1Qualifier, &fRole2Name,
                          &fRole2Cardinality, &fRole2Constraint, &fRole2Qualifier})
        b->reset();
    fShowRoleCardinality = fShowRoleExportControl = fShowRoleName = fShowRoleConstraint = false;
    fShowRoleQualifier = fShowStereotype = fShowProperty = false;
}

std::unique_ptr<TDgmShape> TConnection::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLineWithTermination::CloneShape();
    // The cast relies on the class table making a TConnection for this shape's type code, as
    // RegisterClassShapeClasses arranges.
    auto &c = static_cast<TConnection &>(*clone);
    c.fCardinality2Rect = fCardinality2Rect;
    // Blocks are duplicated and not shared, because the clone and its source each own and release
    // their own. A new block member needs a line here too.
    c.fCardinality2Name = CopyTypedBlock(fCardinality2Name, kStrBlock);
    c.fNode1ExportControl = fNode1ExportControl;
    c.fNode2ExportControl = fNode2ExportControl;
    c.fNode1Property = fNode1Property;
    c.fNode2Property = fNode2Property;
    c.fRole1NameRect = fRole1NameRect;
    c.fRole1QualifierRect = fRole1QualifierRect;
    c.fRole2NameRect = fRole2NameRect;
    c.fRole2QualifierRect = fRole2QualifierRect;
    c.fStereoTypeRect = fStereoTypeRect;
    c.fRole1Name = CopyTypedBlock(fRole1Name, kStrBlock);
    c.fRole1Cardinality = CopyTypedBlock(fRole1Cardinality, kStrBlock);
    c.fRole1Constraint = CopyTypedBlock(fRole1Constraint, kStrBlock);
    c.fRole1Qualifier = CopyTypedBlock(fRole1Qualifier, kStrBlock);
    c.fRole2Name = CopyTypedBlock(fRole2Name, kStrBlock);
    c.fRole2Cardinality = CopyTypedBlock(fRole2Cardinality, kStrBlock);
    c.fRole2Constraint = CopyTypedBlock(fRole2Constraint, kStrBlock);
    c.fRole2Qualifier = CopyTypedBlock(fRole2Qualifier, kStrBlock);
    c.fShowRoleCardinality = fShowRoleCardinality;
    c.fShowRoleExportControl = fShowRoleExportControl;
    c.fShowRoleName = fShowRoleName;
    c.fShowRoleConstraint = fShowRoleConstraint;
    c.fShowRoleQualifier = fShowRoleQualifier;
    c.fShowStereotype = fShowStereotype;
    c.fShowProperty = fShowProperty;
    return clone;
}

std::int16_t TConnection::GetDictionaryType() const
{
    return IsAttributeConnection() ? kAttributeDictType : kRelationDictType;
}

std::string TConnection::GetDisplayedAttributeName() const
{
    std::string name = DisplayName();
    if (IsAttributeConnection()) {
        // Only the part after the first quote is shown: "Order'date" becomes "date". A name
        // without a quote is kept whole.
        const std::size_t quote = name.find('\'');
        if (quote != std::string::npos)
            name.erase(0, quote + 1);
    }
    return name;
}

std::string TConnection::SecondCardinality() const
{
    return StrBlockText(fCardinality2Name);
}

void TConnection::SetSecondCardinality(const std::string &text)
{
    AssignStrBlock(fCardinality2Name, text);
}

// Ends by side -----------------------------------------------------------------------------------

bool TConnection::Node1IsLeft() const
{
    // Compares the first and the last point, which are counted from 1. A line from x = 40 to x =
    // 200 has node 1 on the left; from 200 to 40 it has not. A vertical line and a line without
    // points count as node 1 left, so getters and setters still agree on one mapping.
    const std::int16_t n = CountPoints();
    if (n == 0)
        return true;
    return GetPointX(n) >= GetPointX(1);
}

void TConnection::GetNodeExportControl(std::int16_t &left, std::int16_t &right) const
{
    // The side is worked out afresh at each call. Values read by side and written back after the
    // line has turned round would land on the opposite nodes.
    const bool first = Node1IsLeft();
    left = first ? fNode1ExportControl : fNode2ExportControl;
    right = first ? fNode2ExportControl : fNode1ExportControl;
}

void TConnection::GetNodeProperty(std::int16_t &left, std::int16_t &right) const
{
    const bool first = Node1IsLeft();
    left = first ? fNode1Property : fNode2Property;
    right = first ? fNode2Property : fNode1Property;
}

namespace {

// Reads two node-ordered blocks by side. It must use the same choice as setPair, so that a get
// followed by a set on an unmoved line changes no end.
void getPair(bool node1Left, const TypedBlock &one, const TypedBlock &two, std::string &left, std::string &right)
{
    left = StrBlockText(node1Left ? one : two);
    right = StrBlockText(node1Left ? two : one);
}

void setPair(bool node1Left, TypedBlock &one, TypedBlock &two, const std::string &left, const std::string &right)
{
    // Both conditions test the same flag with the blocks exchanged, so each block gets exactly one
    // of the two texts.
    AssignStrBlock(node1Left ? one : two, left);
    AssignStrBlock(node1Left ? two : one, right);
}

} // namespace

void TConnection::GetRoleName(std::string &left, std::string &right) const
{
    getPair(Node1IsLeft(), fRole1Name, fRole2Name, left, right);
}

void TConnection::GetRoleCardinality(std::string &left, std::string &right) const
{
    getPair(Node1IsLeft(), fRole1Cardinality, fRole2Cardinality, left, right);
}

void TConnection::GetRoleConstraint(std::string &left, std::string &right) const
{
    getPair(Node1IsLeft(), fRole1Constraint, fRole2Constraint, left, right);
}

void TConnection::GetRoleQualifier(std::string &left, std::string &right) const
{
    getPair(Node1IsLeft(), fRole1Qualifier, fRole2Qualifier, left, right);
}

void TConnection::SetNodeExportControl(std::int16_t left, std::int16_t right)
{
    // The inverse of GetNodeExportControl: with node 1 on the right, the left value goes to node
    // 2.
    const bool first = Node1IsLeft();
    fNode1ExportControl = first ? left : right;
    fNode2ExportControl = first ? right : left;
}

void TConnection::SetNodeProperty(std::int16_t left, std::int16_t right)
{
    const bool first = Node1IsLeft();
    fNode1Property = first ? left : right;
    fNode2Property = first ? right : left;
}

void TConnection::SetRoleName(const std::string &left, const std::string &right)
{
    setPair(Node1IsLeft(), fRole1Name, fRole2Name, left, right);
}

void TConnection::SetRoleCardinality(const std::string &left, const std::string &right)
{
    setPair(Node1IsLeft(), fRole1Cardinality, fRole2Cardinality, left, right);
}

void TConnection::SetRoleConstraint(const std::string &left, const std::string &right)
{
    setPair(Node1IsLeft(), fRole1Constraint, fRole2Constraint, left, right);
}

void TConnection::SetRoleQualifier(const std::string &left, const std::string &right)
{
    setPair(Node1IsLeft(), fRole1Qualifier, fRole2Qualifier, left, right);
}

// Builds the text shown at each end, by node and not by side, in the order cardinality, visibility
// sign, role name, constraint. With all four shown, "1", sign "+", "owner" and "ordered" give "1
// +owner {ordered}". The show flags decide which parts enter; an end with none gives an empty
// string, which layout and CalcExtent treat as no label.
void TConnection::GetRoleStr(std::string &Role1Str, std::string &Role2Str) const
{
    Role1Str.clear();
    Role2Str.clear();
    struct End {
        std::string &text;
        const TypedBlock &cardinality, &name, &constraint;
        std::int16_t exportControl;
    };
    // The text members are references, so the loop writes straight into the caller's two strings.
    End ends[] = {{Role1Str, fRole1Cardinality, fRole1Name, fRole1Constraint, fNode1ExportControl},
                  {Role2Str, fRole2Cardinality, fRole2Name, fRole2Constraint, fNode2ExportControl}};
    for (End &e : ends) {
        if (fShowRoleCardinality) {
            e.text = StrBlockText(e.cardinality);
            // The space separates the cardinality from the name. When signs are shown it is left
            // out here, because the sign brings its own: "1" and "+" join to "1 +".
            if (!fShowRoleExportControl && !e.text.empty())
                e.text += ' ';
        }
        // Outside UML the end text consists of the cardinality alone.
        if (fMethod != kUMLMethod)
            continue;
        if (fShowRoleExportControl) {
            const std::string mark = exportMark(e.exportControl);
            if (!mark.empty())
                e.text = e.text.empty() ? mark : e.text + ' ' + mark;
        }
        if (fShowRoleName)
            e.text += StrBlockText(e.name);
        if (fShowRoleConstraint) {
            const std::string constraint = StrBlockText(e.constraint);
            if (!constraint.empty())
                e.text += " {" + constraint + "}";
        }
        if (e.text.size() > 255)
            e.text = platform::cutCp1252(e.text, 255);
    }
}

// Geometry ---------------------------------------------------------------------------------------

void TConnection::MoveNames(SPoint delta)
{
    // Every label rectangle moves, also those of texts that are hidden now, so a label switched on
    // later appears beside the line and not at its old place.
    for (SRect *r : {&fDisplayNameRect, &fCardinality2Rect, &fTerminationNameRect, &fRole1NameRect,
                     &fRole1QualifierRect, &fRole2NameRect, &fRole2QualifierRect, &fStereoTypeRect})
        MoveRect(*r, delta.X, delta.Y);
}

void TConnection::CalcExtent()
{
    // The base computes the line's own extent first; the labels below can only enlarge it.
    TLine::CalcExtent();
    if (CountPoints() == 0)
        return;
    if (!DisplayName().empty())
        addRect(fExtentRect, fDisplayNameRect);
    if (fMethod == kUMLMethod) {
        // The composed text is tested and not the stored blocks, because the show flags can leave
        // an end empty although its role has a name.
        std::string role1, role2;
        GetRoleStr(role1, role2);
        if (!role1.empty())
            addRect(fExtentRect, fRole1NameRect);
        if (!role2.empty())
            addRect(fExtentRect, fRole2NameRect);
        // A qualifier box belongs to the node it touches, so an end without a node (ID 0) does not
        // count it. Draw applies the same test.
        if (!fRole1Qualifier.isNull() && fNode1ID != 0)
            addRect(fExtentRect, fRole1QualifierRect);
        if (!fRole2Qualifier.isNull() && fNode2ID != 0)
            addRect(fExtentRect, fRole2QualifierRect);
        if (!StereoTypeText().empty())
            addRect(fExtentRect, fStereoTypeRect);
    } else if (!SecondCardinality().empty()) {
        addRect(fExtentRect, fCardinality2Rect);
    }
    if (IsAttributeConnection()) {
        // Reserves a 32 by 32 square round the middle of the termination rectangle for the
        // attribute icon. A rectangle from x = 100 to 160 has its centre at 130 and reserves 114
        // to 146.
        const long cx = (long(fTerminationNameRect.Left) + fTerminationNameRect.Right) / 2;
        const long cy = (long(fTerminationNameRect.Top) + fTerminationNameRect.Bottom) / 2;
        addRect(fExtentRect, rectLTRB(cx - 16, cy - 16, cx + 16, cy + 16));
    }
    // The termination name is shown at a loose end, so it adds to the extent only while one of the
    // two nodes is missing.
    if (!TerminationName().empty() && (fNode1ID == 0 || fNode2ID == 0))
        addRect(fExtentRect, fTerminationNameRect);
}

void TConnection::AdjustExtentForText(std::int16_t Name1Width, std::int16_t Name2Width,
                                      std::int16_t TerminationNameWidth)
{
    // Measuring starts from a zero-size rectangle at the old corner, so the former size cannot
    // influence the new one. The corner itself is provisional: the centring below moves the
    // rectangles.
    auto fit = [](const std::string &text, SRect &r, long width) {
        SRect fitted{r.Left, r.Top, r.Left, r.Top};
        WrappedExtent(text, fitted, width);
        r = fitted;
    };
    fit(GetDisplayedAttributeName(), fDisplayNameRect, Name1Width);
    fit(SecondCardinality(), fCardinality2Rect, Name2Width);
    const bool attribute = IsAttributeConnection();
    fit(TerminationName(), fTerminationNameRect,
        attribute ? std::max<long>(32, TerminationNameWidth) : TerminationNameWidth);
    // Room for the icon: at least 32 wide, and 18 more in height because DrawJacobsonProperty
    // starts the name 18 below the top. A name measured 20 by 14 ends up with 32 by 32.
    if (attribute) {
        if (long(fTerminationNameRect.Right) - fTerminationNameRect.Left < 32)
            fTerminationNameRect.Right = c16(fTerminationNameRect.Left + 32L);
        fTerminationNameRect.Bottom = c16(fTerminationNameRect.Bottom + 18L);
    }
    // The offset is shared state of the line and has to be cleared before the rectangles are
    // centred, or they could be placed with a value left from earlier.
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    CenterRectOnLine(fCardinality2Rect);
    CenterRectOnLine(fTerminationNameRect);
}

namespace {

constexpr long kTextGap = 4;

// The rectangle of a text of the given size that stands beside the line where it leaves `end`
// towards `next`, on the side the line does not go: above or below a stretch that leaves sideways,
// left or right of one that leaves up or down.
SRect besideEnd(long width, long height, SPoint end, SPoint next)
{
    const long dx = long(next.X) - end.X, dy = long(next.Y) - end.Y;
    long left = 0, top = 0;
    // A mostly sideways stretch, ties included. With the end at 100,100, the next point at 200,100
    // and a text of 40 by 12, left is 104 and top is 100 - 4 - 12 = 84, so the text stands just
    // above the line.
    if (std::labs(dx) >= std::labs(dy)) {
        left = dx >= 0 ? end.X + kTextGap : end.X - kTextGap - width;
        top = dy < 0 ? end.Y + kTextGap : end.Y - kTextGap - height;
    } else {
        // A mostly upright stretch. With the next point at 100,200 the same text gets its corner
        // at 104,104, to the right of the line. dy cannot be 0 here, since it is larger than dx in
        // size.
        left = dx > 0 ? end.X - kTextGap - width : end.X + kTextGap;
        top = dy >= 0 ? end.Y + kTextGap : end.Y - kTextGap - height;
    }
    return rectLTRB(left, top, left + width, top + height);
}

// The rectangle of a text of the given size centred on the middle of the segment a-b and moved
// off it, perpendicular to it, far enough that the segment does not cross it.
SRect offSegmentMiddle(long width, long height, SPoint a, SPoint b)
{
    // Points 0,100 and 100,150 with a text of 40 by 12: the middle is 50,125, the climb 20 * 50 /
    // 100 = 10, and top becomes 125 - 12 - 10 - 4 = 99. The text ends at y = 111, while the line
    // under its left edge, at x = 30, is at 115: the gap of 4 is kept.
    const long cx = (long(a.X) + b.X) / 2, cy = (long(a.Y) + b.Y) / 2;
    const long dx = std::labs(long(b.X) - a.X), dy = std::labs(long(b.Y) - a.Y);
    long left = cx - width / 2, top = cy - height / 2;
    // Two equal points also come here, where the test for dx = 0 prevents a division by zero.
    if (dx >= dy) {
        // Up: half the height, and as far as the segment climbs across half the width.
        const long climb = dx == 0 ? 0 : (width / 2) * dy / dx;
        top = cy - height - climb - kTextGap;
    } else {
        // For a steep segment the text goes to the right instead, past the distance the line
        // drifts sideways within half the text's height.
        const long drift = dy == 0 ? 0 : (height / 2) * dx / dy;
        left = cx + drift + kTextGap;
    }
    return rectLTRB(left, top, left + width, top + height);
}

long textWidth(const std::string &text)
{
    // The 4 is added to any text that is not empty, so without a canvas the result is exactly 4.
    // PlaceEndTexts relies on this to recognise an unmeasured text.
    return text.empty() ? 0 : TextWidthInDiagram(text) + 4;
}

long textHeight(const std::string &text)
{
    return text.empty() ? 0 : TextHeightInDiagram(text);
}

} // namespace

// Places the role texts, the name and the stereotype of a UML line from its present points.
// CenterName calls it when labels are to be placed afresh and updates the extent afterwards.
void TConnection::PlaceEndTexts()
{
    const std::vector<SPoint> points = ChosenPoints();
    if (points.size() < 2)
        return;
    std::string role1, role2;
    GetRoleStr(role1, role2);
    // Each end's multiplicity, role name and visibility stand at that end.
    // Measured where a canvas measures; otherwise (a document being read) the size it has.
    const auto place = [](SRect &rect, const std::string &text, SPoint end, SPoint next) {
        long width = textWidth(text), height = textHeight(text);
        // A width up to 4 means an empty text or no canvas. The old size is then kept, but not
        // below 0.
        if (width <= 4)
            width = std::max<long>(0, long(rect.Right) - rect.Left);
        if (height <= 0)
            height = std::max<long>(0, long(rect.Bottom) - rect.Top);
        rect = besideEnd(width, height, end, next);
    };
    // Each end is paired with its own neighbour, so the text follows the direction in which the
    // line leaves that end. With two points, each is the neighbour of the other.
    place(fRole1NameRect, role1, points.front(), points[1]);
    place(fRole2NameRect, role2, points.back(), points[points.size() - 2]);
    // The name over (or beside) the middle of the longest stretch, the stereotype above it: the
    // line runs past them, not through them.
    std::size_t longest = 0;
    // Starting at -1 lets even a stretch of length 0 be chosen, so the index is valid for any two
    // points. Lengths are the sum of both distances: 0,0 - 60,0 - 60,80 - 120,80 gives 60, 80, 60
    // and picks the second. Equal lengths keep the earlier one.
    long most = -1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const long length = std::labs(long(points[i + 1].X) - points[i].X)
                            + std::labs(long(points[i + 1].Y) - points[i].Y);
        if (length > most) {
            most = length;
            longest = i;
        }
    }
    const std::string name = DisplayName();
    const std::string stereotype = GetStereoType();
    const bool showStereotype = fShowStereotype && !StereoTypeText().empty();
    // The name and stereotype keep the sizes their texts were fitted to; only a text without one
    // yet is measured.
    const auto sizeOf = [](const SRect &rect, const std::string &text, long &width, long &height) {
        width = long(rect.Right) - rect.Left;
        height = long(rect.Bottom) - rect.Top;
        // One missing dimension is enough to measure again; taking the larger value keeps the
        // dimension that was already there.
        if (width <= 0 || height <= 0) {
            width = std::max(width, textWidth(text));
            height = std::max(height, textHeight(text));
        }
    };
    long nameWidth = 0, nameHeight = 0, stereoWidth = 0, stereoHeight = 0;
    sizeOf(fDisplayNameRect, name, nameWidth, nameHeight);
    if (showStereotype)
        sizeOf(fStereoTypeRect, stereotype, stereoWidth, stereoHeight);
    // Name and stereotype make one block: the stereotype on top.
    const SRect block = offSegmentMiddle(std::max(nameWidth, stereoWidth), nameHeight + stereoHeight, points[longest],
                                         points[longest + 1]);
    // Both texts are centred on the block's middle. A name of 60 by 14 and a stereotype of 40 by
    // 12 in a block at 100,50 put the stereotype at x 110 to 150, y 50 to 62, and the name at x
    // 100 to 160, y 62 to 76.
    const long middle = (long(block.Left) + block.Right) / 2;
    fDisplayNameRect = rectLTRB(middle - nameWidth / 2, block.Top + stereoHeight, middle - nameWidth / 2 + nameWidth,
                                block.Top + stereoHeight + nameHeight);
    // A hidden stereotype keeps its size and is parked 16 above the name, so it is near the line
    // when it is switched on.
    if (showStereotype)
        fStereoTypeRect = rectLTRB(middle - stereoWidth / 2, block.Top, middle - stereoWidth / 2 + stereoWidth,
                                   block.Top + stereoHeight);
    else
        moveTopLeftTo(fStereoTypeRect, fDisplayNameRect.Left, fDisplayNameRect.Top - 16L);
}

void TConnection::CenterName()
{
    // Whether the texts are placed afresh is decided before the name is centred, which ends the
    // line's first placement.
    const bool placeTexts = fFirstTime || DocumentNamesCling() || RectHasNegative(fRole1NameRect)
                            || RectHasNegative(fRole2NameRect);
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    const std::vector<SPoint> points = Points();
    // When no fresh placement is wanted, the name is still centred but the other labels keep the
    // places they have.
    if (points.size() >= 2 && placeTexts) {
        if (fMethod == kUMLMethod) {
            PlaceEndTexts();
        } else {
            std::string role1, role2;
            GetRoleStr(role1, role2);
            // The first horizontal segment among the first, the second and the last.
            bool run = false;
            long sx = 0, sy = 0;
            // The points of a smoothed line do not describe straight stretches, so no horizontal
            // run is looked for and the cardinality goes below the name.
            if (!fSmoothing) {
                const std::size_t n = points.size();
                // The order sets the preference. Five points give the segments 0, 1 and 3; with
                // three points segment 1 is listed twice, which does no harm.
                std::vector<std::size_t> candidates{0};
                if (n > 2) {
                    candidates.push_back(1);
                    candidates.push_back(n - 2);
                }
                for (std::size_t i : candidates) {
                    const SPoint a = points[i], b = points[i + 1];
                    if (a.Y == b.Y) {
                        run = true;
                        // The left end of the run, raised by the height of the role text: a run
                        // from 120,100 to 40,100 and a height of 14 give the corner 40,86.
                        sx = std::min(a.X, b.X);
                        sy = a.Y - TextHeightInDiagram(role1);
                        break;
                    }
                }
            }
            const SRect D = fDisplayNameRect;
            if (run)
                moveTopLeftTo(fCardinality2Rect, sx, sy);
            else
                moveTopLeftTo(fCardinality2Rect, D.Left, D.Bottom + 10L);
        }
    }
    // The extent comes last because it reads the rectangles that were placed above.
    PosTermination();
    CalcExtent();
}

// Finds where the line meets the qualifier box of one end. It follows the line from that end to
// its first point outside the box and intersects this stretch with a side of the box. The point
// 0,0 stands for no result, and EndMarkShift tests for it.
SPoint TConnection::PtOnQualifierRect(std::int16_t WhichNode) const
{
    std::vector<SPoint> points = ChosenPoints();
    if (points.empty())
        return {};
    // Reversing lets the rest of the method treat both ends as the front of the list.
    if (WhichNode != 1)
        std::reverse(points.begin(), points.end());
    const SRect R = WhichNode == 1 ? fRole1QualifierRect : fRole2QualifierRect;
    SRect Q = R;
    // Shrinking by 1 keeps points that lie on the border from being taken for inner points.
    ShrinkRect(Q, 1, 1);
    const SPoint end = points.front();
    SPoint B = end, C = end;
    // B ends as the last point of the leading run inside the box and C as the first one outside.
    // If the second point is already outside, B stays at the end itself.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (PointInRect(Q, points[i])) {
            B = points[i];
            continue;
        }
        C = points[i];
        break;
    }
    // The side is the edge on which the end lies, numbered like the knobs of Resize: 1 top, 2
    // right, 3 bottom, 4 left. At a corner left or right wins, being tested first. The comparison
    // is exact, so an end one pixel off gives no side.
    int side = 0;
    if (end.X == R.Left)
        side = 4;
    else if (end.X == R.Right)
        side = 2;
    else if (end.Y == R.Top)
        side = 1;
    else if (end.Y == R.Bottom)
        side = 3;
    if (side == 0)
        return {};
    return IntersectLineWithRectSide(B, C, R, side);
}

// The distance by which a mark at this end has to move to clear the qualifier box. With the end at
// 100,50 and the meeting point at 130,50 it is 30,0; without a visible qualifier it is 0,0.
SPoint TConnection::EndMarkShift(bool firstEnd) const
{
    if (fMethod != kUMLMethod || !fShowRoleQualifier)
        return {};
    if ((firstEnd ? fRole1Qualifier : fRole2Qualifier).isNull())
        return {};
    const SPoint at = PtOnQualifierRect(firstEnd ? 1 : 2);
    if (at.X == 0 && at.Y == 0)
        return {};
    const std::int16_t n = CountPoints();
    const SPoint end{GetPointX(firstEnd ? 1 : n), GetPointY(firstEnd ? 1 : n)};
    return {c16(long(at.X) - end.X), c16(long(at.Y) - end.Y)};
}

// Drawing ----------------------------------------------------------------------------------------

bool TConnection::endGeometry(bool firstNode, SPoint &P, SPoint &F, double &angle) const
{
    std::vector<SPoint> points = CountPoints() > 2 ? ChosenPoints() : Points();
    if (points.size() < 2)
        return false;
    if (!firstNode)
        std::reverse(points.begin(), points.end());
    P = points[0];
    const SPoint Q = points[1];
    // F lies on the ray from P through Q, ten more segment lengths beyond Q: P = 100,100 and Q =
    // 130,100 give F = 430,100. The far point gives the polar offsets a long base line; clamping
    // keeps it in 16 bits.
    F = {c16(Q.X + 10L * (long(Q.X) - P.X)), c16(Q.Y + 10L * (long(Q.Y) - P.Y))};
    angle = DirectionAngle(P, F);
    return true;
}

// Draws short strokes across the line near one end. Their centres are offset by 13, 16 and 19 for
// the first three, and a stroke joins two points 5 from its centre, turned about 45 degrees to
// either side of the line's direction.
void TConnection::DrawExportControl(bool FirstNode, std::int16_t NumberOfLines)
{
    SPoint P, F;
    double g = 0;
    if (NumberOfLines <= 0 || !endGeometry(FirstNode, P, F, g))
        return;
    for (int k = 1; k <= NumberOfLines; ++k) {
        const SPoint centre = PolarOffsetPoint(P, F, 10 + 3 * k, g);
        const SPoint a = PolarOffsetPoint(centre, F, 5, g - 0.79);
        const SPoint b = PolarOffsetPoint(centre, F, 5, g + 0.79);
        MoveToZoomed(a.X, a.Y);
        LineToZoomed(b.X, b.Y);
    }
}

void TConnection::DrawBoochProperty(bool FirstNode, std::int16_t aProperty)
{
    SPoint P, F;
    double g = 0;
    if (!endGeometry(FirstNode, P, F, g))
        return;
    // The offset of 35 puts the triangle beyond the strokes of DrawExportControl, which reach 19
    // with three lines.
    DrawPropertyTriangle(PolarOffsetPoint(P, F, 35, g), aProperty);
}

// The end does not matter here: icon and name both go into the termination rectangle. The name
// starts 18 below the top, matching the height that AdjustExtentForText adds.
void TConnection::DrawJacobsonProperty(bool)
{
    SRect icon = fTerminationNameRect;
    icon.Bottom = c16(icon.Top + 32L);
    DrawIconInRect(*this, kAttributeIcon, icon, false, false);
    const std::string name = TerminationName();
    if (!name.empty()) {
        SRect r = fTerminationNameRect;
        r.Top = c16(r.Top + 18L);
        DrawTextInRect(name, r, kJustifyCentre, true);
    }
}

void TConnection::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    // The line is drawn first, so that the labels and their whitened areas lie over it.
    TLine::Draw();
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const BrushStyle keepBrush = c.Brush.Style;
    const bool opaque = DocumentOpaqueLineNames();
    if (CountPoints() > 0) {
        if (fMethod == kUMLMethod) {
            // A clear brush leaves the background under the texts as it is; whitening is done by
            // centredText, and only when the document asks for it.
            c.Brush.Style = BrushStyle::Clear;
            centredText(DisplayName(), fDisplayNameRect, opaque);
            std::string role1, role2;
            GetRoleStr(role1, role2);
            centredText(role1, fRole1NameRect, opaque);
            centredText(role2, fRole2NameRect, opaque);
            if (fShowRoleQualifier) {
                const SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
                // A null pointer marks an end without a node; its text then reads as empty and the
                // loop skips its box.
                const std::pair<const TypedBlock *, const SRect *> ends[] = {
                    {fNode1ID != 0 ? &fRole1Qualifier : nullptr, &fRole1QualifierRect},
                    {fNode2ID != 0 ? &fRole2Qualifier : nullptr, &fRole2QualifierRect}};
                for (const auto &[qualifier, rect] : ends) {
                    const std::string text = qualifier ? StrBlockText(*qualifier) : std::string();
                    if (text.empty())
                        continue;
                    // The brush is solid for the box and must be clear again before the text. Both
                    // settings are repeated for each end, because the first pass leaves the brush
                    // clear.
                    c.Brush.Style = BrushStyle::Solid;
                    c.Brush.Color = fill;
                    FrameRectZoomed(*rect);
                    c.Brush.Style = BrushStyle::Clear;
                    DrawTextInRect(text, *rect, kJustifyCentre, true);
                }
            }
            if (fShowStereotype)
                centredText(GetStereoType(), fStereoTypeRect, opaque);
        } else {
            c.Brush.Style = BrushStyle::Clear;
            centredText(GetDisplayedAttributeName(), fDisplayNameRect, false);
            centredText(SecondCardinality(), fCardinality2Rect, false);
        }
    }
    c.Brush.Style = BrushStyle::Clear;
    // An attribute connection is left out because its name is drawn together with the icon by
    // DrawJacobsonProperty.
    if ((fNode1ID == 0 || fNode2ID == 0) && !IsAttributeConnection())
        centredText(TerminationName(), fTerminationNameRect, false);
    c.Brush.Style = keepBrush;
    if (fMethod == kBoochMethod) {
        // The number of strokes is the value less one: 2 draws one stroke, 4 draws three, while 0
        // and 1 draw none.
        if (fNode1ExportControl > 1)
            DrawExportControl(true, std::int16_t(fNode1ExportControl - 1));
        if (fNode2ExportControl > 1)
            DrawExportControl(false, std::int16_t(fNode2ExportControl - 1));
    }
    const std::pair<bool, std::int16_t> properties[] = {{true, fNode1Property}, {false, fNode2Property}};
    for (const auto &[first, property] : properties) {
        // Property 6 draws the attribute icon under any method. Other values except 1 give a
        // triangle, under Booch without condition and under UML only when properties are shown.
        if (property == 6)
            DrawJacobsonProperty(first);
        else if (property != 1 && (fMethod == kBoochMethod || (fMethod == kUMLMethod && fShowProperty)))
            DrawBoochProperty(first, property);
    }
    // Pen and font colour are set to 0, not to their former values, so a caller that needs another
    // colour has to set it again.
    c.Pen.Color = 0;
    c.Font.Color = 0;
}
