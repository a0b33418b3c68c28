#!/usr/bin/env python3
"""Draws the palette tool cursors of the diagram windows (32 x 32 PNG, black with a white halo).

Each cursor is a cross hair whose centre is the hot spot, with a small picture of what the tool
makes in the lower right corner. Run from the source root; writes src/app/resources/cursors/.
"""
import math
import os
import struct
import zlib

SIZE = 32
OUT = os.path.join("src", "app", "resources", "cursors")


class Picture:
    def __init__(self):
        self.px = [[0] * SIZE for _ in range(SIZE)]  # 0 clear, 1 black

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = 1

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))

    def rect(self, x0, y0, x1, y1, fill=False):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.dot(x, y)

    def ellipse(self, cx, cy, rx, ry, fill=False):
        for i in range(360):
            a = math.radians(i)
            self.dot(round(cx + rx * math.cos(a)), round(cy + ry * math.sin(a)))
        if fill:
            for y in range(cy - ry, cy + ry + 1):
                for x in range(cx - rx, cx + rx + 1):
                    if ((x - cx) / max(rx, 1)) ** 2 + ((y - cy) / max(ry, 1)) ** 2 <= 1:
                        self.dot(x, y)

    def arrow_head(self, x, y):
        self.line(x, y, x - 3, y - 3)
        self.line(x, y, x - 3, y + 3)

    def png(self):
        rows = b""
        for y in range(SIZE):
            row = b"\x00"
            for x in range(SIZE):
                if self.px[y][x]:
                    row += b"\x00\x00\x00\xff"
                elif any(self.px[yy][xx] for yy in range(max(0, y - 1), min(SIZE, y + 2))
                         for xx in range(max(0, x - 1), min(SIZE, x + 2))):
                    row += b"\xff\xff\xff\xff"
                else:
                    row += b"\x00\x00\x00\x00"
            rows += row

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def cross(p):
    p.line(16, 8, 16, 14)
    p.line(16, 18, 16, 24)
    p.line(8, 16, 14, 16)
    p.line(18, 16, 24, 16)


# The glyphs, drawn in the box 20..31 x 20..31.
def caption(p):
    p.line(21, 21, 30, 21); p.line(25, 21, 25, 30)  # a "T"
def module(p):
    p.rect(20, 22, 31, 29)
def stub(p):
    p.rect(20, 22, 31, 29); p.line(22, 22, 22, 29); p.line(29, 22, 29, 29)
def connection(p):
    p.line(20, 30, 31, 21); p.arrow_head(31, 21)
def couple(p):
    p.ellipse(22, 26, 2, 2); p.line(24, 26, 31, 26); p.arrow_head(31, 26)
def symbol(p):
    p.line(25, 20, 31, 26); p.line(31, 26, 25, 31); p.line(25, 31, 20, 26); p.line(20, 26, 25, 20)
def process(p):
    p.ellipse(26, 26, 5, 5)
def store(p):
    p.line(20, 22, 31, 22); p.line(20, 29, 31, 29); p.line(20, 22, 20, 29)
def external(p):
    p.rect(20, 21, 31, 30, fill=False); p.rect(21, 22, 30, 29)
def flow(p):
    p.line(20, 26, 31, 26); p.arrow_head(31, 26)
def entity(p):
    p.rect(20, 22, 31, 30); p.line(20, 25, 31, 25)
def relation(p):
    symbol(p); p.line(21, 26, 30, 26)
def subdiagram(p):
    p.rect(20, 20, 28, 27); p.rect(23, 23, 31, 30)
def structure(p):
    p.rect(20, 20, 31, 31); p.line(20, 26, 31, 26); p.line(26, 20, 26, 31)
def state(p):
    p.rect(20, 22, 31, 30); p.dot(21, 23); p.dot(30, 23); p.dot(21, 29); p.dot(30, 29)
def cbar(p):
    p.rect(20, 25, 31, 27, fill=True)
def path(p):
    p.line(20, 30, 24, 22); p.line(24, 22, 27, 29); p.line(27, 29, 31, 21)
def field(p):
    p.rect(20, 23, 31, 29); p.line(22, 25, 22, 27)
def button(p):
    p.rect(20, 22, 31, 29); p.line(21, 30, 31, 30); p.line(31, 23, 31, 30)
def menu(p):
    p.rect(20, 20, 31, 31); p.line(22, 23, 29, 23); p.line(22, 26, 29, 26); p.line(22, 29, 29, 29)
def browse(p):
    p.ellipse(24, 24, 3, 3); p.line(27, 27, 31, 31)
def table(p):
    p.rect(20, 20, 31, 31); p.line(20, 24, 31, 24); p.line(20, 28, 31, 28); p.line(25, 20, 25, 31)
def task(p):
    p.ellipse(26, 26, 5, 4); p.line(21, 26, 31, 26)
def obj(p):
    p.rect(20, 22, 31, 30); p.line(22, 27, 29, 27)
def device(p):
    p.rect(20, 23, 31, 30); p.line(20, 23, 23, 20); p.line(23, 20, 31, 20); p.line(31, 20, 31, 23)
def processor(p):
    p.rect(21, 21, 30, 30); p.rect(24, 24, 27, 27, fill=True)
def isr(p):
    p.line(26, 20, 22, 26); p.line(22, 26, 29, 26); p.line(29, 26, 24, 31)
def resource(p):
    p.ellipse(26, 22, 5, 2); p.line(21, 22, 21, 30); p.line(31, 22, 31, 30); p.ellipse(26, 30, 5, 1)
def plus(p):
    p.line(26, 20, 26, 31); p.line(20, 26, 31, 26)
def shape(p):
    p.line(20, 31, 25, 20); p.line(25, 20, 31, 31); p.line(20, 31, 31, 31)


CURSORS = {
    "caption2": caption, "module2": module, "stub2": stub, "connection2": connection, "couple2": couple,
    "symbol2": symbol, "process2": process, "store2": store, "external2": external, "flow2": flow,
    "entity2": entity, "relation2": relation, "subdiagram2": subdiagram, "structure2": structure,
    "state2": state, "cbar2": cbar, "path2": path, "field2": field, "button2": button, "menu2": menu,
    "browse3": browse, "table2": table, "task2": task, "object2": obj, "device2": device,
    "processor2": processor, "isr2": isr, "resource2": resource, "plus2": plus, "shape2": shape,
}

os.makedirs(OUT, exist_ok=True)
for name, glyph in CURSORS.items():
    picture = Picture()
    cross(picture)
    glyph(picture)
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(picture.png())
with open(os.path.join("src", "app", "resources", "cursors.qrc"), "w") as f:
    f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/cursors\">\n")
    for name in sorted(CURSORS):
        f.write(f"    <file alias=\"{name}.png\">cursors/{name}.png</file>\n")
    f.write("</qresource>\n</RCC>\n")
