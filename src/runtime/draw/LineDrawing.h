#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Geometry.h"

#include <cstdint>
#include <span>

// The connecting lines of every diagram kind: the body as a polyline in one of the line styles
// (1511 plain, 1512 dotted, 1513 double, 1514 thick, 1516 grey shadow; other codes draw nothing)
// and each end with one of the 27 head kinds. The line shape works out the head's points
// (ArrowHeadPoints, EndMarkPoints) and picks the routine; these draw, through the zoom and print
// conversions of the drawing state.

void DrawPointlst(std::span<const SPoint> points, std::int16_t lineStyle, bool omitLast);
void DrawSmoothPointlst(std::span<const SPoint> points, PointList &smoothed, std::int16_t lineStyle);
void ResetPolygonBrush();

void DrawHeadFilledArrow(SPoint tip, SPoint left, SPoint right, bool wide);
void DrawHeadBarCircle(SPoint left, SPoint right, const SRect &markRect);
void DrawHeadTwoBars(SPoint left, SPoint right, SPoint left2, SPoint right2);
void DrawHeadArrowCircle(SPoint left, SPoint tip2, SPoint right, const SRect &markRect);
void DrawHeadArrowBar(SPoint left, SPoint tip2, SPoint right, SPoint left2, SPoint right2);
void DrawHeadBar(SPoint left, SPoint right);
void DrawHeadDot(SPoint tip, bool filled);
void DrawHeadOpenDiamond(SPoint tip, SPoint left, SPoint tip2, SPoint right);
void DrawHeadDiamondCircle(SPoint tip, SPoint left, SPoint tip2, SPoint right);
void DrawHeadDiamondDot(SPoint tip, SPoint left, SPoint tip2, SPoint right);
void DrawHeadFilledSquare(SPoint at);
void DrawHeadCrossedSquare(SPoint tip);
void DrawHeadOpenSquare(SPoint tip);
void DrawHeadLetterSquare(SPoint tip, char letter);
void DrawHeadSegment(SPoint left2, SPoint right2);
void DrawHeadOpenTriangle(SPoint tip, SPoint left, SPoint right, bool wide);
void DrawHeadFilledDiamond(SPoint tip, SPoint left, SPoint tip2, SPoint right);
void DrawHeadOpenArrow(SPoint tip, SPoint left, SPoint right, bool wide);
void DrawHeadHalfArrow(SPoint tip, SPoint left, SPoint right);
void DrawHeadArc(SPoint tip, SPoint tip2, SPoint left, SPoint right);

// The points a line shape hands over for one end.
struct LineHeadPoints {
    SPoint Tip;
    SPoint Left;
    SPoint Right;
    SPoint Tip2;
    SPoint Left2;
    SPoint Right2;
    SRect MarkRect;
};

constexpr std::int16_t kFirstHeadKind = 1;
constexpr std::int16_t kLastHeadKind = 27;

// Draws the head of `kind` (1 to 27; 1 and unknown kinds draw nothing).
void DrawLineHead(std::int16_t kind, const LineHeadPoints &points, bool wide);
bool IsArrowHeadKind(std::int16_t kind);
