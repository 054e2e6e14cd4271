#!/usr/bin/env python3
"""Checks the Windows program file: its icon group "MAINICON" (four images
of the stated sizes and depths), its version information, the DLLs it
imports (Windows' own only) and its size.

    check_windows_exe.py velloran.exe MAX_BYTES
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
# What Windows itself provides; anything else would have to ship beside the
# program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll", "usp10.dll",
               "imm32.dll"}
ICON_IMAGES = [(16, 4), (16, 8), (32, 4), (32, 8)]
FIXED_VERSION = "1.0.1.0"
STRINGS = {
    "CompanyName": "", "FileDescription": "", "FileVersion": "1.0.1.0", "InternalName": "",
    "LegalCopyright": "", "LegalTrademarks": "", "OriginalFilename": "", "ProductName": "",
    "ProductVersion": "1.0.0.0", "Comments": "",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a 64-bit PE file"
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i)
                            for i in range(16)]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("RVA %#x outside every section" % rva)

    def imports(self):
        rva, _ = self.directories[1]
        at = self.offset(rva)
        names = []
        while True:
            name_rva = struct.unpack_from("<I", self.data, at + 12)[0]
            if name_rva == 0:
                return names
            name_at = self.offset(name_rva)
            names.append(self.data[name_at:self.data.index(b"\0", name_at)].decode())
            at += 20

    def resources(self):
        """{(type, name): bytes} of the first language of each resource."""
        base = self.offset(self.directories[2][0])

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                if key & 0x80000000:
                    name_at = base + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, name_at)[0]
                    key = self.data[name_at + 2:name_at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        found = {}
        for kind, types in entries(base):
            for name, names in entries(base + (types & 0x7FFFFFFF)):
                _, data = next(entries(base + (names & 0x7FFFFFFF)))
                rva, size = struct.unpack_from("<II", self.data, base + data)
                found[(kind, name)] = self.data[self.offset(rva):self.offset(rva) + size]
        return found


def version_nodes(data, at=0):
    """(key, value bytes, text?, children) of a version resource block."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        node = version_nodes(data, child)
        children.append(node)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, text, children


def version_text(high, low):
    return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)


def main():
    path, max_bytes = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) < max_bytes, "%s is %d bytes, not under %d" % (path, len(data), max_bytes))
    pe = Pe(data)

    others = [name for name in pe.imports() if name.lower() not in SYSTEM_DLLS]
    check(not others, "imports DLLs that are not Windows' own: %s" % others)

    resources = pe.resources()
    group = resources.get((RT_GROUP_ICON, "MAINICON"))
    check(group is not None, "no icon group MAINICON")
    if group is not None:
        count = struct.unpack_from("<H", group, 4)[0]
        images = []
        for i in range(count):
            width, height, _, _, _, _, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            image = resources.get((RT_ICON, ident), b"")
            # The image's own header says what it is.
            header_width, header_height, _, bits = struct.unpack_from("<iiHH", image, 4)
            check((width, height) == (header_width, header_height // 2),
                  "icon %d: the group says %dx%d, the image %dx%d" %
                  (ident, width, height, header_width, header_height // 2))
            images.append((header_width, bits))
        check(sorted(images) == ICON_IMAGES,
              "MAINICON holds %s, not %s (size, bits per pixel)" % (sorted(images), ICON_IMAGES))

    version = resources.get((RT_VERSION, 1))
    check(version is not None, "no version information")
    if version is not None:
        key, fixed, _, children = version_nodes(version)
        check(key == "VS_VERSION_INFO", "version block is %r" % key)
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        check(signature == 0xFEEF04BD, "no fixed version information")
        check(version_text(file_ms, file_ls) == FIXED_VERSION,
              "fixed file version %s" % version_text(file_ms, file_ls))
        check(version_text(product_ms, product_ls) == FIXED_VERSION,
              "fixed product version %s" % version_text(product_ms, product_ls))
        strings = {}
        for child in children:
            if child[0] == "StringFileInfo":
                for table in child[3]:
                    for name, value, _, _ in table[3]:
                        strings[name] = value.decode("utf-16-le").rstrip("\0")
        check(strings == STRINGS, "version strings %s, not %s" % (strings, STRINGS))

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("%s: %d bytes, imports %s, icon and version information as stated" %
              (path, len(data), ", ".join(pe.imports())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
