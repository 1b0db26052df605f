#!/usr/bin/env python3
"""Draws the financing screens' icons into resources/images (PNG, @2x).

Plain geometry on a 4x supersampled canvas, no imaging library needed:
  python3 scripts/make-financing-images.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "images")
SS = 4


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0.0)] * (w * SS) for _ in range(h * SS)]

    def fill(self, inside, color, alpha=1.0):
        r, g, b = hexrgb(color)
        for y in range(self.h * SS):
            fy = (y + 0.5) / SS
            row = self.px[y]
            for x in range(self.w * SS):
                if inside((x + 0.5) / SS, fy):
                    row[x] = (r, g, b, alpha)

    def circle(self, cx, cy, rad, color, alpha=1.0):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad, color, alpha)

    def ring(self, cx, cy, rad, width, color):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - rad) <= width / 2, color)

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color, alpha)

    def line(self, ax, ay, bx, by, width, color):
        dx, dy = bx - ax, by - ay
        n = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / n))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2

        self.fill(inside, color)

    def polygon(self, pts, color, alpha=1.0):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        self.fill(inside, color, alpha)

    def save(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (SS * SS)
                if acc[3] > 0:
                    raw += bytes(int(round(acc[i] / acc[3])) for i in range(3))
                else:
                    raw += b"\0\0\0"
                raw.append(int(round(a * 255)))

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + "@2x.png"), "wb") as f:
            f.write(png)


W = "FFFFFF"


def badge(name, color, draw):
    c = Canvas(44, 44)
    c.circle(22, 22, 21, color)
    draw(c)
    c.save(name)


def clock(c):
    c.ring(22, 22, 11, 2.6, W)
    c.line(22, 22, 22, 14.5, 2.6, W)
    c.line(22, 22, 27.5, 24.5, 2.6, W)


def percent(c):
    c.ring(16, 16, 3.2, 2.4, W)
    c.ring(28, 28, 3.2, 2.4, W)
    c.line(29, 13, 15, 31, 2.6, W)


def safe(c):
    c.rect(12, 13, 32, 31, W)
    c.rect(14.5, 15.5, 29.5, 28.5, "2F3853")
    c.ring(22, 22, 3.6, 2.2, W)
    c.rect(14, 31, 17, 33.5, W)
    c.rect(27, 31, 30, 33.5, W)


def yuan(c):
    c.line(15, 12, 22, 21, 2.6, W)
    c.line(29, 12, 22, 21, 2.6, W)
    c.line(22, 21, 22, 33, 2.6, W)
    c.line(16, 22, 28, 22, 2.4, W)
    c.line(16, 27, 28, 27, 2.4, W)


def lever(c):
    c.polygon([(22, 24), (17, 33), (27, 33)], W)
    c.line(11, 27, 33, 17, 2.8, W)
    c.rect(9, 21, 14, 26, W)


def coins(c):
    for i, y in enumerate((29, 23.5, 18)):
        c.rect(13 + i, y - 2.3, 31 - i, y + 2.3, W)
        c.rect(14.5 + i, y - 0.8, 29.5 - i, y + 0.8, "3BAA6E")


def hourglass(c):
    c.line(14, 12, 30, 12, 2.6, W)
    c.line(14, 32, 30, 32, 2.6, W)
    c.polygon([(16, 13), (28, 13), (22, 22)], W)
    c.polygon([(22, 22), (16.5, 31), (27.5, 31)], W, 0.55)


def warning(c):
    c.polygon([(22, 10), (34, 32), (10, 32)], W)
    c.rect(20.8, 16.5, 23.2, 25.5, "E9573F")
    c.rect(20.8, 27.3, 23.2, 29.6, "E9573F")


def check(c, x0, y0, s, width, color):
    c.line(x0, y0 + 0.5 * s, x0 + 0.38 * s, y0 + 0.85 * s, width, color)
    c.line(x0 + 0.38 * s, y0 + 0.85 * s, x0 + s, y0 + 0.1 * s, width, color)


def main():
    badge("capital_period", "CDB091", clock)
    badge("stock_costs", "F0883A", percent)
    badge("bail_treasury", "4A90E2", safe)
    badge("bail_rmb", "FF4747", yuan)
    badge("capital_lever", "8E6BD8", lever)
    badge("capital_amount", "3BAA6E", coins)
    badge("payback_time", "E5B93C", hourglass)
    badge("bail_warning", "E9573F", warning)
    badge("rmb_yellow", "CDB091", yuan)

    c = Canvas(34, 34)
    c.ring(17, 17, 15, 2, "959595")
    c.save("agreement_normal")
    c = Canvas(34, 34)
    c.circle(17, 17, 16, "FF4747")
    check(c, 9, 9, 16, 2.8, W)
    c.save("agreement_selected")

    c = Canvas(33, 25)
    check(c, 3, 1, 27, 3.4, W)
    c.save("period_mark")

    # The recommended offer's corner ribbon.
    c = Canvas(37, 46)
    c.polygon([(4, 0), (33, 0), (33, 44), (18.5, 34), (4, 44)], "FF4747")
    c.polygon([(18.5, 7), (21.5, 14.5), (29, 15), (23, 20), (25, 27.5), (18.5, 23.5), (12, 27.5), (14, 20),
               (8, 15), (15.5, 14.5)], "F1C600")
    c.save("referential_arrow")

    c = Canvas(136, 136)
    c.circle(68, 68, 66, "CDB091")
    c.circle(68, 68, 54, "1D1D1D", 0.25)
    check(c, 38, 40, 60, 9, W)
    c.save("fundraising_success")


def cover(name, w, h, top):
    """The first visit's cover: the form dimmed but for the leverage buttons,
    with a pointer to them. Flat shapes only, drawn row by row."""
    x0, x1 = int(w * 0.03), int(w * 0.97)
    y0, y1 = top, top + int(w * 0.24)
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            inside = x0 <= x <= x1 and y0 <= y <= y1
            edge = inside and (x - x0 < 3 or x1 - x < 3 or y - y0 < 3 or y1 - y < 3)
            # A pointer under the box: a stem and a head.
            cx = w // 2
            stem = abs(x - cx) <= 3 and y1 + 40 <= y <= y1 + 160
            head = y1 + 12 <= y <= y1 + 52 and abs(x - cx) <= (y - y1 - 12)
            if edge or stem or head:
                raw += bytes((255, 255, 255, 255))
            elif inside:
                raw += bytes((0, 0, 0, 0))
            else:
                raw += bytes((0, 0, 0, 166))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + "@2x.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    cover("speed_capital_cover", 750, 1334, 370)
    cover("speed_capital_cover_small", 640, 960, 300)
    main()
