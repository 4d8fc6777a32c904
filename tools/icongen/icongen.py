#!/usr/bin/env python3
"""Draws the get-in button's vehicle icons as white silhouettes on a clear
background (resources/Sprites/GetIn<Kind>.png). Plain shapes, no dependencies."""
import argparse
import os
import struct
import zlib

W, H = 96, 64


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def car(x, y):
    body = 10 <= x <= 86 and 28 <= y <= 46
    cabin = 26 <= x <= 66 and 14 <= y <= 30 and (x - 26) >= (30 - y) * 0.6 and (66 - x) >= (30 - y) * 0.6
    window = 31 <= x <= 61 and 18 <= y <= 27 and abs(x - 46) > 1
    wheel = any((x - cx) ** 2 + (y - 47) ** 2 <= 81 for cx in (28, 68))
    hub = any((x - cx) ** 2 + (y - 47) ** 2 <= 9 for cx in (28, 68))
    return (body or cabin or wheel) and not window and not hub


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="resources")
    args = ap.parse_args()
    folder = os.path.join(args.out, "Sprites")
    os.makedirs(folder, exist_ok=True)
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            row += [255, 255, 255, 255] if car(x, y) else [255, 255, 255, 0]
        rows.append(row)
    png(os.path.join(folder, "GetInCar.png"), rows)


if __name__ == "__main__":
    main()
