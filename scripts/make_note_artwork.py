#!/usr/bin/env python3
"""Draws the two note pictures that captions of styles 4 and 5 lay over a diagram.

The pictures are our own: a sheet of yellow paper, slightly turned, held by a pin or a staple.
Black is the transparent colour of both, so everything outside the sheet is pure black and the
paper and its shading never use it. Writes 24-bit PNG files with the standard library only.

    python3 scripts/make_note_artwork.py src/shapes/resources
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixels[y * width + x])

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(v)))


def inside_turned(x, y, cx, cy, hw, hh, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u = dx * c + dy * s
    v = -dx * s + dy * c
    return abs(u) <= hw and abs(v) <= hh, u, v


def paper(width, height, angle, margin):
    cx, cy = width / 2.0, height / 2.0 + margin / 3.0
    hw, hh = width / 2.0 - margin, height / 2.0 - margin
    px = [(0, 0, 0)] * (width * height)
    for y in range(height):
        for x in range(width):
            inside, u, v = inside_turned(x, y, cx, cy, hw, hh, angle)
            if inside:
                # Warm yellow, a little darker towards the lower edge and along ruled lines.
                shade = 1.0 - 0.12 * (v + hh) / (2 * hh)
                r, g, b = 255 * shade, 236 * shade, 140 * shade
                if int(v + hh) % 22 == 21 and v > -hh + 40:
                    r, g, b = r * 0.9, g * 0.9, b * 0.97
                # Curled lower right corner: a paler triangle.
                if u + v > hw + hh - 34:
                    r, g, b = 250, 248, 215
                px[y * width + x] = (clamp(max(r, 1)), clamp(max(g, 1)), clamp(max(b, 1)))
            else:
                # A soft grey shadow down and right of the sheet.
                inside2, _, _ = inside_turned(x - 5, y - 6, cx, cy, hw, hh, angle)
                if inside2:
                    px[y * width + x] = (96, 96, 96)
    return px, cx, cy, hh, angle


def put_disc(px, width, height, cx, cy, radius, colour, light):
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            if 0 <= x < width and 0 <= y < height:
                d = math.hypot(x - cx, y - cy)
                if d <= radius:
                    t = max(0.0, 1.0 - math.hypot(x - (cx - radius / 3), y - (cy - radius / 3)) / radius)
                    c = tuple(clamp(colour[i] + (light[i] - colour[i]) * t * t) for i in range(3))
                    px[y * width + x] = tuple(max(1, v) for v in c)


def pinned_note(path):
    w, h = 211, 230
    px, cx, cy, hh, angle = paper(w, h, -0.05, 16)
    top_x = cx + math.sin(-angle) * (hh - 14)
    top_y = cy - math.cos(angle) * (hh - 14)
    put_disc(px, w, h, top_x + 3, top_y + 4, 13, (70, 70, 70), (70, 70, 70))  # shadow
    put_disc(px, w, h, top_x, top_y, 13, (170, 20, 20), (255, 170, 160))
    write_png(path, w, h, px)


def stapled_note(path):
    w, h = 391, 395
    px, cx, cy, hh, angle = paper(w, h, 0.04, 24)
    # A staple across the upper left corner: two bright strokes with a dark edge.
    x0, y0 = 40, 58
    for t in range(0, 70):
        for k in range(-3, 4):
            x = int(x0 + t * 0.8 + k * 0.6)
            y = int(y0 - t * 0.6 + k * 0.8)
            if 0 <= x < w and 0 <= y < h:
                edge = abs(k) == 3
                px[y * w + x] = (90, 90, 100) if edge else (205, 208, 215)
    write_png(path, w, h, px)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    pinned_note(os.path.join(out, "pinnote.png"))
    stapled_note(os.path.join(out, "staplenote.png"))


if __name__ == "__main__":
    main()
