#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMyBitmap;

// The hexadecimal pixel texts pictures are stored in, and the one-bit 32 x 32 icon masks.
// Three forms exist side by side and must not be mixed up:
//   RGB by pixels   6 digits RRGGBB per pixel (picture shapes in XML, title block, charts)
//   BGR by scan line 6 digits BBGGRR per pixel (picture tables, the icon editor)
//   icon mask       "000000" for a set bit, "FFFFFF" for a clear one, 6,144 characters
// Rows run top to bottom, pixels left to right, digits upper case without separators. Readers
// accept the run shorthand c[n] (n copies of c). Text from a file is checked before use: a short
// or ragged text gives a blank (white) picture, never a read past its end.

// 32 rows; column 0 is the most significant bit of its row.
using IconMask = std::array<std::uint32_t, 32>;
constexpr int kIconMaskSize = 32;
constexpr std::size_t kIconMaskTextLength = 32 * 32 * 6;

void BitmapToHexByPixels(const TMyBitmap &bitmap, std::string &text);
// Converts the bitmap to 24 bits first.
void BitmapToHex(TMyBitmap &bitmap, std::string &text);
std::unique_ptr<TMyBitmap> HexToBitmap16(int width, int height, std::string text);
std::unique_ptr<TMyBitmap> HexToBitmap(int width, int height, std::string text);
// True when the text held every pixel of the bitmap; otherwise the bitmap is left white.
bool HexToBitmapPixels(const std::string &text, TMyBitmap &bitmap);
void IconMaskToHex(const IconMask &mask, std::string &text);
// False (and a clear mask) for a text too short to hold a whole mask.
bool HexToIconMask(const std::string &text, IconMask &mask);
// Draws the set bits in the pen colour over the rectangle, filled first with the background in
// `brushStyle` unless that is clear. The rectangle is in drawing units at 100 %.
void DrawIconMask(const SRect &r, std::int16_t zoomLevel, BrushStyle brushStyle, SystemColor background,
                  const IconMask *mask);
bool IconMaskBit(const IconMask &mask, int column, int row);
void SetIconMaskBit(IconMask &mask, int column, int row, bool set);

void BytesToHex(const unsigned char *bytes, std::size_t count, std::string &text);
// False, with the buffer untouched, when the text does not hold 2 x count hexadecimal digits.
bool HexToBytes(const std::string &text, unsigned char *buffer, std::size_t count);
// Expands c[n] runs, one after another from the first "[", each with the first "]" of the text.
// Stops at a malformed run, and once the text reaches `limit` characters.
void ExpandHexRuns(std::string &text, std::size_t limit = 64 * 1024 * 1024);
SystemColor RGBToColor(int red, int green, int blue);
char HexDigitChar(int value);
int HexDigitValue(char c);
std::string ByteToHexPair(int value);
int HexPairValue(const std::string &text);
std::string ByteValueText(int number);
