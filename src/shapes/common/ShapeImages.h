#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

class TDgmShape;

// Icons and pictures of a shape, looked up in the current document's tables (user icons and
// pictures) or among the built-in icons. A number that names no slot draws nothing.

// Picture number `PictureID` (11000 to 11999) of the document into r, by the document's picture
// transparency setting.
void DrawPictureInRect(std::int16_t PictureID, const SRect &r, const SRect *clip = nullptr);
// The shape's icon or picture in r: a 32 (64 for a large picture) box centred across r, down its
// middle or near its top, clipped to r. An icon is drawn in the shape's colour, with `Filled` on
// its background.
void DrawIconInRect(const TDgmShape &shape, std::int16_t IconNum, const SRect &r, bool AtTop, bool Filled);
