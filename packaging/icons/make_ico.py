#!/usr/bin/env python3
"""Remakes ferrowmoor.ico, the Windows programs' icon, from ferrowmoor.svg beside it.

Run after changing the drawing: python3 packaging/icons/make_ico.py (needs rsvg-convert, Debian's
librsvg2-bin). Each size is drawn from the SVG and stored as PNG, which Windows reads in icons.
"""
import pathlib
import struct
import subprocess

SIZES = [16, 24, 32, 48, 64, 256]
here = pathlib.Path(__file__).resolve().parent
images = [
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(here / "ferrowmoor.svg")],
                   check=True, capture_output=True).stdout for size in SIZES
]
# The header, then one entry a size (256 is written as 0), then the images.
ico = struct.pack("<HHH", 0, 1, len(images))
offset = len(ico) + 16 * len(images)
for size, image in zip(SIZES, images):
    ico += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
(here / "ferrowmoor.ico").write_bytes(ico + b"".join(images))
