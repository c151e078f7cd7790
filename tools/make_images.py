#!/usr/bin/env python3
"""Draws Korvelin's window icon (img/logo.ico) and logo (img/ml-large.png).

Both pictures show the magnitude response of a lowpass filter on a grid.
Plain Python: PNG and ICO are written byte by byte.
"""
import math
import struct
import zlib
from pathlib import Path

BACKGROUND = (250, 250, 247)
GRID = (210, 214, 220)
CURVE = (0, 122, 138)
ACCENT = (230, 126, 34)


def response_db(x):
    """Fourth-order Butterworth magnitude in dB at normalised frequency x."""
    return -10 * math.log10(1 + x ** 8)


def draw(width, height, margin, thickness):
    pixels = [[BACKGROUND for _ in range(width)] for _ in range(height)]
    for gx in range(margin, width - margin + 1, max(4, (width - 2 * margin) // 8)):
        for y in range(margin, height - margin):
            pixels[y][gx] = GRID
    for gy in range(margin, height - margin + 1, max(4, (height - 2 * margin) // 4)):
        for x in range(margin, width - margin):
            pixels[gy][x] = GRID
    top, bottom = margin + thickness, height - margin - 1
    for x in range(margin, width - margin):
        f = 10 ** (2.5 * (x - margin) / (width - 2 * margin) - 1.5)
        level = max(response_db(f), -60.0)
        yc = top + (bottom - top) * (-level / 60.0)
        for y in range(height):
            d = abs(y - yc)
            if d < thickness:
                w = min(1.0, thickness - d)
                base = pixels[y][x]
                pixels[y][x] = tuple(int(base[i] * (1 - w) + CURVE[i] * w) for i in range(3))
    # The cutoff frequency marked by a small square.
    cx = margin + int((width - 2 * margin) * 1.5 / 2.5)
    cy = int(top + (bottom - top) * (3.0103 / 60.0))
    r = max(1, thickness)
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < width and 0 <= y < height:
                pixels[y][x] = ACCENT
    return pixels


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(pixels):
    """A 32-bit BMP icon: bottom-up BGRA rows and an all-opaque AND mask."""
    size = len(pixels)
    xor = b"".join(bytes((p[2], p[1], p[0], 255)) for row in reversed(pixels) for p in row)
    mask = b"\x00" * (((size + 31) // 32) * 4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    root = Path(__file__).resolve().parent.parent / "img"
    root.mkdir(exist_ok=True)
    (root / "ml-large.png").write_bytes(png(draw(360, 150, 10, 3)))
    (root / "logo.ico").write_bytes(ico(draw(32, 32, 2, 2)))


if __name__ == "__main__":
    main()
