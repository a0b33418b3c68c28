#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/PixelText.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class FeedbackOverlay;
class TMyBitmap;

// The small figures that shape drawings share: selection handles, the marks of clipped and
// suppressed compartments, the child-diagram indicator, the object ID tag, the picture of a
// scroll bar, and icons and pictures fitted into a rectangle. All go through the drawing layer's
// zoomed, print-scaled routines on its current canvas; `color` is the shape's colour when the
// layer draws in colour and black otherwise.

// Handles are 6 by 6 device pixels centred on a zoomed point. While a view has installed its
// overlay the handles are toggled there (drawing the same handles twice takes them away);
// otherwise they are inverted on the current canvas, which toggles the same way.
void SetHandleOverlay(FeedbackOverlay *overlay);
FeedbackOverlay *HandleOverlay();

// The middles of a rectangle's four sides (left, right, top, bottom), the places of side handles.
void AddSideHandles(const SRect &r, std::vector<SPoint> &centres);
void AddPointHandles(std::span<const SPoint> points, std::vector<SPoint> &centres);
// Draws one handle per centre in silver (on the overlay: framed in the feedback pen's colour).
void DrawHandles(std::span<const SPoint> centres);

void DrawClippedViewArrow(const SRect &r, SystemColor color);
void DrawSuppressedViewDots(const SRect &r, SystemColor color);
void DrawChildDiagramIndicator(const SRect &r, std::int16_t offset, SystemColor color);

// The tag of an object ID centred on `at`: 40 by 14, yellow, framed black, the number in red.
SRect ObjectIDTagRect(SPoint at);
void DrawObjectIDTag(SPoint at, std::int16_t id);

// The scroll bar picture of screen widgets inside `extent`: styles 1 (end boxes with block
// arrows), 2 (triangles) and 3 (a filled strip with a rounded track).
void DrawStaticScrollBarIn(const SRect &extent, std::int16_t style, bool vertical, SystemColor color,
                           SystemColor background);

// Picture transparency of a document: 0 none, 1 white, 2 black, 3 the top-left pixel's colour.
constexpr std::int16_t kTransparencyNone = 0;
constexpr std::int16_t kTransparencyFirst = 3;

// Draws a picture into r: one smaller than 32 pixels both ways at its own size, centred; any other
// stretched into r. Nothing for a missing or empty picture. Drawing is clipped to r, and to
// `clip` as well when one is given.
void DrawBitmapInRect(const TMyBitmap *picture, const SRect &r, std::int16_t transparency, const SRect *clip = nullptr);
// Where a picture lands in r (the rule of DrawBitmapInRect), in drawing coordinates.
SRect BitmapPlaceInRect(int width, int height, const SRect &r);

// The box of an icon in r: 32 (or 64 for a large picture) square, centred across; down the
// middle or, at the top, centred 20 (36) below r's top. What is drawn there is clipped to r's
// top and bottom (ClippedIconBox).
SRect IconBoxInRect(const SRect &r, bool large, bool atTop);
SRect ClippedIconBox(const SRect &box, const SRect &r);
// A one-bit icon in `color` at `box`, clipped to `clip`; with `filled` its background painted in
// `background`.
void DrawIconMaskIn(const IconMask &mask, const SRect &box, const SRect &clip, SystemColor color, bool filled,
                    SystemColor background);

// Image numbers: 1000 to 1204 built-in icons, 10000 to 10999 the document's icons, 11000 to
// 11999 its pictures. Anything else names nothing.
enum class ImageKind { None, BuiltInIcon, UserIcon, Picture };
ImageKind ImageKindOf(std::int16_t number);
// Gives 0 for a number that names no slot, so a number read from a file can be used safely.
std::int16_t CheckedImageNumber(std::int16_t number);
