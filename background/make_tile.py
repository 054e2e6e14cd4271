#!/usr/bin/env python3
"""Writes the main window's background tile and prints it as layout data.

The tile is a 100 x 100, 8-bit BMP with a four-colour palette: rows of one
colour each, light, mid, mid, mid, dark from the top, twenty times over.
The layout stores a picture as the graphic's class name (length-prefixed),
a 32-bit little-endian byte count, then the file; this prints that as the
value of BkPicture.Data, ready to paste into the component's object.

    make_tile.py [--bmp PATH] [--indent N]
"""

import argparse
import pathlib
import struct
import sys

SIZE = 100
PIXELS_PER_METRE = 2880
# (red, green, blue) by palette index.
PALETTE = [
    (0, 6, 123),  # 0: mid blue
    (0, 3, 64),  # 1: dark blue
    (13, 20, 160),  # 2: light blue
    (0, 0, 0),  # 3: black, unused
]
# Palette index of each row from the top, repeated down the tile.
ROW_PATTERN = [2, 0, 0, 0, 1]
HEX_PER_LINE = 64


def tile_bmp() -> bytes:
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    pixels_offset = 14 + 40 + len(palette)
    # 100 bytes a row is already a multiple of four: no row padding.
    image_size = SIZE * SIZE
    file_size = pixels_offset + image_size
    file_header = struct.pack("<2sIHHI", b"BM", file_size, 0, 0, pixels_offset)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40,
        SIZE,
        SIZE,  # positive: rows stored bottom-up
        1,
        8,
        0,  # uncompressed
        image_size,
        PIXELS_PER_METRE,
        PIXELS_PER_METRE,
        len(PALETTE),
        0,
    )
    rows_from_top = [bytes([ROW_PATTERN[y % len(ROW_PATTERN)]]) * SIZE for y in range(SIZE)]
    pixels = b"".join(reversed(rows_from_top))
    return file_header + info_header + palette + pixels


def picture_data(bmp: bytes) -> bytes:
    name = b"TBitmap"
    return bytes([len(name)]) + name + struct.pack("<I", len(bmp)) + bmp


def layout_value(data: bytes, indent: int) -> str:
    digits = data.hex().upper()
    pad = " " * (indent + 2)
    lines = [pad + digits[i : i + HEX_PER_LINE] for i in range(0, len(digits), HEX_PER_LINE)]
    return " " * indent + "BkPicture.Data = {\n" + "\n".join(lines) + "}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--bmp",
        type=pathlib.Path,
        default=pathlib.Path(__file__).with_name("tile.bmp"),
        help="where to write the BMP file (default: tile.bmp beside this script)",
    )
    parser.add_argument(
        "--indent", type=int, default=4, help="indent of the property line (default: 4)"
    )
    args = parser.parse_args()
    bmp = tile_bmp()
    args.bmp.write_bytes(bmp)
    print(layout_value(picture_data(bmp), args.indent))
    return 0


if __name__ == "__main__":
    sys.exit(main())
