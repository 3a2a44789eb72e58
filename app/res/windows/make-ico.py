#!/usr/bin/env python3
"""Packs PNG pictures into one Windows .ico file, each picture as a PNG entry
(read by Windows Vista and later): make-ico.py OUTPUT.ico PICTURE.png..."""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make-ico.py: {name} is not a PNG picture")
    width, height = struct.unpack(">II", data[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit(f"make-ico.py: {name} is {width} x {height}, larger than an icon's 256 x 256")
    return width, height


def main(output, names):
    pictures = []
    for name in names:
        with open(name, "rb") as f:
            data = f.read()
        pictures.append((png_size(data, name), data))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, images = b"", b""
    for (width, height), data in pictures:
        # 256 is written as 0; 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset + len(images))
        images += data
    with open(output, "wb") as f:
        f.write(header + entries + images)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: make-ico.py OUTPUT.ico PICTURE.png...")
    main(sys.argv[1], sys.argv[2:])
