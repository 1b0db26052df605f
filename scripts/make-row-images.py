#!/usr/bin/env python3
"""Draws the icons of the account rows and of the warning and add-margin rows into
resources/images with the financing icons' canvas:
  python3 scripts/make-row-images.py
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




def phone(c):
    c.rect(15, 10, 29, 34, W)
    c.rect(17, 13, 27, 29, "4A90E2")
    c.circle(22, 31.5, 1.3, "4A90E2")


def person(c, ground):
    c.circle(22, 17, 5.5, W)
    c.polygon([(12, 33), (14, 26), (18, 23.5), (26, 23.5), (30, 26), (32, 33)], W)


def card(c, ground):
    c.rect(9, 13, 35, 31, W)
    c.circle(16, 20, 3, ground)
    c.polygon([(11.5, 28.5), (12.5, 25), (19.5, 25), (20.5, 28.5)], ground)
    c.rect(23, 18, 32, 19.8, ground)
    c.rect(23, 22, 32, 23.8, ground)
    c.rect(23, 26, 29, 27.8, ground)


def password(c, ground):
    c.rect(10, 16, 34, 28, W)
    for x in (15.5, 22, 28.5):
        c.circle(x, 22, 2.2, ground)


def pencil(c):
    c.line(15, 29, 28, 16, 4.6, W)
    c.polygon([(12, 32), (13.2, 27.4), (16.6, 30.8)], W)
    c.line(26, 14, 30, 18, 2.2, "E5B93C")
    c.line(13, 34, 31, 34, 1.8, W)


def badge_with_ground(name, ground, draw):
    fi.badge(name, ground, lambda c: draw(c, ground))


if __name__ == "__main__":
    fi.badge("message_warningline", "F0883A", falling_to_line)
    fi.badge("open_line", "E9573F", cut_at_line)
    fi.badge("binding_phone", "4A90E2", phone)
    badge_with_ground("personal_realname", "3BAA6E", card)
    badge_with_ground("personal_password", "8E6BD8", password)
    fi.badge("edit_nick", "E5B93C", pencil)
    badge_with_ground("creat_account_name", "F0883A", person)
    badge_with_ground("creat_account_idcard", "3BAA6E", card)
