#!/usr/bin/env python3
"""Writes the end-to-end test's update archive byte by byte: entry names in
Shift-JIS with "\\" separators, as the update server's archives have them.
Usage: make_archive.py OUT.zip ENTRY...  (names in UTF-8, "/" separators), where
ENTRY is NAME=FILE for a file, or NAME->TARGET for a symbolic link (made on Unix)."""
import struct
import sys
import zlib


def main():
    out, entries = sys.argv[1], sys.argv[2:]
    archive, directory = b"", b""
    for entry in entries:
        if "->" in entry:
            name, target = entry.split("->", 1)
            data = target.encode("shift_jis")
            made_by, external = (3 << 8) | 20, 0o120777 << 16
        else:
            name, path = entry.split("=", 1)
            data = open(path, "rb").read()
            made_by, external = 20, 0
        raw = name.replace("/", "\\").encode("shift_jis")
        crc = zlib.crc32(data)
        common = struct.pack("<HHHHHIIIHH", 20, 0, 0, 0, 0x21, crc, len(data), len(data), len(raw), 0)
        offset = len(archive)
        archive += b"PK\x03\x04" + common + raw + data
        directory += (b"PK\x01\x02" + struct.pack("<H", made_by) + common
                      + struct.pack("<HHHII", 0, 0, 0, external, offset) + raw)
    end = struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), len(archive), 0)
    with open(out, "wb") as file:
        file.write(archive + directory + b"PK\x05\x06" + end)


if __name__ == "__main__":
    main()
