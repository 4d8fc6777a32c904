#!/usr/bin/env python3
"""Draws the HUD's weapon icons (flat silhouettes on a clear ground) into
resources/Sprites/Weapons/. Plain zlib PNGs, no imaging library needed.

    python3 tools/icongen/weapon_icons.py [--out resources]
"""
import argparse
import os
import struct
import zlib

SIZE = 128


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


class Canvas:
    def __init__(self):
        self.rows = [[0] * (SIZE * 4) for _ in range(SIZE)]

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(SIZE, y1)):
            for x in range(max(0, x0), min(SIZE, x1)):
                self.rows[y][x * 4:x * 4 + 4] = rgba

    def disc(self, cx, cy, r, rgba):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if 0 <= x < SIZE and 0 <= y < SIZE and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.rows[y][x * 4:x * 4 + 4] = rgba

    def slab(self, x0, y0, x1, y1, w, rgba):
        """A thick line from (x0, y0) to (x1, y1)."""
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.disc(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), w, rgba)


METAL = [60, 64, 72, 255]
STEEL = [150, 156, 166, 255]
WOOD = [150, 98, 52, 255]
SKIN = [224, 176, 144, 255]
GRIP = [40, 40, 44, 255]
LINE = [255, 255, 255, 140]


def fists():
    c = Canvas()
    c.rect(30, 40, 98, 92, SKIN)
    for i in range(4):
        c.rect(30 + i * 17, 34, 45 + i * 17, 56, SKIN)
        c.rect(44 + i * 17, 40, 47 + i * 17, 56, [190, 140, 110, 255])
    c.rect(20, 60, 44, 78, SKIN)
    return c


def bat():
    c = Canvas()
    c.slab(24, 108, 100, 20, 5, WOOD)
    c.slab(60, 62, 104, 16, 10, WOOD)
    c.slab(22, 110, 34, 96, 7, GRIP)
    return c


def pistol():
    c = Canvas()
    c.rect(18, 38, 110, 60, METAL)
    c.rect(100, 34, 108, 40, METAL)
    c.rect(24, 44, 104, 48, STEEL)
    c.slab(34, 62, 26, 104, 11, GRIP)
    c.rect(44, 60, 62, 78, METAL)
    c.rect(48, 60, 58, 72, [0, 0, 0, 0])
    return c


def shotgun():
    c = Canvas()
    c.rect(8, 46, 120, 56, METAL)
    c.rect(40, 58, 100, 66, WOOD)
    c.slab(10, 58, 30, 56, 6, WOOD)
    c.slab(6, 62, 14, 82, 9, WOOD)
    c.rect(30, 54, 46, 70, METAL)
    return c


OLIVE = [75, 85, 66, 255]
RED = [178, 58, 42, 255]
ORANGE = [214, 110, 40, 255]


def rocket_launcher():
    c = Canvas()
    c.rect(6, 44, 122, 62, OLIVE)
    c.rect(112, 40, 124, 66, METAL)
    c.rect(2, 40, 12, 66, METAL)
    c.slab(56, 64, 50, 92, 7, GRIP)
    c.slab(82, 64, 78, 84, 6, GRIP)
    c.disc(118, 53, 6, RED)
    return c


def grenade_launcher():
    c = Canvas()
    c.rect(40, 40, 118, 60, METAL)
    c.disc(52, 66, 16, OLIVE)
    c.slab(24, 58, 8, 84, 9, GRIP)
    c.slab(70, 62, 66, 92, 7, GRIP)
    c.disc(112, 50, 6, STEEL)
    return c


def fire_launcher():
    c = Canvas()
    c.rect(28, 44, 112, 62, METAL)
    c.rect(34, 62, 60, 76, OLIVE)
    c.slab(20, 60, 8, 84, 9, GRIP)
    c.disc(116, 48, 8, ORANGE)
    c.disc(120, 38, 5, [250, 190, 60, 255])
    return c


def empty_slot():
    c = Canvas()
    for a, b in ((20, 24), (104, 108)):
        c.rect(20, a, 108, b, LINE)
        c.rect(a, 20, b, 108, LINE)
    c.rect(60, 44, 68, 84, LINE)
    c.rect(44, 60, 84, 68, LINE)
    return c


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="resources")
    args = ap.parse_args()
    folder = os.path.join(args.out, "Sprites", "Weapons")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("Fists", fists), ("Bat", bat), ("Pistol", pistol), ("Shotgun", shotgun),
                       ("RocketLauncher", rocket_launcher), ("GrenadeLauncher", grenade_launcher),
                       ("FireLauncher", fire_launcher), ("EmptySlot", empty_slot)):
        png(os.path.join(folder, name + ".png"), draw().rows)


if __name__ == "__main__":
    main()
