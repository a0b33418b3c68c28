#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

// The 48 outline figures and the interaction frame of free figure shapes, drawn on the current
// canvas through the zoomed, print-scaled routines. The caller sets pen, font and colours first;
// `filled` closes each figure in `fill`, otherwise the brush stays clear.

void DrawPolygonFigure(std::int16_t polygonType, const SRect &box, bool filled, SystemColor fill);
// The area a figure's text is placed in: the box shrunk by 4 (the front box of the stacks).
SRect PolygonTextArea(std::int16_t polygonType, const SRect &box);
// The text in `area`: place 0 (or out of range) centred, 1 to 9 a fitted box at one of nine places.
void DrawPolygonText(const std::string &text, const SRect &area, int textPlace);
// Where `DrawPolygonText` puts a fitted text box of the given size (places 1 to 9).
SRect PlaceTextBox(const SRect &area, const SRect &fitted, int textPlace);
// The interaction frame: the frame, the operator tab and word, and one band per "|" fragment.
void DrawInteractionFrame(const SRect &box, int frameOperator, const std::string &displayName);
// The bands of an interaction frame's fragments: their top offsets from the frame's top.
int InteractionFrameBandHeight(const SRect &box, const std::string &displayName);
