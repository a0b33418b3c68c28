#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

class TDgmShape;

// Figures the structure chart and data flow shapes share. Coordinates are drawing coordinates at
// 100 %; everything goes through the drawing layer's zoomed, print-scaled routines on its current
// canvas, and does nothing without one.

// The fill of a shape's body: its fill or background colour while the layer draws in colour, white
// otherwise.
SystemColor BodyFillColor(const TDgmShape &shape);

// Outlines with the current pen and no fill, whatever the brush was; the brush is left as it was.
void FrameRectOnly(const SRect &r);
void FrameOvalOnly(const SRect &r);
void FrameRoundRectOnly(const SRect &r, std::int16_t cornerW, std::int16_t cornerH);

void LineZoomed(SPoint from, SPoint to);
void PolylineZoomed(std::initializer_list<SPoint> points);
// A closed figure filled with a solid brush of `fill` and outlined with the current pen; the brush
// is left clear.
void PolygonZoomed(std::span<const SPoint> points, SystemColor fill);

// The pen width of the thick outlines (library, global data and subsystem modules): 2, or 4 on
// paper, where a 2-pixel line would look as thin as a hairline on screen.
int ThickPenWidth();

// A 16-bit drawing value, clamped rather than wrapped.
std::int16_t Clamp16(long value);

// The text of a node's number: the view's diagram number prefix, the number, and "*" when the node
// explodes into a diagram of its own kind.
std::string NodeNumberText(std::int16_t number, bool explodes);
