#!/usr/bin/env python3
"""Computes what glyphora-cli convert must give for the test pictures here,
without any of Glyphora's code: the 1024-byte page images (NAME.bin) and one
black-and-white picture as the window's SAVE writes it (NAME-bw.bmp).

Rules: a pixel becomes a white cell when (0.587 G + 0.299 R) + 0.114 B, in
doubles and in that order, is above 200.0. Page image: pixel (x, y) is bit
y % 8 of byte 128 * (y // 8) + x, white = 1. Saved picture: BM, bfSize 24630,
bfOffBits 54, biSize 40, 128 x 64, 1 plane, 24 bits, no compression,
biSizeImage 0, 3780 x 3780 pixels a metre, no colours; rows bottom-up, blue
first, white 255 255 255 and black 0 0 0.
"""
import os
import struct

os.chdir(os.path.dirname(os.path.abspath(__file__)))


def read_picture(name):
    """The 128 x 64 picture as rows from the top of (r, g, b) pixels."""
    f = open(name, "rb").read()
    assert f[:2] == b"BM"
    offset = struct.unpack_from("<I", f, 10)[0]
    width, height = struct.unpack_from("<ii", f, 18)
    bits, compression = struct.unpack_from("<HI", f, 28)
    assert (width, abs(height), bits, compression) == (128, 64, 24, 0), name
    stored = [f[offset + 384 * k: offset + 384 * (k + 1)] for k in range(64)]
    rows = stored if height < 0 else stored[::-1]
    return [[(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(128)] for row in rows]


def white_cells(picture):
    return [[(0.587 * g + 0.299 * r) + 0.114 * b > 200.0 for (r, g, b) in row] for row in picture]


def page_image(cells):
    image = bytearray(1024)
    for y in range(64):
        for x in range(128):
            if cells[y][x]:
                image[128 * (y // 8) + x] |= 1 << (y % 8)
    return bytes(image)


def saved_picture(cells):
    head = b"BM" + struct.pack("<IHHI", 24630, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 128, 64, 1, 24, 0, 0, 3780, 3780, 0, 0)
    rows = b"".join(bytes(255 if c else 0 for c in row for _ in range(3)) for row in cells[::-1])
    return head + info + rows


for stem in ["sample-128x64", "pattern-128x64-v5", "threshold-128x64"]:
    cells = white_cells(read_picture(stem + ".bmp"))
    open(stem + ".bin", "wb").write(page_image(cells))
    if stem == "pattern-128x64-v5":
        open(stem + "-bw.bmp", "wb").write(saved_picture(cells))

# The top-down file holds the same picture as the v5 one.
assert read_picture("pattern-128x64-topdown.bmp") == read_picture("pattern-128x64-v5.bmp")
