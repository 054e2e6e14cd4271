#!/usr/bin/env python3
"""Writes GraphemeTable.inc, the grapheme cluster break property of every
code point that has one, from the Unicode Character Database as Debian's
unicode-data package installs it:

    python3 toolkit/make_grapheme_table.py > toolkit/GraphemeTable.inc
"""
import re
import sys

UCD = "/usr/share/unicode"
NAMES = {
    "CR": "gbCR", "LF": "gbLF", "Control": "gbControl", "Extend": "gbExtend",
    "ZWJ": "gbZWJ", "Regional_Indicator": "gbRegionalIndicator",
    "Prepend": "gbPrepend", "SpacingMark": "gbSpacingMark", "L": "gbL",
    "V": "gbV", "T": "gbT", "LV": "gbLV", "LVT": "gbLVT",
    "Extended_Pictographic": "gbExtendedPictographic",
}
LINE = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*(\w+)")


def read(path, wanted=None):
    for line in open(path, encoding="utf-8"):
        m = LINE.match(line)
        if m and (wanted is None or m.group(3) == wanted):
            first = int(m.group(1), 16)
            yield first, int(m.group(2) or m.group(1), 16), m.group(3)


ranges = list(read(f"{UCD}/auxiliary/GraphemeBreakProperty.txt"))
# No code point has both: pictographs carry no other break property.
ranges += read(f"{UCD}/emoji/emoji-data.txt", "Extended_Pictographic")
ranges.sort()
merged = []
for first, last, prop in ranges:
    if merged and merged[-1][2] == prop and merged[-1][1] + 1 == first:
        merged[-1][1] = last
    else:
        merged.append([first, last, prop])
for (a, b, _), (c, _, _) in zip(merged, merged[1:]):
    assert b < c, "overlapping ranges"
version = open(f"{UCD}/ReadMe.txt", encoding="utf-8").read()
version = re.search(r"Version (\d+\.\d+\.\d+) of the Unicode Standard", version)
print("// Made by make_grapheme_table.py from the Unicode Character Database"
      + (f" {version.group(1)}" if version else "") + "; do not edit.")
for first, last, prop in merged:
    print(f"{{0x{first:X}, 0x{last:X}, {NAMES[prop]}}},")
