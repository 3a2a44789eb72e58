#!/usr/bin/env python3
"""Writes module-map-v1.pages and module-map-v2.pages, module maps of versions
1 and 2 made from the format's description in docs/module-map.md alone,
without any of Glyphora's code.

It records:
- page 0: written at 1700000000123 ms, from "logo.bmp", no frame, no delay,
  image bytes i % 256 for i = 0 .. 1023;
- page 7: erased at 1700000001000 ms;
- page 100: written at 1700000002000 ms, from "walk cycle.gif", frame 3,
  delay 120 ms, every image byte 0xA5;
- page 511: written at -5 ms (before 1970), from the editor's canvas (no
  name), frame 0 given, no delay, every image byte 0xFF.
Every other page is unknown. Version 2 records the same, and the names of
the page set's entries: "logo" for page 0, "walk_cycle" for page 100.
"""
import os
import struct
import zlib

os.chdir(os.path.dirname(os.path.abspath(__file__)))


def record(version, page, state, time_ms, name=b"", frame=None, delay=None, image=None, entry=b""):
    flags = (1 if frame is not None else 0) | (2 if delay is not None else 0)
    out = struct.pack("<HBBqIIH", page, state, flags, time_ms, frame or 0, delay or 0, len(name))
    out += name
    if version >= 2:
        out += struct.pack("<B", len(entry)) + entry
    if state == 2:
        assert len(image) == 1024
        out += image
    return out


for version in (1, 2):
    records = [
        record(version, 0, 2, 1700000000123, b"logo.bmp",
               image=bytes(i % 256 for i in range(1024)), entry=b"logo"),
        record(version, 7, 1, 1700000001000),
        record(version, 100, 2, 1700000002000, b"walk cycle.gif", frame=3, delay=120,
               image=b"\xa5" * 1024, entry=b"walk_cycle"),
        record(version, 511, 2, -5, frame=0, image=b"\xff" * 1024),
    ]
    body = b"GLYPHMAP" + struct.pack("<HHI", version, 512, len(records)) + b"".join(records)
    with open("module-map-v%d.pages" % version, "wb") as f:
        f.write(body + struct.pack("<I", zlib.crc32(body)))
