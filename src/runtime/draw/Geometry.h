#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <span>
#include <vector>

// Integer and floating-point geometry over drawing coordinates: what the diagram editors use to
// place, move, hit-test and connect shapes. Nothing here draws.
//
// Rectangles contain a point when Left <= x < Right and Top <= y < Bottom. Floating-point results
// are truncated toward zero unless a routine says otherwise. Angles are radians measured from the
// vertical (see DirectionAngle).
//
// Point lists are passed as spans of points; an empty span stands for a missing list.

using PointList = std::vector<SPoint>;

constexpr int kMinCoordinate = -29999;
constexpr int kMaxCoordinate = 29999;

// Line style codes; the body drawing lives with the line heads.
constexpr std::int16_t kLineStylePlain = 1511;
constexpr std::int16_t kLineStyleDotted = 1512;
constexpr std::int16_t kLineStyleDouble = 1513;
constexpr std::int16_t kLineStyleThick = 1514;
constexpr std::int16_t kLineStyleShadow = 1516;

std::int16_t MinShort(std::int16_t a, std::int16_t b);
std::int16_t MaxShort(std::int16_t a, std::int16_t b);
std::int32_t MinLong(std::int32_t a, std::int32_t b);
std::int32_t MaxLong(std::int32_t a, std::int32_t b);
bool InvertIf(bool value, bool flag);

void SetPointXY(SPoint &p, std::int16_t x, std::int16_t y);
bool IsValidPoint(SPoint p);
void AddPoints(SPoint offset, SPoint &p);
void SubtractPoints(SPoint offset, SPoint &p);
bool PointsMatch(SPoint a, SPoint b);
bool EqualPoints(SPoint a, SPoint b);
SPoint MidPoint(SPoint a, SPoint b);
SPoint ExtrapolatePoint(SPoint a, SPoint b);
std::int16_t PointDistance(SPoint a, SPoint b);
bool PointsNear(SPoint a, SPoint b);

// arctan((b.x - a.x) / (b.y - a.y)); +-1.57 for a horizontal line (-1.57 when a.x < b.x).
double DirectionAngle(SPoint a, SPoint b);
SPoint PolarOffsetPoint(SPoint p, SPoint q, int distance, double angle);

void SetRectLTRB(SRect &r, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
void SetRectTLBR(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right, SRect &r);
void SetDefaultLabelRect(SRect &r);
void SetDefaultShapeRect(SRect &r);
void ShrinkRect(SRect &r, std::int16_t dx, std::int16_t dy);
void MoveRect(SRect &r, std::int16_t dx, std::int16_t dy);
void TextAreaOfRect(const SRect &r, SRect &out);
void RectFromPoints(SPoint a, SPoint b, SRect &out);
bool PointInRect(const SRect &r, SPoint p);
bool PointInTurnedRect(const SRect &r, SPoint p, int direction);
bool RectContainsRect(const SRect &outer, const SRect &inner);
bool RectInsideRect(const SRect &inner, const SRect &outer);
bool RectFitsInRect(const SRect &first, const SRect &second);
bool RectsIntersect(const SRect &a, const SRect &b);
bool RectHasNegative(const SRect &r);

bool PointNearSegment(SPoint p1, SPoint p2, SPoint pt);
// kind 0: line p1-p2 with line p3-p4; 1: with the horizontal through p4; 2: with the vertical
// through p4.
SPoint IntersectLines(SPoint p1, SPoint p2, SPoint p3, SPoint p4, int kind);
// Sides: 1 top, 2 right, 3 bottom, 4 left.
SPoint IntersectLineWithRectSide(SPoint inner, SPoint outer, const SRect &r, int preferredSide);
void ArrowHeadPoints(SPoint tip, SPoint other, SPoint &side1, SPoint &side2, bool wide);
void EndMarkPoints(SPoint end, SPoint other, int kind, SPoint &out3, SPoint &out2, SPoint &base, SRect &box,
                   std::int16_t headKind);

// False (and the rectangle untouched) for an empty list.
bool PointlstBounds(std::span<const SPoint> points, SRect &out);
void OffsetPointlst(std::span<SPoint> points, SPoint offset);
bool FindPointlstVertex(std::span<const SPoint> points, SPoint p, std::int16_t &position);

// One curve of degree n - 1 through all n control points (any n; lines hold up to 120), sampled
// at out.size() evenly spaced parameters.
void BezierPoints(std::span<const SPoint> control, std::span<SPoint> out);
// Does nothing when the list is empty or `out` already holds a built curve.
void SmoothPointlst(std::span<const SPoint> points, PointList &out, std::int16_t lineStyle);

bool PolylinesCross(std::span<const SPoint> a, std::span<const SPoint> b);
bool LineLabelPosition(std::span<const SPoint> points, SPoint &pos, const SRect &label, std::int32_t node1,
                       std::int32_t node2);
