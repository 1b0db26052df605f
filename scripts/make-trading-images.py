#!/usr/bin/env python3
"""Draws the position detail's icons into resources/images (PNG, @2x), with
the canvas of the financing icons:
  python3 scripts/make-trading-images.py
"""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "financing_images", os.path.join(os.path.dirname(__file__), "make-financing-images.py"))
fin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fin)
Canvas, badge, W = fin.Canvas, fin.badge, fin.W


def shares(c):
    for i, y in enumerate((30, 24, 18, 12)):
        c.rect(13, y - 2, 31, y + 2, W, 1.0 - 0.15 * i)


def available(c):
    for y in (14, 22, 30):
        c.circle(13.5, y, 1.8, W)
        c.rect(18, y - 1.3, 31, y + 1.3, W)


def rate(c):
    c.line(11, 30, 18, 22, 2.6, W)
    c.line(18, 22, 23, 26, 2.6, W)
    c.line(23, 26, 32, 14, 2.6, W)
    c.polygon([(33.5, 11.5), (33.5, 19), (27, 13)], W)


def value(c):
    for x, h in ((13, 8), (20, 14), (27, 19)):
        c.rect(x, 32 - h, x + 4.5, 32, W)
    c.line(11, 33, 33, 33, 2, W)


def sign(name, plus):
    c = Canvas(30, 30)
    c.ring(15, 15, 13, 2.2, W)
    c.line(8.5, 15, 21.5, 15, 2.6, W)
    if plus:
        c.line(15, 8.5, 15, 21.5, 2.6, W)
    c.save(name)


def main():
    badge("stock_count", "4A90E2", shares)
    badge("stock_info_count", "3BAA6E", available)
    badge("stock_rate", "8E6BD8", rate)
    badge("stock_price", "E5B93C", value)
    sign("stock_add", True)
    sign("stock_decrease", False)


if __name__ == "__main__":
    main()
