#!/usr/bin/env python3
"""Writes the shop's item and stat icons (resources/Sprites/<name>.png):
a rounded tile in the item's colour with a simple mark for its kind.
Usage: python3 tools/icongen/shop_icons.py --out resources"""
import argparse
import os
import struct
import zlib

SIZE = 64

# name: (tile colour, mark)
ICONS = {
    "IconJacket": ((150, 90, 50), "body"),
    "IconJacketBlue": ((50, 80, 160), "body"),
    "IconTrousers": ((60, 60, 70), "legs"),
    "IconTrousersKhaki": ((150, 140, 90), "legs"),
    "IconShoes": ((110, 60, 40), "feet"),
    "IconCostume": ((180, 30, 40), "star"),
    "IconHat": ((40, 40, 40), "hat"),
    "IconGlasses": ((30, 30, 30), "glasses"),
    "IconMask": ((90, 20, 120), "glasses"),
    "IconPack": ((200, 150, 40), "box"),
    "IconTShirt": ((230, 230, 230), "body"),
    "IconVip1": ((200, 170, 40), "v1"),
    "IconVip2": ((200, 170, 40), "v2"),
    "IconVip3": ((200, 170, 40), "v3"),
    "IconExp": ((60, 160, 220), "star"),
    "IconMoney": ((60, 160, 70), "coin"),
    "IconBat": ((140, 100, 60), "bar"),
    "IconPistol": ((80, 80, 90), "gun"),
    "IconShotgun": ((70, 60, 50), "gun"),
    "IconCar": ((200, 40, 40), "car"),
    "IconCarBlue": ((40, 90, 200), "car"),
    "IconFlight": ((120, 180, 240), "star"),
    "IconRope": ((170, 150, 110), "bar"),
    "IconKick": ((230, 120, 30), "feet"),
    "IconLanding": ((160, 60, 30), "coin"),
    "IconClimb": ((90, 130, 60), "legs"),
    "IconAmmo": ((180, 150, 60), "bar"),
    "IconHealth": ((200, 40, 40), "star"),
    "IconDefence": ((90, 110, 130), "box"),
    "IconSlotLock": ((70, 70, 80), "lock"),
}


def mark(kind, x, y):
    c = SIZE / 2
    dx, dy = x - c, y - c
    if kind == "body":
        return (abs(dx) < 12 and -14 < dy < 16) or (abs(dx) < 22 and -14 < dy < -4)
    if kind == "legs":
        return -16 < dy < 18 and 3 < abs(dx) < 12
    if kind == "feet":
        return 4 < dy < 14 and (-20 < dx < -3 or 3 < dx < 20)
    if kind == "hat":
        return (abs(dx) < 12 and -14 < dy < 4) or (abs(dx) < 22 and 4 <= dy < 9)
    if kind == "glasses":
        return (dx + 10) ** 2 + dy ** 2 < 64 or (dx - 10) ** 2 + dy ** 2 < 64 or (abs(dx) < 4 and abs(dy) < 2)
    if kind == "box":
        return abs(dx) < 16 and abs(dy) < 14
    if kind == "coin":
        return 100 < dx * dx + dy * dy < 324
    if kind == "bar":
        return abs(dx + dy) < 5 and abs(dx - dy) < 40
    if kind == "gun":
        return (-18 < dx < 18 and -10 < dy < -2) or (-18 < dx < -8 and -2 <= dy < 14)
    if kind == "car":
        return (abs(dx) < 22 and -2 < dy < 10) or (abs(dx) < 12 and -10 < dy <= -2) or \
            ((dx + 12) ** 2 + (dy - 10) ** 2 < 20) or ((dx - 12) ** 2 + (dy - 10) ** 2 < 20)
    if kind == "lock":
        # A padlock: a shackle over a body.
        shackle = dy < -2 and 36 < dx * dx + (dy + 2) ** 2 < 110
        return (abs(dx) < 14 and -2 <= dy < 16) or shackle
    if kind.startswith("v"):
        n = int(kind[1:])
        return any(abs(dx - (i - (n - 1) / 2) * 14) < 5 and abs(dy) < 14 for i in range(n))
    # star: a diamond
    return abs(dx) + abs(dy) < 18


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(colour, kind):
    rows = []
    light = tuple(min(255, v + 110) for v in colour)
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Rounded tile with a transparent margin.
            cx, cy = min(x - 4, SIZE - 5 - x), min(y - 4, SIZE - 5 - y)
            inside = cx >= 0 and cy >= 0 and not (cx < 8 and cy < 8 and (8 - cx) ** 2 + (8 - cy) ** 2 > 64)
            if not inside:
                row += [0, 0, 0, 0]
            elif mark(kind, x + 0.5, y + 0.5):
                row += [*light, 255]
            else:
                row += [*colour, 255]
        rows.append(row)
    return png(rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="resources")
    args = ap.parse_args()
    folder = os.path.join(args.out, "Sprites")
    os.makedirs(folder, exist_ok=True)
    for name, (colour, kind) in ICONS.items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(icon(colour, kind))


if __name__ == "__main__":
    main()
