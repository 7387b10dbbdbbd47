#!/usr/bin/env python3
"""Draws the program's window icon (32 x 32, 32-bit) as an .ico file: a
rounded dark tile with a row of bars like a level meter."""
import struct
import sys

SIZE = 32


def pixel(x, y):
    """Blue, green, red, alpha of one pixel."""
    corner = 5
    dx = max(corner - x, x - (SIZE - 1 - corner), 0)
    dy = max(corner - y, y - (SIZE - 1 - corner), 0)
    if dx * dx + dy * dy > corner * corner:
        return (0, 0, 0, 0)
    bars = (10, 18, 26, 14, 22, 8)
    for i, height in enumerate(bars):
        left = 4 + i * 4
        if left <= x < left + 3 and SIZE - 4 - height <= y < SIZE - 4:
            return (40, 170 + i * 12, 240, 255)
    return (37, 54, 54, 255)


def icon():
    rows = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            rows += bytes(pixel(x, y))
    mask = bytes(SIZE * SIZE // 8)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = info + rows + mask
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    return directory + image


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as out:
        out.write(icon())
