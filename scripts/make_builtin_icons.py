#!/usr/bin/env python3
"""Draws the program's built-in 32 x 32 one-bit icons and writes them as C++ data.

Each icon is composed from a few simple figures chosen by its number, so every number has its own
picture. Run: python3 scripts/make_builtin_icons.py > src/app/core/BuiltInIconData.inc
"""
import math

N = 32


def blank():
    return [[0] * N for _ in range(N)]


def plot(g, x, y):
    if 0 <= x < N and 0 <= y < N:
        g[y][x] = 1


def line(g, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        plot(g, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))


def rect(g, l, t, r, b, fill=False):
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            if fill or y in (t, b) or x in (l, r):
                plot(g, x, y)


def ellipse(g, l, t, r, b, fill=False):
    cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            d = ((x - cx) / max(rx, .5)) ** 2 + ((y - cy) / max(ry, .5)) ** 2
            if d <= 1.0 and (fill or d >= (1 - 2.2 / max(rx, ry, 1))):
                plot(g, x, y)


def polygon(g, pts):
    for a, b in zip(pts, pts[1:] + pts[:1]):
        line(g, *a, *b)


def arrow(g, x0, y0, x1, y1):
    line(g, x0, y0, x1, y1)
    ang = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        a = ang + math.pi + s * 0.5
        line(g, x1, y1, round(x1 + 5 * math.cos(a)), round(y1 + 5 * math.sin(a)))


def person(g):
    ellipse(g, 12, 2, 19, 9)
    line(g, 15, 10, 15, 20)
    line(g, 8, 13, 23, 13)
    line(g, 15, 20, 9, 29)
    line(g, 15, 20, 21, 29)


def database(g):
    ellipse(g, 6, 3, 25, 10)
    line(g, 6, 7, 6, 26)
    line(g, 25, 7, 25, 26)
    ellipse(g, 6, 23, 25, 29)


def document(g):
    polygon(g, [(7, 3), (20, 3), (25, 8), (25, 29), (7, 29)])
    line(g, 20, 3, 20, 8)
    line(g, 20, 8, 25, 8)
    for y in (13, 17, 21, 25):
        line(g, 10, y, 22, y)


def gear(g):
    ellipse(g, 9, 9, 22, 22)
    ellipse(g, 13, 13, 18, 18, True)
    for k in range(8):
        a = k * math.pi / 4
        line(g, round(15.5 + 7 * math.cos(a)), round(15.5 + 7 * math.sin(a)),
             round(15.5 + 12 * math.cos(a)), round(15.5 + 12 * math.sin(a)))


def clock(g):
    ellipse(g, 3, 3, 28, 28)
    line(g, 15, 15, 15, 7)
    line(g, 15, 15, 21, 18)


def monitor(g):
    rect(g, 3, 4, 28, 22)
    rect(g, 6, 7, 25, 19)
    line(g, 15, 23, 15, 26)
    line(g, 9, 27, 22, 27)


def cloud(g):
    ellipse(g, 3, 12, 14, 24)
    ellipse(g, 9, 6, 22, 20)
    ellipse(g, 17, 11, 29, 24)
    line(g, 8, 24, 24, 24)


def star(g):
    pts = []
    for k in range(10):
        r = 13 if k % 2 == 0 else 5
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((round(15.5 + r * math.cos(a)), round(16 + r * math.sin(a))))
    polygon(g, pts)


def diamond(g):
    polygon(g, [(15, 2), (29, 16), (15, 29), (2, 16)])


def house(g):
    polygon(g, [(4, 14), (16, 3), (28, 14)])
    rect(g, 7, 14, 25, 28)
    rect(g, 13, 19, 18, 28)


def envelope(g):
    rect(g, 3, 8, 28, 24)
    line(g, 3, 8, 15, 17)
    line(g, 28, 8, 16, 17)


def key(g):
    ellipse(g, 3, 10, 13, 20)
    line(g, 13, 15, 28, 15)
    line(g, 24, 15, 24, 20)
    line(g, 28, 15, 28, 19)


def flag(g):
    line(g, 7, 3, 7, 29)
    polygon(g, [(7, 4), (26, 9), (7, 15)])


def battery(g):
    rect(g, 3, 10, 26, 22)
    rect(g, 27, 13, 29, 19, True)


def bell(g):
    polygon(g, [(9, 22), (10, 10), (15, 5), (20, 10), (22, 22)])
    line(g, 6, 22, 25, 22)
    ellipse(g, 14, 24, 17, 27, True)


