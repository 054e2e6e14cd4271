#!/usr/bin/env python3
"""Draws the program icon, a yellow "%" on a navy tile, and writes it as
velloran.ico with four images: 16x16 and 32x32, each in 16 and 256 colours.
With --png DIR it writes the same drawing instead as DIR/SIZE.png, at the
sizes given or else at each size that desktops look for in the icon theme.

Standard library only. Run it again after changing the drawing:
    python3 app/make_icon.py
The build runs it with --png for the installed icons.
"""

import argparse
import math
import os
import struct
import zlib

NAVY = (0x00, 0x00, 0x80)
BLUE = (0x00, 0x00, 0xFF)
YELLOW = (0xFF, 0xFF, 0x00)

# The standard 16-colour palette; navy is 4, yellow 11, blue 12.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

LEVELS = 16  # shades between navy and yellow in the 256-colour images
SAMPLES = 4  # supersampling per pixel side


def in_percent(u, v):
    """Whether the point (u, v) of the unit square lies on the "%" sign."""
    dot = 0.14
    if math.hypot(u - 0.31, v - 0.31) <= dot or math.hypot(u - 0.69, v - 0.69) <= dot:
        return True
    # The slash, from top right to bottom left.
    ax, ay, bx, by = 0.76, 0.2, 0.24, 0.8
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - (ax + t * dx), v - (ay + t * dy)) <= 0.055


def in_tile(x, y, size, inset):
    """Whether pixel (x, y) lies in the rounded tile shrunk by inset pixels."""
    radius = size * 0.18 - inset
    lo, hi = inset + radius, size - inset - radius
    cx, cy = x + 0.5, y + 0.5
    nx, ny = min(max(cx, lo), hi), min(max(cy, lo), hi)
    return math.hypot(cx - nx, cy - ny) <= radius


def coverage(x, y, size):
    """How much of pixel (x, y) the sign covers, from 0 to LEVELS."""
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            u = (x + (i + 0.5) / SAMPLES) / size
            v = (y + (j + 0.5) / SAMPLES) / size
            hits += in_percent(u, v)
    return round(hits * LEVELS / (SAMPLES * SAMPLES))


def draw(size, bits):
    """Returns the palette and the rows of palette indexes (top row first),
    None standing for a transparent pixel."""
    if bits == 4:
        palette = VGA16
        navy, blue = 4, 12

        def shade(level):
            return 11 if level * 2 >= LEVELS else navy
    else:
        # 0 stays black for transparent pixels; then navy, blue, and the
        # shades from navy to yellow.
        blends = [tuple(round(n + (y - n) * k / LEVELS) for n, y in zip(NAVY, YELLOW))
                  for k in range(1, LEVELS + 1)]
        palette = [(0, 0, 0), NAVY, BLUE] + blends
        palette += [(0, 0, 0)] * (256 - len(palette))
        navy, blue = 1, 2

        def shade(level):
            return 2 + level if level else navy
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if not in_tile(x, y, size, 0):
                row.append(None)
            elif not in_tile(x, y, size, 1):
                row.append(blue)
            else:
                row.append(shade(coverage(x, y, size)))
        rows.append(row)
    return palette, rows


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def dib(size, bits):
    """One icon image: header, palette, colour bitmap and mask, bottom row
    first as bitmaps are stored."""
    palette, rows = draw(size, bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    pixels = b""
    mask = b""
    for row in reversed(rows):
        indexes = [0 if i is None else i for i in row]
        if bits == 4:
            line = bytes((indexes[x] << 4) | indexes[x + 1] for x in range(0, size, 2))
        else:
            line = bytes(indexes)
        pixels += padded(line)
        transparent = [i is None for i in row]
        mask += padded(bytes(
            sum(0x80 >> k for k in range(8) if transparent[x + k]) for x in range(0, size, 8)))
    return header + colours + pixels + mask


def ico(images):
    entries = b""
    data = b""
    offset = 6 + 16 * len(images)
    for size, bits in images:
        image = dib(size, bits)
        colour_count = 16 if bits == 4 else 0
        entries += struct.pack("<BBBBHHII", size, size, colour_count, 0, 1, bits,
                               len(image), offset + len(data))
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data)))


def png(size):
    """The 256-colour drawing as an RGBA PNG, transparent outside the tile."""
    palette, rows = draw(size, 8)
    raw = b""
    for row in rows:
        raw += b"\0"  # no filter
        raw += b"".join(bytes((0, 0, 0, 0)) if i is None else bytes(palette[i] + (255,))
                        for i in row)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--png", metavar="DIR", help="write DIR/SIZE.png for the icon theme")
    parser.add_argument("sizes", nargs="*", type=int, default=PNG_SIZES,
                        help="the sizes of the PNG images")
    args = parser.parse_args()
    if args.png:
        os.makedirs(args.png, exist_ok=True)
        for size in args.sizes:
            with open(os.path.join(args.png, "%d.png" % size), "wb") as f:
                f.write(png(size))
        return
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "velloran.ico")
    with open(out, "wb") as f:
        f.write(ico([(16, 4), (16, 8), (32, 4), (32, 8)]))


if __name__ == "__main__":
    main()
