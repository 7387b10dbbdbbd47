#!/usr/bin/env python3
"""Draws the program's skin bitmaps, cursors and About picture from skins.tsv and writes the
resource script that binds them to their resource ids.

Every picture has the size and depth its line gives. An image that is not a
mask carries one marker pixel whose red byte is its index (green 1, blue 254):
at the top-left corner, or at the centre of masked and alpha icons, where the
icon is opaque. Masks are white where the icon is transparent; the icon is black there.
Usage: make_skins.py TABLE OUTDIR  (writes OUTDIR/skins.rc and the pictures)
"""
import math
import os
import struct
import sys

MARKER_GREEN, MARKER_BLUE = 1, 254


def rgb(text):
    value = int(text, 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[fill + (255,) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = tuple(colour[:3]) + (alpha,)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.put(x, y, colour)

    def vgrad(self, top, bottom, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        for y in range(self.height):
            colour = mix(top, bottom, y / max(1, self.height - 1))
            for x in range(x0, x1):
                self.put(x, y, colour)

    def bmp(self, bits):
        row_bytes = (self.width * bits // 8 + 3) & ~3
        body = bytearray()
        for y in reversed(range(self.height)):
            row = bytearray()
            for r, g, b, a in self.pixels[y]:
                if bits == 32:
                    # premultiplied alpha, as AlphaBlend with AC_SRC_ALPHA expects
                    row += bytes((b * a // 255, g * a // 255, r * a // 255, a))
                else:
                    row += bytes((b, g, r))
            row += bytes(row_bytes - len(row))
            body += row
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, bits, 0, len(body), 2835, 2835, 0, 0)
        header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0, 14 + len(info))
        return header + info + body


# Shapes on a square grid, as functions (x, y, size) -> inside.
def shape_folder(x, y, s, open_=False):
    top = s * 3 // 16
    if y < top:
        return False
    if y < top + 2:
        return x < s * 7 // 16 and x >= 1
    if open_ and y < s * 7 // 16:
        return 1 <= x < s - 3
    return 1 <= x < s - 1 and y < s - 2


def shape_trash(x, y, s):
    if y == 2 or y == 3:
        return 2 <= x < s - 2
    return 4 <= y < s - 1 and 3 <= x < s - 3


def shape_box(x, y, s):
    return 1 <= x < s - 1 and 1 <= y < s - 1


def glyph_plus(x, y, s, minus=False):
    c0, c1 = s // 2 - 1, s // 2 + 1
    across = c0 <= y < c1 and 3 <= x < s - 3
    down = c0 <= x < c1 and 3 <= y < s - 3
    return across or (down and not minus)


GLYPHS_5x7 = {
    '0': ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
    '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
    '3': ['11110', '00001', '00001', '01110', '00001', '00001', '11110'],
    '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
    '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
    '7': ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
    '8': ['01110', '10001', '10001', '01110', '10001', '10001', '01110'],
    '9': ['01110', '10001', '10001', '01111', '00001', '00010', '01100'],
    ':': ['00000', '00100', '00100', '00000', '00100', '00100', '00000'],
}


def paint_icon(p, shape, colour):
    s = p.width
    for y in range(s):
        for x in range(s):
            inside = icon_inside(shape, x, y, s)
            if inside:
                edge = not all(icon_inside(shape, x + dx, y + dy, s) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                p.put(x, y, mix(colour, (0, 0, 0), 0.45) if edge else colour)
            else:
                p.put(x, y, (0, 0, 0))
    if shape in ('plus', 'minus'):
        for y in range(s):
            for x in range(s):
                if glyph_plus(x, y, s, shape == 'minus'):
                    p.put(x, y, (40, 40, 40) if colour[0] > 200 else (255, 255, 255))


def icon_inside(shape, x, y, s):
    if not (0 <= x < s and 0 <= y < s):
        return False
    if shape == 'folder':
        return shape_folder(x, y, s)
    if shape == 'folder_open':
        return shape_folder(x, y, s, True)
    if shape == 'trash':
        return shape_trash(x, y, s)
    return shape_box(x, y, s)


def paint_mask(p, source):
    for y in range(p.height):
        for x in range(p.width):
            r, g, b, _ = source.pixels[y][x]
            transparent = (r, g, b) == (0, 0, 0)
            p.put(x, y, (255, 255, 255) if transparent else (0, 0, 0))


def paint_alpha(p, kind, colour):
    s = p.width
    c = (s - 1) / 2
    for y in range(s):
        for x in range(s):
            d = math.hypot(x - c, y - c)
            alpha = max(0.0, min(1.0, s / 2 - d))
            p.put(x, y, colour, int(alpha * 255))
    # a small white sign of the page in the middle
    for y in range(s):
        for x in range(s):
            dx, dy = x - c, y - c
            mark = {
                'sun': abs(dx) + abs(dy) < 3,
                'film': abs(dy) < 3 and abs(dx) < 5 and int(dx) % 2 == 0,
                'wave': abs(dy - 3 * math.sin(dx)) < 1 and abs(dx) < 6,
                'star': abs(dx) < 1 or abs(dy) < 1 or abs(abs(dx) - abs(dy)) < 1 and abs(dx) < 4,
                'crown': -3 < dy < 3 and abs(dx) < 5 and (dy > 0 or int(abs(dx)) % 3 == 0),
                'smile': (abs(dy + 2) < 1 and abs(abs(dx) - 2) < 1) or (2 < dy < 4 and abs(dx) < 3),
            }[kind]
            if mark and p.pixels[y][x][3] == 255:
                p.put(x, y, (255, 255, 255))


def button_glyph(name, x, y, w, h):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    u, v = x - cx, y - cy
    r = min(w, h) / 4
    if name == 'play':
        return -r < u < r and abs(v) < (r - u) / 2 + 0.5
    if name == 'pause':
        return abs(v) < r and (-r < u < -r / 3 or r / 3 < u < r)
    if name == 'stop':
        return abs(u) < r * 0.8 and abs(v) < r * 0.8
    if name in ('previous', 'next'):
        sign = 1 if name == 'next' else -1
        t = sign * u
        return (abs(v) < (r - t) / 2 + 0.5 and -r < t < r * 0.6) or (r * 0.6 <= t < r and abs(v) < r / 2 + 1)
    if name in ('arrow_left', 'arrow_right', 'chevrons_left', 'chevrons_right'):
        sign = 1 if name.endswith('right') else -1
        t = sign * u
        if name.startswith('arrow'):
            return (abs(v) < 1 and -r < t < r) or (abs(abs(v) - (r - t)) < 1 and 0 < t < r)
        return any(abs(abs(v) - (k - t)) < 1 and abs(v) < r * 0.8 for k in (-1, 3))
    if name in ('loop', 'loop_on'):
        d = math.hypot(u, v)
        return abs(d - r) < 1 and not (u > 0 and abs(v) < 1.5)
    if name == 'magnifier':
        d = math.hypot(u + 1, v + 1)
        return abs(d - r * 0.9) < 1 or (u > 1 and abs(u - v) < 1 and u < r * 1.6)
    if name == 'cross':
        return (abs(u - v) < 1 or abs(u + v) < 1) and abs(u) < r
    if name == 'bar':
        return abs(u) < 1 and abs(v) < h / 3
    if name == 'note':
        return (math.hypot(u + 2, v - 3) < 2) or (abs(u) < 0.6 and -5 < v < 3) or (0 < u < 3 and -5 < v < -3)
    if name.startswith('folder'):
        base = -r < u < r and -r / 2 < v < r
        tab = -r < u < 0 and -r < v <= -r / 2
        return base or tab
    if name == 'star':
        return math.hypot(u, v) < r and (abs(u) < 1 or abs(v) < 1 or abs(abs(u) - abs(v)) < 1)
    if name == 'info':
        return abs(u) < 1 and (-r < v < -r + 2 or -r + 3 < v < r)
    if name == 'columns':
        return abs(v) < r and int(u + r) % 3 == 0 and abs(u) < r
    if name in ('bar_up', 'bar_down'):
        sign = -1 if name == 'bar_up' else 1
        return (abs(u) < r and abs(v - sign * r) < 1) or (abs(u) < (r - sign * v) / 2 and abs(v) < r * 0.7)
    if name.startswith('timebar'):
        return abs(v) < 2 and -r < u < r * (0.2 if name.endswith('off') else 1)
    if name.startswith('wave'):
        return abs(v - r * math.sin(u)) < 1 and abs(u) < r * (0.3 if name.endswith('off') else 1.2)
    return math.hypot(u, v) < 1.5


def paint_button(p, top, bottom, glyph):
    p.vgrad(top, bottom)
    edge = mix(bottom, (0, 0, 0), 0.4)
    for x in range(p.width):
        p.put(x, p.height - 1, edge)
    for y in range(p.height):
        p.put(p.width - 1, y, edge)
    for y in range(p.height):
        for x in range(p.width):
            if button_glyph(glyph, x, y, p.width, p.height):
                p.put(x, y, (255, 255, 255))


def paint_sortmark(p, direction, background):
    p.rect(0, 0, p.width, p.height, background)
    for y in range(p.height):
        row = y if direction == 'down' else p.height - 1 - y
        for x in range(row, p.width - row):
            p.put(x, y, (255, 255, 255))


def paint_digit(p, char):
    p.rect(0, 0, p.width, p.height, (0, 0, 0))
    for y, line in enumerate(GLYPHS_5x7[char]):
        for x, bit in enumerate(line):
            if bit == '1':
                p.put(x, y, (240, 138, 64))


# Tab strips: three tabs whose bodies are filler columns (all alike), which
# the slim layout cuts away: source columns 34..127, 178..271 and 324..417 of
# the strip, 32..67 or 32..107 of the fourth tab, 20..69 of the search box.
TAB_SPANS = [(4, 150), (151, 296), (297, 442)]
STRIP_BACKGROUND = (38, 38, 38)


def tab_colours(state):
    return {'normal': ((120, 120, 120), (80, 80, 80)),
            'hot': ((170, 170, 170), (110, 110, 110)),
            'selected': ((244, 154, 88), (224, 112, 44))}[state]


def paint_tab(p, x0, x1, state):
    top, bottom = tab_colours(state)
    for x in range(x0, x1):
        # rounded by a two-pixel bevel at both ends
        inset = 2 if x in (x0, x1 - 1) else (1 if x in (x0 + 1, x1 - 2) else 0)
        for y in range(3 + inset, p.height):
            p.put(x, y, mix(top, bottom, y / (p.height - 1)))
        p.put(x, 3 + inset, (220, 220, 220))


def paint_tabs(p, selected, hot):
    p.rect(0, 0, p.width, p.height, STRIP_BACKGROUND)
    for number, (x0, x1) in enumerate(TAB_SPANS, 1):
        state = 'selected' if number == selected else ('hot' if number == hot else 'normal')
        paint_tab(p, x0, x1, state)


def paint_fourth_tab(p, state):
    p.rect(0, 0, p.width, p.height, STRIP_BACKGROUND)
    paint_tab(p, 1, p.width - 1, state)


def paint_searchbox(p):
    p.rect(0, 0, p.width, p.height, (90, 90, 90))
    p.rect(1, 1, p.width - 1, p.height - 1, (255, 255, 255))


def paint(p, words, previous):
    kind, args = words[0], words[1:]
    if kind == 'icon':
        paint_icon(p, args[0], rgb(args[1]))
    elif kind == 'mask':
        paint_mask(p, previous)
    elif kind == 'alpha':
        paint_alpha(p, args[0], rgb(args[1]))
    elif kind == 'vgrad':
        p.vgrad(rgb(args[0]), rgb(args[1]))
    elif kind == 'hgrad':
        a, b = rgb(args[0]), rgb(args[1])
        for x in range(p.width):
            p.rect(x, 0, x + 1, p.height, mix(a, b, x / max(1, p.width - 1)))
    elif kind == 'fill':
        p.rect(0, 0, p.width, p.height, rgb(args[0]))
    elif kind == 'dots':
        p.rect(0, 0, p.width, p.height, rgb(args[1]))
        for y in range(1, p.height, 3):
            p.put(p.width // 2, y, rgb(args[0]))
    elif kind == 'logo':
        p.rect(0, 0, p.width, p.height, rgb(args[1]))
        p.rect(2, 3, p.width - 2, p.height - 3, rgb(args[0]))
    elif kind == 'button':
        paint_button(p, rgb(args[0]), rgb(args[1]), args[2])
    elif kind == 'track':
        p.rect(0, 0, p.width, p.height, rgb(args[1]))
        p.rect(0, p.height // 2 - 2, p.width, p.height // 2 + 2, rgb(args[0]))
    elif kind == 'speaker':
        p.rect(0, 0, p.width, p.height, rgb(args[1]))
        for y in range(p.height):
            for x in range(p.width):
                v = abs(y - p.height / 2)
                if (x < 4 and v < 2) or (4 <= x < 8 and v < x - 2):
                    p.put(x, y, rgb(args[0]))
    elif kind == 'frame':
        p.rect(0, 0, p.width, p.height, rgb(args[0]))
        p.rect(1, 1, p.width - 1, p.height - 1, rgb(args[1]))
    elif kind == 'sortmark':
        paint_sortmark(p, args[0], rgb(args[1]))
    elif kind == 'digit':
        paint_digit(p, args[0])
    elif kind == 'tabs':
        paint_tabs(p, int(args[0]), int(args[1]))
    elif kind == 'tab':
        paint_fourth_tab(p, args[0])
    elif kind == 'searchbox':
        paint_searchbox(p)
    elif kind == 'trashicon':
        p.rect(0, 0, p.width, p.height, tab_colours('normal')[0])
        colour = rgb(args[1])
        for y in range(p.height):
            for x in range(p.width):
                if shape_trash(x, y, p.width):
                    p.put(x, y, colour)
        if args[0] == 'full':
            p.rect(5, 6, p.width - 5, 9, (255, 255, 255))
    else:
        raise ValueError('unknown picture ' + kind)


def cursor(arrow_extra):
    """A 32 x 32 monochrome cursor: an arrow and a small sign below it."""
    size = 32
    shape = [[0] * size for _ in range(size)]  # 0 transparent, 1 black, 2 white
    for y in range(16):
        for x in range(y // 2 + 1 if y < 12 else 0):
            shape[y][x] = 1 if x == 0 or x == y // 2 or y == 11 else 2
    for y in range(16):
        for x in range(12):
            if arrow_extra(x, y):
                shape[y + 14][x + 10] = 1
    xor_rows, and_rows = bytearray(), bytearray()
    for y in reversed(range(size)):
        xor_bits = and_bits = 0
        for x in range(size):
            bit = 1 << (31 - x)
            if shape[y][x] == 0:
                and_bits |= bit
            elif shape[y][x] == 2:
                xor_bits |= bit
        xor_rows += struct.pack('>I', xor_bits)
        and_rows += struct.pack('>I', and_bits)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, len(xor_rows) + len(and_rows), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + xor_rows + and_rows
    directory = struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', size, size, 2, 0, 0, 0, len(image), 22)
    return directory + image


def move_sign(x, y):
    return (x in (0, 9) and y < 10) or (y in (0, 9) and x < 10)


def bar_sign(x, y):
    return y in (3, 4, 5) and x < 12


def about_picture():
    """The About box's picture: a sound wave over a dark band."""
    picture = Picture(221, 101)
    picture.vgrad((0x30, 0x38, 0x48), (0x10, 0x14, 0x1c))
    middle = picture.height // 2
    for x in range(picture.width):
        envelope = math.exp(-x / 70.0) * 0.9 + 0.1
        swing = int(envelope * 40 * math.sin(x / 3.0) * math.sin(x / 17.0))
        for y in range(min(middle, middle + swing), max(middle, middle + swing) + 1):
            picture.put(x, y, (0x40, 0xc0, 0xb0))
    return picture


def main():
    table, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    lines = []
    with open(table, encoding='utf-8') as source:
        for line in source:
            if line.strip() and not line.startswith('#'):
                lines.append(line.rstrip('\n').split('\t'))
    rc = ['// Generated by tools/skins/make_skins.py from skins.tsv; do not edit.']
    previous = None
    for expected, fields in enumerate(lines):
        index, resource, width, height, bits = (int(v) for v in fields[:5])
        mask, words = fields[5], fields[6].split()
        if index != expected:
            raise ValueError('skin table out of order at %d' % index)
        picture = Picture(width, height)
        paint(picture, words, previous)
        if mask != 'mask':
            centre = mask == 'image' or bits == 32
            x, y = (width // 2, height // 2) if centre else (0, 0)
            picture.put(x, y, (index, MARKER_GREEN, MARKER_BLUE))
        name = os.path.join(out, 'skin%03d.bmp' % index)
        with open(name, 'wb') as bmp:
            bmp.write(picture.bmp(bits))
        rc.append('%d BITMAP "%s"' % (resource, name))
        previous = picture
    for resource, sign in ((103, move_sign), (104, bar_sign)):
        name = os.path.join(out, 'cursor%d.cur' % resource)
        with open(name, 'wb') as cur:
            cur.write(cursor(sign))
        rc.append('%d CURSOR "%s"' % (resource, name))
    name = os.path.join(out, 'about150.bmp')
    with open(name, 'wb') as bmp:
        bmp.write(about_picture().bmp(24))
    rc.append('150 BITMAP "%s"' % name)
    with open(os.path.join(out, 'skins.rc'), 'w', encoding='utf-8') as script:
        script.write('\n'.join(rc) + '\n')


if __name__ == '__main__':
    main()