BASES = [person, database, document, gear, clock, monitor, cloud, star, diamond, house,
         envelope, key, flag, battery, bell]


# Business-process marks (1169 to 1204): drawn small and centred, since they sit inside the 50-pixel
# event circles and gateway diamonds and at the foot of activities.

def fill_polygon(g, pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    for y in range(min(ys), max(ys) + 1):
        for x in range(min(xs), max(xs) + 1):
            inside = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                plot(g, x, y)
    polygon(g, pts)


def shape(pts, filled):
    return lambda g: fill_polygon(g, pts) if filled else polygon(g, pts)


def square_plus(g):
    rect(g, 9, 9, 22, 22)
    line(g, 15, 12, 15, 19)
    line(g, 12, 15, 19, 15)
    line(g, 16, 12, 16, 19)
    line(g, 12, 16, 19, 16)


def loop_arrow(g):
    for k in range(0, 300, 6):
        a = math.radians(k - 60)
        plot(g, round(15.5 + 6 * math.cos(a)), round(15.5 + 6 * math.sin(a)))
    line(g, 18, 9, 21, 12)
    line(g, 18, 9, 22, 8)


def bars(vertical):
    def draw(g):
        for k in (11, 15, 19):
            if vertical:
                rect(g, k, 10, k + 1, 21, True)
            else:
                rect(g, 10, k, 21, k + 1, True)
    return draw


def tilde(g):
    for x in range(9, 23):
        y = round(15.5 - 2.5 * math.sin((x - 9) / 14 * 2 * math.pi))
        plot(g, x, y)
        plot(g, x, y + 1)


def two_triangles(filled):
    def draw(g):
        shape([(8, 15), (15, 10), (15, 20)], filled)(g)
        shape([(15, 15), (22, 10), (22, 20)], filled)(g)
    return draw


def small_envelope(filled):
    def draw(g):
        if filled:
            rect(g, 9, 11, 22, 20, True)
        else:
            rect(g, 9, 11, 22, 20)
        line(g, 9, 11, 15, 16)
        line(g, 22, 11, 16, 16)
        if filled:
            for x, y in ((10, 12), (11, 13), (12, 13), (13, 14), (14, 15), (21, 12), (20, 13), (19, 13),
                         (18, 14), (17, 15)):
                g[y][x] = 0
    return draw


def small_person(g):
    ellipse(g, 12, 7, 18, 13)
    polygon(g, [(9, 23), (10, 17), (14, 15), (17, 15), (21, 17), (22, 23)])


def hand(g):
    for x in (10, 13, 16, 19):
        rect(g, x, 9 + (x == 10) * 3, x + 1, 17)
    polygon(g, [(10, 17), (22, 17), (22, 22), (12, 24), (9, 21)])
    line(g, 21, 14, 23, 12)


def table(g):
    rect(g, 8, 10, 23, 21)
    rect(g, 8, 10, 23, 13, True)
    line(g, 12, 10, 12, 21)
    line(g, 8, 17, 23, 17)


def gears(g):
    for cx, cy, r in ((13, 13, 4), (19, 19, 4)):
        ellipse(g, cx - r, cy - r, cx + r, cy + r)
        for k in range(8):
            a = k * math.pi / 4
            line(g, round(cx + r * math.cos(a)), round(cy + r * math.sin(a)),
                 round(cx + (r + 2) * math.cos(a)), round(cy + (r + 2) * math.sin(a)))


def scroll(g):
    polygon(g, [(11, 8), (22, 8), (20, 23), (9, 23)])
    for y in (12, 15, 18):
        line(g, 12, y, 19, y)


def small_clock(g):
    ellipse(g, 8, 8, 23, 23)
    line(g, 15, 15, 15, 10)
    line(g, 15, 15, 19, 17)
    for a in range(12):
        t = a * math.pi / 6
        plot(g, round(15.5 + 6 * math.cos(t)), round(15.5 + 6 * math.sin(t)))


def chevron(filled):
    return shape([(15, 8), (22, 22), (15, 16), (9, 22)], filled)


def page(g):
    polygon(g, [(10, 8), (21, 8), (21, 23), (10, 23)])
    for y in (11, 14, 17, 20):
        line(g, 12, y, 19, y)


def bolt(filled):
    return shape([(9, 22), (13, 10), (17, 16), (22, 8), (19, 21), (15, 15)], filled)


def right_arrow(filled):
    return shape([(8, 13), (16, 13), (16, 9), (23, 15), (16, 21), (16, 17), (8, 17)], filled)


def cross(filled):
    return shape([(9, 11), (11, 9), (15, 13), (19, 9), (21, 11), (17, 15), (21, 19), (19, 21), (15, 17),
                  (11, 21), (9, 19), (13, 15)], filled)


def triangle(filled):
    return shape([(15, 8), (22, 21), (9, 21)], filled)


def pentagon_points(r, cx=15.5, cy=16):
    return [(round(cx + r * math.cos(-math.pi / 2 + k * 2 * math.pi / 5)),
             round(cy + r * math.sin(-math.pi / 2 + k * 2 * math.pi / 5))) for k in range(5)]


def pentagon(filled):
    return shape(pentagon_points(8), filled)


def plus(filled):
    return shape([(13, 8), (18, 8), (18, 13), (23, 13), (23, 18), (18, 18), (18, 23), (13, 23), (13, 18),
                  (8, 18), (8, 13), (13, 13)], filled)


def disc(g):
    ellipse(g, 9, 9, 22, 22, True)


def event_gateway(g):
    ellipse(g, 6, 6, 25, 25)
    ellipse(g, 8, 8, 23, 23)
    polygon(g, pentagon_points(5))


def thick_circle(g):
    for d in range(3):
        ellipse(g, 8 + d, 8 + d, 23 - d, 23 - d)


def asterisk(g):
    for x0, y0, x1, y1 in ((15, 7, 15, 24), (16, 7, 16, 24), (7, 15, 24, 15), (7, 16, 24, 16),
                           (9, 9, 22, 22), (22, 9, 9, 22)):
        line(g, x0, y0, x1, y1)


def circle_plus(g):
    ellipse(g, 7, 7, 24, 24)
    line(g, 15, 10, 15, 21)
    line(g, 16, 10, 16, 21)
    line(g, 10, 15, 21, 15)
    line(g, 10, 16, 21, 16)


SPECIAL = {
    1169: square_plus, 1170: loop_arrow, 1171: bars(True), 1172: bars(False), 1173: tilde,
    1174: two_triangles(False), 1175: small_envelope(True), 1176: small_envelope(False), 1177: small_person,
    1178: hand, 1179: table, 1180: gears, 1181: scroll, 1182: small_clock, 1183: chevron(False),
    1184: chevron(True), 1185: page, 1186: bolt(False), 1187: bolt(True), 1188: right_arrow(False),
    1189: right_arrow(True), 1190: cross(False), 1191: cross(True), 1192: two_triangles(True),
    1193: triangle(False), 1194: triangle(True), 1195: pentagon(False), 1196: pentagon(True),
    1197: plus(False), 1198: plus(True), 1199: disc, 1200: event_gateway, 1201: thick_circle,
    1203: asterisk, 1204: circle_plus,
}


def mark(g, n):
    """A small distinguishing mark in a corner: the number's low bits as dots."""
    for bit in range(4):
        if (n >> bit) & 1:
            rect(g, 1 + bit * 3, 30, 2 + bit * 3, 31, True)


def icon(n):
    g = blank()
    if n in SPECIAL:
        SPECIAL[n](g)
        return rows_of(g)
    k = n - 1000
    BASES[k % len(BASES)](g)
    variant = (k // len(BASES)) % 4
    if variant == 1:
        rect(g, 0, 0, 31, 31)
    elif variant == 2:
        arrow(g, 20, 30, 30, 20)
    elif variant == 3:
        ellipse(g, 24, 1, 30, 7, True)
    mark(g, k // (len(BASES) * 4))
    return rows_of(g)


def rows_of(g):
    rows = []
    for y in range(N):
        v = 0
        for x in range(N):
            v |= g[y][x] << (31 - x)
        rows.append(v)
    return rows


PRESENT = set(range(1000, 1007)) | {1008, 1017} | set(range(1021, 1025)) | {1040, 1041} | set(range(1100, 1169))

print("// Generated by scripts/make_builtin_icons.py: {present, 32 rows, leftmost pixel in the top bit}.")
for n in range(1000, 1205):
    rows = ", ".join("0x%08X" % r for r in icon(n))
    print("{%s, {%s}}, // %d" % ("true" if n in PRESENT else "false", rows, n))
