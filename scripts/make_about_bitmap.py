#!/usr/bin/env python3
"""Draws the product artwork (431 x 104, 24 bits) shown by the splash and the about box.

Usage: make_about_bitmap.py OUTPUT.bmp
The picture is made from nothing but this script: a gradient, a strip of folder tabs along
the bottom, a column of group tabs on the left, and the product name in a blocky font.
"""
import struct
import sys

W, H = 431, 104

# 5 x 7 glyphs, one string per row, '#' set.
FONT = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ### "],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    ".": ["     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "],
    " ": ["     "] * 7,
}


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0)] * w for _ in range(h)]

    def set(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = rgb

    def rect(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = rgb

    def text(self, x, y, s, scale, rgb, shadow=None):
        for ch in s:
            glyph = FONT[ch]
            for gy, line in enumerate(glyph):
                for gx, c in enumerate(line):
                    if c != "#":
                        continue
                    if shadow:
                        self.rect(x + gx * scale + 2, y + gy * scale + 2, x + (gx + 1) * scale + 2,
                                  y + (gy + 1) * scale + 2, shadow)
                    self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, rgb)
            x += 6 * scale

    def save_bmp(self, path):
        stride = (self.w * 3 + 3) & ~3
        image = bytearray()
        for y in range(self.h - 1, -1, -1):  # bottom-up rows
            row = bytearray()
            for r, g, b in self.px[y]:
                row += bytes((b, g, r))
            row += b"\0" * (stride - len(row))
            image += row
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(image), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + image)


def folder_tab(c, x, y, w, h, fill, edge):
    """A tab whose sides slope in by one pixel per row, like the strips draw them."""
    for row in range(h):
        inset = row * 3 // 4
        left, right = x + inset, x + w - inset
        c.rect(left, y + row, right, y + row + 1, fill)
        c.set(left, y + row, edge)
        c.set(right - 1, y + row, edge)
    c.rect(x, y, x + w, y + 1, edge)


def main(out):
    c = Canvas(W, H)
    top, bottom = (18, 52, 86), (64, 128, 160)
    for y in range(H):
        c.rect(0, y, W, y + 1, lerp(top, bottom, y / (H - 1)))

    # Group tabs down the left edge.
    c.rect(0, 0, 22, H, (28, 40, 56))
    for i, colour in enumerate([(230, 200, 90), (120, 190, 120), (200, 120, 110), (150, 160, 220)]):
        c.rect(3, 6 + i * 22, 19, 6 + i * 22 + 18, colour)
        c.rect(3, 6 + i * 22, 19, 6 + i * 22 + 1, (250, 250, 240))

    # File tabs along the bottom.
    strip_y = H - 18
    c.rect(22, strip_y, W, H, (28, 40, 56))
    x = 30
    for i, w in enumerate([64, 52, 78, 58, 70, 60]):
        fill = (240, 236, 220) if i == 1 else (180, 190, 200)
        folder_tab(c, x, strip_y + 2, w, 14, fill, (250, 250, 250))
        x += w + 4

    c.text(40, 12, "TESSALY", 6, (250, 246, 230), shadow=(10, 30, 50))
    c.text(300, 36, "2.3", 4, (230, 200, 90), shadow=(10, 30, 50))
    c.text(42, 64, "TABBED WINDOWS MANAGER", 2, (210, 225, 235))
    c.save_bmp(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "about.bmp")
