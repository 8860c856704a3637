#!/usr/bin/env python3
"""Draws Tessaly.ico, the product's icon for the setup program, the uninstaller and the
installed programs list: the command's picture (a document window above a row of folder
tabs, from resources/addin/make_bitmaps.py) at 16, 32 and 48 pixels, its grey background
transparent."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'resources', 'addin'))
from make_bitmaps import PALETTE, SILVER, draw  # noqa: E402


def image(size):
    """One icon image: a 32-bit BITMAPINFOHEADER DIB (height doubled) and its AND mask."""
    px = draw(size, size, size // 16)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    mask = bytearray()
    mask_row = ((size + 31) // 32) * 4
    for row in reversed(px):
        bits = bytearray(mask_row)
        for x, c in enumerate(row):
            r, g, b = PALETTE[c]
            clear = c == SILVER
            colours += bytes((b, g, r, 0 if clear else 255))
            if clear:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colours) + bytes(mask)


def main(path):
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'Tessaly.ico'))
