#!/usr/bin/env python3
"""Draws the wallet movement detail's pending mark into resources/images
(PNG, @2x), the size and shape of its success and failure marks, with the
canvas of the financing icons:
  python3 scripts/make-wallet-images.py
"""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "financing_images", os.path.join(os.path.dirname(__file__), "make-financing-images.py"))
fin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fin)
Canvas, W = fin.Canvas, fin.W

# Palette::movementPending(): neither the red of an outcome nor the blue of a link.
PENDING = "7D8694"


def pending():
    c = Canvas(150, 150)
    c.circle(75, 75, 74, PENDING)
    c.ring(75, 75, 36, 8, W)
    c.line(75, 75, 75, 49, 8, W)
    c.line(75, 75, 95, 86, 8, W)
    c.save("movement_pending")


if __name__ == "__main__":
    pending()
