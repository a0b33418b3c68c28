#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

// The arithmetic of connecting lines that does not depend on a shape: the points of the marks at
// each end, bends made orthogonal, where a name goes beyond a free end and where a line meets a
// round outline. The line shapes keep the results in their fields; nothing here draws.

// Line-end kinds (1 to 27); any other value is a plain end.
constexpr std::int16_t kHeadNone = 1;
constexpr std::int16_t kHeadSingleArrow = 2;

// Lines keep at most this many points; the editors let a user bend a line to at most 12.
constexpr int kMaxLinePoints = 120;
constexpr int kMaxBendPoints = 12;

// The computed points of the mark at one end of a line.
struct LineEndMarks {
    SPoint TipLeft;
    SPoint TipRight;
    SPoint DblTip;
    SPoint TipLeftDbl;
    SPoint TipRightDbl;
    SRect MultiplicityRect;
};

// The mark points of `head` at end `end` whose neighbouring point is `next`. Kinds that compute
// nothing leave `marks` as it was.
void ComputeEndMarks(std::int16_t head, SPoint end, SPoint next, bool wide, LineEndMarks &marks);
// True for the kinds whose side points are computed (a zero left tip X then means "not yet").
bool HeadKindHasMarks(std::int16_t head);

// `end` moved 30 pixels further along the direction from `next` to `end`.
SPoint PointBeyondEnd(SPoint end, SPoint next);

// Where a line meets the circle of half r's height centred in r (mode 0 through the centre,
// 1 horizontally, 2 vertically through `point`): the crossing nearer to `point`.
SPoint LineOvalIntersection(const SRect &r, SPoint point, std::int16_t mode);

// Makes a bent line orthogonal (four points: a middle segment at right angles; otherwise each
// inner point snaps to its predecessor's axes within 36 pixels).
void StraightenPoints(std::span<SPoint> points);

// How far along the polyline `point` lies, 0 to 1; 1 when no segment is near it or the line has
// no length.
double RelativeLinePosition(std::span<const SPoint> points, SPoint point);

// The index (0-based) of the first segment `point` lies near, or -1.
int NearSegmentIndex(std::span<const SPoint> points, SPoint point);
