#!/usr/bin/env python3
"""Draws the loan screens' icons into resources/images (PNG, @2x), with the
canvas of make-financing-images.py:
  python3 scripts/make-loan-images.py
"""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "financing_images", os.path.join(os.path.dirname(__file__), "make-financing-images.py"))
fi = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fi)
Canvas, badge, W = fi.Canvas, fi.badge, fi.W


def number(c):
    c.line(18, 12, 16, 32, 2.4, W)
    c.line(27, 12, 25, 32, 2.4, W)
    c.line(12, 18, 32, 18, 2.4, W)
    c.line(11, 26, 31, 26, 2.4, W)


def category(c):
    for x, y in ((12, 12), (23, 12), (12, 23), (23, 23)):
        c.rect(x, y, x + 9, y + 9, W)


def start(c):
    c.rect(12, 14, 32, 32, W)
    c.rect(12, 14, 32, 19, "2F3853", 0.35)
    c.line(17, 11, 17, 16, 2.4, W)
    c.line(27, 11, 27, 16, 2.4, W)
    c.polygon([(19, 22), (19, 30), (26, 26)], "3BAA6E")


def status(c):
    c.ring(22, 22, 10, 2.6, W)
    fi.check(c, 16.5, 16, 11, 2.6, W)


def protocol(c):
    c.polygon([(14, 11), (26, 11), (31, 16), (31, 33), (14, 33)], W)
    for y in (19, 23.5, 28):
        c.line(17.5, y, 27.5, y, 1.8, "8E6BD8")


def profit(c):
    c.line(11, 30, 19, 22, 2.6, W)
    c.line(19, 22, 24, 26, 2.6, W)
    c.line(24, 26, 32, 15, 2.6, W)
    c.polygon([(33.5, 13), (33, 20), (27, 15.5)], W)


def renew(c):
    c.ring(22, 22, 10, 2.6, W)
    c.rect(22, 10, 34, 22, "3BAA6E")
    c.polygon([(28, 8), (28, 17), (21, 12.5)], W)


def calendar(c):
    c.rect(12, 14, 32, 32, W)
    c.rect(14, 20, 30, 30, "9B9B9B")
    c.line(17, 11, 17, 16, 2.4, W)
    c.line(27, 11, 27, 16, 2.4, W)


def small(name, size, draw):
    c = Canvas(size, size)
    draw(c)
    c.save(name)


def main():
    badge("capital_number", "4A90E2", number)
    badge("capital_category", "F0883A", category)
    badge("capital_start_time", "3BAA6E", start)
    badge("capital_status", "2893EF", status)
    badge("capital_protocol", "8E6BD8", protocol)
    badge("stock_profit", "FF4747", profit)
    badge("capital_renew", "3BAA6E", renew)
    badge("calendar_gray", "9B9B9B", calendar)
    # The gold tip mark beside "续约请提前3天以上进行申请".
    small("capital_warning", 26, lambda c: (c.circle(13, 13, 12, "CDB091"), c.rect(11.8, 6, 14.2, 15, "1D1D1D"),
                                            c.rect(11.8, 17.5, 14.2, 20, "1D1D1D")))
    # The bar's renew and repay marks, white on red.
    small("cash_detail_capital", 36, lambda c: (c.ring(18, 18, 12, 2.8, W), c.polygon([(24, 3), (24, 14), (16, 8.5)], W)))
    small("cash_detail_payback", 36, lambda c: (c.ring(18, 18, 12, 2.8, W), c.line(18, 11, 18, 25, 2.6, W),
                                                c.line(13, 16, 23, 16, 2.2, W), c.line(13, 21, 23, 21, 2.2, W)))
    # The failed application: a red disc with a cross.
    c = Canvas(150, 150)
    c.circle(75, 75, 72, "FF4747")
    c.line(50, 50, 100, 100, 10, W)
    c.line(100, 50, 50, 100, 10, W)
    c.save("apply_fail")


if __name__ == "__main__":
    main()
