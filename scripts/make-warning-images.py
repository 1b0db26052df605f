#!/usr/bin/env python3
"""Draws the warning rows' icons into resources/images with the financing icons' canvas:
  python3 scripts/make-warning-images.py
"""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "financing_images", os.path.join(os.path.dirname(__file__), "make-financing-images.py"))
fi = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fi)
W = fi.W


def falling_to_line(c):
    """A falling course meeting a dashed line: the loss warning line."""
    for x in range(10, 34, 6):
        c.rect(x, 27.5, x + 3.5, 29.5, W)
    c.line(11, 13, 19, 19, 2.6, W)
    c.line(19, 19, 24, 16, 2.6, W)
    c.line(24, 16, 32, 25, 2.6, W)


def cut_at_line(c):
    """A bar cut through by a solid line: the close-out line."""
    c.rect(10, 21, 34, 23.4, W)
    c.rect(14, 12, 19, 19.5, W)
    c.rect(21.5, 14.5, 26.5, 19.5, W)
    c.rect(29, 17, 33, 19.5, W)
    c.rect(14, 25, 19, 32, W, 0.45)


if __name__ == "__main__":
    fi.badge("message_warningline", "F0883A", falling_to_line)
    fi.badge("open_line", "E9573F", cut_at_line)
