#!/usr/bin/env python3
"""Checks the theme icons that the build drew: each DIR/SIZE.png is a sound
RGBA PNG of that size, and where the program icon has a 256-colour image of
the same size, the two show the same pixels.

Usage: check_theme_icons.py ICON_DIR PROGRAM_ICO SIZE...
"""

import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of RGBA tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        chunks.setdefault(kind, b"")
        chunks[kind] += body
        pos += 12 + length
    if b"IEND" not in chunks:
        raise ValueError("no IEND chunk")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not 8-bit RGBA without interlace")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise ValueError("image data of the wrong size")
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise ValueError("row %d uses a filter this check does not undo" % y)
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows


def ico_images(path):
    """The 8-bit images of an .ico file by size, as rows of RGBA tuples."""
    with open(path, "rb") as f:
        data = f.read()
    _, _, count = struct.unpack("<HHH", data[:6])
    images = {}
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        if bits != 8:
            continue
        dib = data[offset:offset + size]
        header_size, _, _, _, _, _, _, _, _, used, _ = struct.unpack("<IiiHHIIiiII", dib[:40])
        colours = used or 256
        palette = [tuple(dib[header_size + 4 * k:header_size + 4 * k + 3][::-1])
                   for k in range(colours)]
        pixels_at = header_size + 4 * colours
        stride = (w + 3) // 4 * 4
        mask_at = pixels_at + stride * h
        mask_stride = ((w + 7) // 8 + 3) // 4 * 4
        rows = []
        for y in reversed(range(h)):  # stored bottom row first
            row = []
            for x in range(w):
                index = dib[pixels_at + y * stride + x]
                hidden = dib[mask_at + y * mask_stride + x // 8] & (0x80 >> (x % 8))
                row.append((0, 0, 0, 0) if hidden else palette[index] + (255,))
            rows.append(row)
        images[w] = rows
    return images


def main():
    icon_dir, ico_path, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    program_icon = ico_images(ico_path)
    failures = []
    for size in sizes:
        path = "%s/%d.png" % (icon_dir, size)
        try:
            width, height, rows = read_png(path)
        except (OSError, ValueError, zlib.error) as error:
            failures.append("%s: %s" % (path, error))
            continue
        if (width, height) != (size, size):
            failures.append("%s: %dx%d, not %dx%d" % (path, width, height, size, size))
        elif size in program_icon and rows != program_icon[size]:
            failures.append("%s: differs from the program icon's %dx%d image" % (path, size, size))
        elif rows[0][0][3] != 0 or rows[size // 2][size // 2][3] != 255:
            failures.append("%s: corners not transparent or middle not opaque" % path)
    if not program_icon:
        failures.append("%s: no 256-colour image to compare with" % ico_path)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
