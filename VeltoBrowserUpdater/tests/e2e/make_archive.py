#!/usr/bin/env python3
"""Writes the end-to-end test's update archive byte by byte: entry names in
Shift-JIS with "\\" separators, as the update server's archives have them.
Usage: make_archive.py OUT.zip NAME=FILE...  (NAME in UTF-8, "/" separators)."""
import struct
import sys
import zlib


def main():
    out, entries = sys.argv[1], sys.argv[2:]
    archive, directory = b"", b""
    for entry in entries:
        name, path = entry.split("=", 1)
        raw = name.replace("/", "\\").encode("shift_jis")
        data = open(path, "rb").read()
        crc = zlib.crc32(data)
        common = struct.pack("<HHHHHIIIHH", 20, 0, 0, 0, 0x21, crc, len(data), len(data), len(raw), 0)
        offset = len(archive)
        archive += b"PK\x03\x04" + common + raw + data
        directory += (b"PK\x01\x02" + struct.pack("<H", 20) + common + struct.pack("<HHHII", 0, 0, 0, 0, offset)
                      + raw)
    end = struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), len(archive), 0)
    with open(out, "wb") as file:
        file.write(archive + directory + b"PK\x05\x06" + end)


if __name__ == "__main__":
    main()
