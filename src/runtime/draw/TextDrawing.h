#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Canvas.h"

#include <cstdint>
#include <string>
#include <utility>

// Names, descriptions and labels of shapes, drawn and measured on CurrentCanvas in drawing
// coordinates with the zoom and print conversions of the drawing state. The in-rectangle routines
// alone decide justification, line breaks ("|" or a natural break point) and the ".." of a last
// visible line; TextWidthPadded is the measure that shapes are sized by, so layout and drawing
// agree. Texts are Windows-1252 bytes.

constexpr std::int16_t kJustifyLeft = -2;
constexpr std::int16_t kJustifyRight = -1;
constexpr std::int16_t kJustifyCentre = 1;

void DrawTextAt(std::int32_t x, std::int32_t y, const std::string &text);
void DrawShortStringAt(std::int32_t x, std::int32_t y, const std::string &text);
void DrawShortStringZoomed(std::int32_t x, std::int32_t y, const std::string &text);
std::int32_t TextWidthPadded(const std::string &text);
std::int32_t TextHeightScaled(const std::string &text);
std::int32_t TextWidthDefaultSize(const std::string &text);
void TrimTrailingWhite(std::string &text);
void DrawTextInRect(std::string text, const SRect &r, std::int16_t justification, bool centreVertically);
// direction > 0: turned so lines advance to the right; < 0: to the left; 0: upright. The canvas
// font must already be turned (RotateFont).
void DrawTurnedTextInRect(std::string text, const SRect &r, std::int16_t justification, int direction);
// Draws nothing: sets r.Right and r.Bottom to what the word-wrapped text needs.
void DrawWrappedText(std::string text, SRect &r, std::int16_t wrapWidth);
std::string FitTextWithEllipsis(Canvas &canvas, const std::string &text, int width);
// Angle in tenths of a degree, counter-clockwise; taken modulo 3600.
void RotateFont(CanvasFont &font, int angle);

// Splits a line that became too wide at its last natural break point: (first line, rest).
std::pair<std::string, std::string> SplitTextLine(const std::string &line);

// Font name at most 31 characters. Apply the substitutions of the options when they are on.
void MapFontForSaving(std::string &name, std::int16_t &size);
void MapFontForDisplay(std::string &name, std::int16_t &size);
