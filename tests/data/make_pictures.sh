#!/usr/bin/env bash
# Makes the test pictures in this folder with programs other than Glyphora:
# ImageMagick for the files as common tools write them, python3 for the few
# layouts ImageMagick does not write (top-down rows, exact threshold colours).
# Run make_expected.py afterwards. sample-128x64.bmp was made by ImageMagick
# earlier and is kept as it is.
set -euo pipefail
cd "$(dirname "$0")"

# A colour ramp that crosses the luminance threshold along a diagonal, with a
# blue pattern so that no two rows or columns are alike.
pattern=(-channel R -fx "i/127" -channel G -fx "j/63" -channel B -fx "((i*5+j*3)%11)/10"
         +channel -type TrueColor)
# ImageMagick's default BMP: a 124-byte information header, pixels at 138.
convert -size 128x64 xc: "${pattern[@]}" pattern-128x64-v5.bmp
# The wrong sizes, as plain 40-byte-header files.
convert -size 127x64 xc: "${pattern[@]}" BMP3:pattern-127x64.bmp
convert -size 128x65 xc: "${pattern[@]}" BMP3:pattern-128x65.bmp
# 32 bits a pixel with alpha.
convert -size 128x64 xc:none -fill red -draw "rectangle 10,10 60,40" shapes-128x64-rgba.bmp

python3 - <<'PY'
import struct

def bmp(width, height, stored_rows, offset=54, info_size=40):
    """A 24-bit file; stored_rows are already in file order, padded."""
    data = b"".join(stored_rows)
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    info += bytes(info_size - 40)
    gap = bytes(offset - 14 - info_size)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    return head + info + gap + data

# The same pattern, stored top-down (negative height), so it must give the
# same page image as the bottom-up file.
v5 = open("pattern-128x64-v5.bmp", "rb").read()
offset = struct.unpack_from("<I", v5, 10)[0]
rows_bottom_up = [v5[offset + 384 * k: offset + 384 * (k + 1)] for k in range(64)]
open("pattern-128x64-topdown.bmp", "wb").write(bmp(128, -64, rows_bottom_up[::-1]))

# Colours right at and around the luminance threshold, as (red, green, blue).
colours = [
    (200, 200, 200),  # exactly 200: black
    (201, 201, 201),  # white
    (144, 226, 213),  # exactly 200 on paper, a hair above in doubles: white
    (255, 255, 0),    # yellow, about 225.9: white
    (0, 255, 0),      # green, about 149.7: black
    (0, 255, 255),    # cyan, about 178.8: black
    (255, 255, 255),
    (0, 0, 0),
]
rows_top_down = []
for y in range(64):
    row = b""
    for x in range(128):
        r, g, b = colours[(x * x + 3 * y + x * y) % len(colours)]
        row += bytes((b, g, r))
    rows_top_down.append(row)
open("threshold-128x64.bmp", "wb").write(bmp(128, 64, rows_top_down[::-1]))
PY
