#!/usr/bin/env python3
"""Draws the 27 menu images (16 x 15, 16 colours) of the strips' context menus into
resources/tabmenu.bmp, one image per command in the toolbar's button order."""
import struct
import sys

W, H, N = 16, 15, 27
# The standard 16-colour palette.
PAL = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DRED, DGREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)

img = [[SILVER] * (W * N) for _ in range(H)]


def px(i, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][i * W + x] = c


def rect(i, l, t, r, b, c, fill=None):
    for x in range(l, r + 1):
        px(i, x, t, c)
        px(i, x, b, c)
    for y in range(t, b + 1):
        px(i, l, y, c)
        px(i, r, y, c)
    if fill is not None:
        for y in range(t + 1, b):
            for x in range(l + 1, r):
                px(i, x, y, fill)


def line(i, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for k in range(n + 1):
        px(i, round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)


def window(i, l, t, r, b):
    rect(i, l, t, r, b, BLACK, WHITE)
    for x in range(l + 1, r):
        px(i, x, t + 1, NAVY)


def cross(i, cx, cy, s, c=RED):
    line(i, cx - s, cy - s, cx + s, cy + s, c)
    line(i, cx - s + 1, cy - s, cx + s + 1, cy + s, c)
    line(i, cx - s, cy + s, cx + s, cy - s, c)
    line(i, cx - s + 1, cy + s, cx + s + 1, cy - s, c)


def disk(i, l, t):
    rect(i, l, t, l + 8, t + 8, BLACK, NAVY)
    rect(i, l + 2, t + 1, l + 6, t + 3, BLACK, WHITE)


def bars(i, widths):
    for k, w in enumerate(widths):
        line(i, 2, 3 + 3 * k, 2 + w, 3 + 3 * k, BLACK)


def arrow_right(i, y):
    line(i, 2, y, 12, y, BLACK)
    line(i, 9, y - 3, 12, y, BLACK)
    line(i, 9, y + 3, 12, y, BLACK)


icons = []
icons.append(lambda i: (line(i, 4, 2, 4, 12, BLACK), line(i, 4, 2, 11, 9, BLACK), line(i, 4, 12, 7, 9, BLACK),
                        line(i, 7, 9, 11, 9, BLACK)))                      # select: pointer
icons.append(lambda i: (window(i, 1, 1, 12, 11), cross(i, 8, 8, 3)))         # close
icons.append(lambda i: (window(i, 1, 1, 9, 8), window(i, 5, 5, 14, 13), cross(i, 10, 10, 2)))  # close except
icons.append(lambda i: (window(i, 1, 1, 9, 8), window(i, 5, 5, 14, 13), cross(i, 5, 5, 2), cross(i, 10, 10, 2)))
icons.append(lambda i: (window(i, 1, 1, 12, 11), line(i, 4, 9, 9, 9, BLACK), line(i, 4, 8, 9, 8, BLACK)))  # minimise
icons.append(lambda i: (window(i, 1, 1, 9, 8), window(i, 5, 5, 14, 13), line(i, 7, 11, 12, 11, BLACK)))
icons.append(lambda i: (window(i, 1, 1, 9, 8), window(i, 5, 5, 14, 13), line(i, 2, 6, 7, 6, BLACK),
                        line(i, 7, 11, 12, 11, BLACK)))
icons.append(lambda i: disk(i, 3, 3))                                         # save
icons.append(lambda i: (disk(i, 1, 1), disk(i, 6, 5)))                         # save all
icons.append(lambda i: (rect(i, 1, 4, 12, 12, BLACK, YELLOW), rect(i, 1, 2, 6, 4, BLACK, YELLOW),
                        cross(i, 11, 10, 2, BLUE)))                            # locate: folder
icons.append(lambda i: (line(i, 3, 12, 7, 2, BLACK), line(i, 7, 2, 11, 12, BLACK), line(i, 5, 8, 9, 8, BLACK),
                        line(i, 1, 13, 14, 13, RED), line(i, 1, 14, 14, 14, RED)))  # text colour: A
icons.append(lambda i: bars(i, [10, 6, 8, 4]))                                # original order
icons.append(lambda i: bars(i, [3, 5, 7, 9]))                                 # alphabetic
icons.append(lambda i: (bars(i, [6, 6, 6]), arrow_right(i, 12)))              # MRU right most
icons.append(lambda i: (window(i, 1, 1, 13, 12), line(i, 6, 4, 8, 4, BLACK), px(i, 7, 10, BLACK),
                        line(i, 7, 5, 7, 8, BLACK)))                           # prompt: ?
icons.append(lambda i: (disk(i, 2, 2), line(i, 9, 11, 11, 13, GREEN), line(i, 11, 13, 14, 8, GREEN)))
icons.append(lambda i: (disk(i, 2, 2), cross(i, 11, 11, 2)))
icons.append(lambda i: (rect(i, 3, 1, 11, 13, BLACK, WHITE), rect(i, 6, 7, 12, 13, BLACK, YELLOW)))  # read-only
icons.append(lambda i: (rect(i, 1, 4, 12, 12, BLACK, YELLOW), line(i, 4, 8, 9, 8, BLACK)))   # current dir
icons.append(lambda i: (rect(i, 1, 1, 14, 13, BLACK, WHITE), rect(i, 1, 1, 4, 13, BLACK, NAVY)))  # dock left
icons.append(lambda i: (rect(i, 1, 1, 14, 13, BLACK, WHITE), rect(i, 11, 1, 14, 13, BLACK, NAVY)))  # dock right
icons.append(lambda i: (rect(i, 1, 1, 14, 13, BLACK, WHITE), rect(i, 1, 1, 14, 4, BLACK, NAVY)))  # dock top
icons.append(lambda i: (rect(i, 1, 1, 14, 13, BLACK, WHITE), rect(i, 1, 10, 14, 13, BLACK, NAVY)))  # dock bottom
icons.append(lambda i: rect(i, 2, 2, 13, 12, GREY))                           # group no border
icons.append(lambda i: (rect(i, 2, 2, 13, 12, BLACK), rect(i, 3, 3, 12, 11, BLACK)))
icons.append(lambda i: rect(i, 2, 4, 13, 10, GREY))                           # file no border
icons.append(lambda i: (rect(i, 2, 4, 13, 10, BLACK), rect(i, 3, 5, 12, 9, BLACK)))
assert len(icons) == N
for i, draw in enumerate(icons):
    draw(i)

width = W * N
row_bytes = ((width * 4 + 31) // 32) * 4
pixels = bytearray()
for y in range(H - 1, -1, -1):
    row = bytearray()
    for x in range(0, width, 2):
        row.append((img[y][x] << 4) | img[y][x + 1])
    row.extend(b"\0" * (row_bytes - len(row)))
    pixels += row
palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PAL)
offset = 14 + 40 + len(palette)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
out = sys.argv[1] if len(sys.argv) > 1 else "resources/tabmenu.bmp"
with open(out, "wb") as f:
    f.write(header + info + palette + pixels)
