#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

class TypedBlock;

// Byte order between the blocks in memory and the big-endian files. Every binary file is written
// most significant byte first; the few records and block kinds that stay little-endian on file
// are simply not converted.

std::uint16_t Swap16(std::uint16_t value);
std::uint32_t Swap32(std::uint32_t value);
std::uint32_t SwapLongWord(std::uint32_t value);
std::uint32_t SwapLongRow(std::uint32_t value);

// Memory SRect (Left, Top, Right, Bottom as little-endian words) to its file form (Top, Left,
// Bottom, Right, big-endian) and back: each 4-byte half reversed.
void SwapRect(const std::uint8_t *rect, std::uint8_t *output);

// Exchanges the bytes at p and p + 1 for p = start, start + 2, ... while p < length (1-based).
void SwapBytePairs(std::uint8_t *buffer, int start, int length);

void ExchangeLongs(std::int32_t &a, std::int32_t &b);

// Fixed-point numbers on file: the value × 10,000, truncated towards zero, as a 32-bit word in
// file order (the value returned is what a little-endian machine keeps in memory).
std::uint32_t FloatToFixedBE(float value);
float FixedBEToFloat(std::uint32_t fileOrder);
// The same without the swap: the integer that the file holds.
std::int32_t FloatToFixed(float value);
float FixedToFloat(std::int32_t fixed);

// Stored colour: each component × 256 in a 16-bit word (the stream writes the words big-endian).
void ColorToRGBColor(SystemColor color, RGBColor &stored);
SystemColor RGBColorToColor(const RGBColor &stored);

enum class SwapDirection { ToFile, FromFile };

// Converts a block of `length` bytes in place between memory and file order by its kind. From
// file: counts first, then the records they count; to file: records first, then the counts. The
// records touched never go beyond `length` or the block, whatever the counts say.
void SwapTypedBlock(TypedBlock &block, std::int16_t kind, std::int64_t length, SwapDirection direction);
