#pragma once

#include <cstdint>
#include <string>

// The small value types that every subsystem shares: 16-bit drawing coordinates and the stored
// colour. Drawing coordinates are pixels at 100 % zoom on screen and points on paper.

using MessageNumber = std::int16_t;
using CommandNumber = std::int16_t;

struct SPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;

    friend bool operator==(const SPoint &, const SPoint &) = default;
};

struct SRect {
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;

    SPoint TopLeft() const { return {Left, Top}; }
    SPoint BottomRight() const { return {Right, Bottom}; }
    void SetTopLeft(SPoint p)
    {
        Left = p.X;
        Top = p.Y;
    }
    void SetBottomRight(SPoint p)
    {
        Right = p.X;
        Bottom = p.Y;
    }

    friend bool operator==(const SRect &, const SRect &) = default;
};

// The stored form of a colour: each 8-bit component in the high byte of a 16-bit word.
struct RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;

    friend bool operator==(const RGBColor &, const RGBColor &) = default;
};

// A long text kept as single-byte characters, lines ended by CR alone; its length is size().
// (A "character block" of the original design: pointer and 32-bit length in one value.)
using CharBlock = std::string;

// In memory a colour is a 32-bit system colour value: red in the low byte, then green, then blue.
using SystemColor = std::uint32_t;
