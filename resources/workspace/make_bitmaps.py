#!/usr/bin/env python3
"""Writes the workspace tab images (16 x 16, 16 colours, light grey is transparent).

Run from anywhere: python3 resources/workspace/make_bitmaps.py
The .bmp files next to this script are its output and are committed.
"""
import os
import struct

# The standard 16-colour palette; index 8 (192, 192, 192) is the mask colour.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
KEYS = {
    'k': 0, 'm': 1, 'G': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, 'g': 7,
    '.': 8, 'r': 9, 'l': 10, 'y': 11, 'b': 12, 'M': 13, 'c': 14, 'w': 15,
}

CLASS_VIEW = [  # three linked boxes
    "................",
    ".kkkkkk.........",
    ".kyyyyk.........",
    ".kyyyyk.........",
    ".kkkkkk.........",
    "...k............",
    "...k...kkkkkk...",
    "...kkkkkcccck...",
    "...k...kcccck...",
    "...k...kkkkkk...",
    "...k............",
    "...k...kkkkkk...",
    "...kkkkkMMMMk...",
    ".......kMMMMk...",
    ".......kkkkkk...",
    "................",
]
RESOURCE_VIEW = [  # a framed picture
    "................",
    ".oooooooooooooo.",
    ".owwwwwwwwwwwwo.",
    ".owccccccccccwo.",
    ".owccccccyyccwo.",
    ".owccccccyyccwo.",
    ".owccccccccccwo.",
    ".owcccGccccccwo.",
    ".owccGGGccGccwo.",
    ".owcGGGGGGGGcwo.",
    ".owGGGGGGGGGGwo.",
    ".owGGGGGGGGGGwo.",
    ".owwwwwwwwwwwwo.",
    ".oooooooooooooo.",
    "................",
    "................",
]
DATA_VIEW = [  # a database drum
    "................",
    "....kkkkkkkk....",
    "..kkwwwwwwwwkk..",
    ".kwwwwwwwwwwwwk.",
    ".kkwwwwwwwwwwkk.",
    ".kcckkkkkkkkcck.",
    ".kcccccccccccck.",
    ".kcccccccccccck.",
    ".ktcccccccccctk.",
    ".kttccccccccttk.",
    ".kcttttttttttck.",
    ".kcccccccccccck.",
    ".kcccccccccccck.",
    "..kkcccccccckk..",
    "....kkkkkkkk....",
    "................",
]
FILE_VIEW = [  # a document page with a folded corner
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkwk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwgggggggwwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwgggggggwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
]


def stacked_windows():
    """Three overlapping windows, back to front."""
    rows = [['.'] * 16 for _ in range(16)]
    for left, top in ((0, 0), (3, 4), (6, 8)):
        right, bottom = left + 9, top + 7
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                edge = x in (left, right) or y in (top, bottom)
                rows[y][x] = 'k' if edge else ('n' if y == top + 1 else 'w')
    return [''.join(r) for r in rows]


def write_bmp(path, art):
    assert len(art) == 16 and all(len(row) == 16 for row in art), path
    pixels = bytearray()
    for row in reversed(art):  # bottom-up
        idx = [KEYS[ch] for ch in row]
        pixels += bytes((idx[i] << 4) | idx[i + 1] for i in range(0, 16, 2))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + palette + bytes(pixels))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = [('ClassView', CLASS_VIEW), ('ResourceView', RESOURCE_VIEW), ('DataView', DATA_VIEW),
              ('FileView', FILE_VIEW), ('TSYView', stacked_windows())]
    for name, art in images:
        write_bmp(os.path.join(here, name + '.bmp'), art)


if __name__ == '__main__':
    main()
