#!/usr/bin/env bash
# Makes the import's test pictures in this folder with programs other than
# Glyphora: ImageMagick for the common formats as common tools write them,
# python3 for what must be exact byte for byte (a GIF with a partial frame and
# a restore-to-background disposal, PNG headers of absurd sizes) and the SVG
# files by hand. Run once; the files are committed.
set -euo pipefail
cd "$(dirname "$0")"
rm -f quadrants.png quadrants-*.bmp quadrants.gif quadrants.ico quadrants.ppm quadrants.xpm quadrants.tiff quadrants.webp quadrants.jpg grey-quadrants.* bw-quadrants.* anim-3frames.gif two-icons.ico header-*.png keyed16-*.png

# 64 x 32 in four quadrants: white (top left), black (top right), grey 128
# (bottom left), red (bottom right). Grey levels by the rule: 255, 0, 128, 77.
quadrants=(-size 64x32 xc:white -fill black -draw "rectangle 32,0 63,15"
           -fill "rgb(128,128,128)" -draw "rectangle 0,16 31,31"
           -fill "rgb(255,0,0)" -draw "rectangle 32,16 63,31")
convert "${quadrants[@]}" -type TrueColor PNG24:quadrants.png
convert "${quadrants[@]}" -type TrueColor BMP3:quadrants-24.bmp
convert "${quadrants[@]}" -type Palette BMP3:quadrants-palette.bmp
convert "${quadrants[@]}" -type Palette -compress RLE BMP3:quadrants-rle8.bmp
convert "${quadrants[@]}" -alpha on BMP:quadrants-32.bmp
convert "${quadrants[@]}" quadrants.gif
convert "${quadrants[@]}" quadrants.ico
convert "${quadrants[@]}" quadrants.ppm
convert "${quadrants[@]}" quadrants.xpm
convert "${quadrants[@]}" -compress None quadrants.tiff
convert "${quadrants[@]}" -define webp:lossless=true quadrants.webp
convert "${quadrants[@]}" -quality 95 quadrants.jpg
# Grey and black-and-white formats: grey 64 for red, white for grey.
convert -size 64x32 xc:white -fill black -draw "rectangle 32,0 63,15" \
    -fill "gray(128)" -draw "rectangle 0,16 31,31" -fill "gray(64)" -draw "rectangle 32,16 63,31" \
    -type Grayscale grey-quadrants.pgm
convert -size 64x32 xc:white -fill black -draw "rectangle 32,0 63,15" \
    -draw "rectangle 32,16 63,31" -monochrome bw-quadrants.pbm
convert bw-quadrants.pbm bw-quadrants.xbm
# Two pictures in one ICO file: 16 x 16 white, then 32 x 32 black.
convert -size 16x16 xc:white -size 32x32 xc:black -type TrueColor two-icons.ico

python3 - <<'PY'
import struct, zlib

def lzw(indices):
    """GIF image data, code size 2: a clear code before every two pixels
    keeps every code 3 bits wide."""
    codes = []
    for i in range(0, len(indices), 2):
        codes += [4] + indices[i:i + 2]
    codes.append(5)
    bits = n = 0
    out = bytearray()
    for code in codes:
        bits |= code << n
        n += 3
        while n >= 8:
            out.append(bits & 255)
            bits >>= 8
            n -= 8
    if n:
        out.append(bits & 255)
    data = bytearray([2])
    for i in range(0, len(out), 255):
        data += bytes([len(out[i:i + 255])]) + out[i:i + 255]
    return bytes(data + b"\0")

def frame(left, top, width, height, index, disposal, delay_cs):
    control = bytes([0x21, 0xF9, 4, disposal << 2]) + struct.pack("<H", delay_cs) + b"\0\0"
    descriptor = b"\x2C" + struct.pack("<HHHH", left, top, width, height) + b"\0"
    return control + descriptor + lzw([index] * (width * height))

# 16 x 16; colours white (background), grey 128, grey 64, black.
# Frame 0: all white, kept. Frame 1: grey 128 in 8 x 8 at (4, 4), then
# restored to the background. Frame 2: grey 64 in 4 x 4 at (0, 0).
# Shown: 0 white; 1 white with the grey square; 2 white with the dark corner
# only (the square restored to white), as Pillow reads it.
palette = bytes([255, 255, 255, 128, 128, 128, 64, 64, 64, 0, 0, 0])
header = b"GIF89a" + struct.pack("<HH", 16, 16) + bytes([0x81, 0, 0]) + palette
loop = b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0"
open("anim-3frames.gif", "wb").write(
    header + loop + frame(0, 0, 16, 16, 0, 1, 10) + frame(4, 4, 8, 8, 1, 2, 20)
    + frame(0, 0, 4, 4, 2, 1, 30) + b"\x3B")

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png_header_only(width, height):
    """A PNG whose header claims the size; its pixel data is one empty row."""
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0"))
            + chunk(b"IEND", b""))

for width, height in [(100000, 100000), (16385, 1), (12288, 8193), (12288, 8192)]:
    open(f"header-{width}x{height}.png", "wb").write(png_header_only(width, height))

def png16_keyed(colour_type, quadrant_samples, key):
    """A 64 x 32 PNG of 16 bits a sample whose tRNS chunk names the key:
    quadrant_samples gives each quadrant's samples (top left, top right,
    bottom left, bottom right)."""
    rows = b""
    for y in range(32):
        rows += b"\0"
        for x in range(64):
            rows += struct.pack(">%dH" % len(key), *quadrant_samples[2 * (y // 16) + x // 32])
    ihdr = struct.pack(">IIBBBBB", 64, 32, 16, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"tRNS", struct.pack(">%dH" % len(key), *key))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

# The key in the top right; the bottom right differs from it in the low
# bytes only (both are 255, 0, 0 or grey 64 in 8 bits), and stays opaque.
open("keyed16-rgb.png", "wb").write(png16_keyed(
    2, [(0xFFFF,) * 3, (0xFFF0, 0, 0), (0x8080,) * 3, (0xFFFF, 0, 0)], (0xFFF0, 0, 0)))
open("keyed16-grey.png", "wb").write(png16_keyed(
    0, [(0xFFFF,), (0x4000,), (0x8080,), (0x4040,)], (0x4000,)))
PY
ls -l
