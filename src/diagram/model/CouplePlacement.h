#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Placing a couple (a data or control couple on a structure chart link, a message on an object
// connection) at its relative position along its line: the position 9 pixels beside the line,
// the arrow, the exception mark, the name and the extent. The couple classes belong to the kinds;
// they answer PlaceableCouple, through which TMultiDoc::PositionCouple reads and writes them.

struct CoupleGeometry {
    bool LeftRight = false; // the side of the line the couple sits on
    bool UpDown = false;    // the arrow's direction
    bool Inverted = false;
    std::int16_t CoupleType = 0;
    float RelativeLinkPos = 0.5f;
    std::int16_t LinkID = 0;
    SPoint Tip, TipLeft, TipRight;
    SRect CoupleRect;
    SPoint NamePos;
    std::array<SPoint, 4> ExceptionRec{};
    std::int16_t DataType = 0;
    SPoint Tip2, Tip2Left, Tip2Right;
    bool Bidirectional = false;
    std::int16_t MessageSequence = 0;
    bool ShowNameToDescription = false;
    SPoint Pos;
    SRect Extent;
};

class PlaceableCouple {
public:
    virtual ~PlaceableCouple() = default;
    virtual CoupleGeometry GetCoupleGeometry() const = 0;
    virtual void SetCoupleGeometry(const CoupleGeometry &geometry) = 0;
};

// The segment of a line (its points, smoothed when the line smooths) in which a relative position
// falls, the fraction along it, and whether the segment was turned to run downwards (or to the
// right when level).
struct LineSegmentAt {
    SPoint Start, End;
    float Fraction = 0;
    bool Reversed = false;
};
LineSegmentAt GetLineSegmentAtPosition(const std::vector<SPoint> &points, float relativePos);

// 1 or 2: which way the couple's arrow points along the segment.
std::int16_t CoupleDirection(const std::vector<SPoint> &points, const CoupleGeometry &couple);

// Places the couple on the line. `name` is the text drawn beside it (its width `nameWidth` in
// the standard font, 0 for none) and `textSize` the standard text size.
void PlaceCouple(CoupleGeometry &couple, const std::vector<SPoint> &points, std::int32_t nameWidth,
                 std::int16_t textSize);
