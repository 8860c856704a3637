#!/usr/bin/env python3
"""Draws the command's toolbar images: Command.bmp (16 x 16) and CommandLarge.bmp (32 x 34),
16-colour bitmaps of a document window above a row of folder tabs."""
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, SILVER, GREY, YELLOW, WHITE, TEAL = 0, 4, 7, 8, 11, 15, 6


def draw(w, h, s):
    """s is the scale: one design unit is s pixels."""
    px = [[SILVER] * w for _ in range(h)]

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(h, y1)):
            for x in range(max(0, x0), min(w, x1)):
                px[y][x] = c

    # The document window: frame, title bar, text lines.
    rect(1 * s, 1 * s, 15 * s, 11 * s, BLACK)
    rect(1 * s + 1, 1 * s + 1, 15 * s - 1, 11 * s - 1, WHITE)
    rect(1 * s + 1, 1 * s + 1, 15 * s - 1, 3 * s, NAVY)
    for line in range(4, 10, 2):
        rect(3 * s, line * s, 12 * s, line * s + max(1, s // 2), TEAL)
    # The tab row below it: the current tab raised in yellow, two others in grey.
    bottom = h - 1
    rect(1 * s, 12 * s, 15 * s, 12 * s + 1, BLACK)
    for i, colour in enumerate((YELLOW, GREY, GREY)):
        x0 = (1 + i * 5) * s
        top = 12 * s + (0 if i == 0 else s)
        rect(x0, top, x0 + 4 * s, bottom, BLACK)
        rect(x0 + 1, top, x0 + 4 * s - 1, bottom - 1, colour)
    return px


def write_bmp(path, px):
    h, w = len(px), len(px[0])
    row_bytes = ((w * 4 + 31) // 32) * 4
    rows = b""
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            row[x // 2] |= px[y][x] << (0 if x % 2 else 4)
        rows += bytes(row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + rows)


if __name__ == "__main__":
    write_bmp("Command.bmp", draw(16, 16, 1))
    write_bmp("CommandLarge.bmp", draw(32, 34, 2))
