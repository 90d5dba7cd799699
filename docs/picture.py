#!/usr/bin/env python3
"""Makes docs/game.png, the README's picture of the game: the game built from these sources,
played in a terminal of 80 columns and 24 rows (tmux), its screen drawn as a page and taken by
headless Chromium. Run it again whenever the screen changes:

    python3 docs/picture.py [path/to/game]      # default: build/game, built if missing

Needs tmux and chromium (Debian's packages); downloads nothing."""

import html
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE = os.path.join(ROOT, "docs", "game.png")
COLUMNS, ROWS = 80, 24

# A character well on the way: every tool taken, a few goods carried, some experience, in area 1.
# The save's lines, as docs/save-file.md lists them.
SKILLS = [(2, 4, 9), (2, 5, 9), (2, 1, 9), (1, 3, 8), (1, 0, 8)]  # Fishing, Woodcutting, Mining,
# Fire Making, Cooking: level, experience in the level, experience the level needs
CARRIED = {1: 2, 16: 4, 50: 3}  # by kind: Copper Ore, Minnow, Wood Log


def save_text():
    lines = ["Ada", "1", "1", "1", "1"]
    for level, experience, needed in SKILLS:
        lines += [str(level), str(experience), str(needed)]
    lines += [str(CARRIED.get(kind, 0)) for kind in range(1, 64)]
    lines += ["0"] * 64
    lines += [str(28 - sum(CARRIED.values())), "2800"]
    return "\n".join(lines) + "\n"


# What the player does: load the save, show the skills and items panels, walk right along the
# top of area 1 and down into the water, where the game asks whether to fish.
KEYS = [["2", "Enter"], ["w", "q"]] + [["Right"]] * 12 + [["Down"]]
LAST_WORDS = "Would you like to fish?"

# A dark terminal theme of our own choosing: its 16 colours; the other 240 of 256 are xterm's,
# as tmux shows them.
BACKGROUND, FOREGROUND = "#1d1f21", "#d8dcd6"
PALETTE = ["#2e3436", "#e0504a", "#7cb342", "#e0b030", "#5a8fd8", "#b07cc6", "#3fb6b4", "#d3d7cf",
           "#555753", "#ff6b61", "#9ccc65", "#fce94f", "#82aaff", "#e08ee8", "#5ee2e0", "#eeeeec"]
CUBE = [0, 95, 135, 175, 215, 255]


def numbered(n):
    """The value of colour n of 256."""
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        return "#%02x%02x%02x" % (CUBE[n // 36], CUBE[n // 6 % 6], CUBE[n % 6])
    grey = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (grey, grey, grey)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def screen_of(game):
    """The terminal's screen once the question shows: its lines with their colour codes."""
    server = "ferrowmoor-picture-%d" % os.getpid()  # a tmux server of its own
    tmux = ["tmux", "-L", server]
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(folder, "Save.txt"), "w") as save:
            save.write(save_text())
        run(*tmux, "-f", "/dev/null", "new-session", "-d", "-s", "picture", "-x", str(COLUMNS),
            "-y", str(ROWS), "-c", folder, "env", "TERM=xterm-256color", game)
        target = ["-t", "=picture:"]
        for keys in KEYS:
            run(*tmux, "send-keys", *target, *keys)
        deadline = time.monotonic() + 20
        while True:
            shown = run(*tmux, "capture-pane", "-p", *target, capture_output=True,
                        text=True).stdout
            if LAST_WORDS in shown:
                break
            if time.monotonic() > deadline:
                sys.exit("the game never asked: %r; its screen:\n%s" % (LAST_WORDS, shown))
            time.sleep(0.1)
        return run(*tmux, "capture-pane", "-e", "-p", *target, capture_output=True,
                   text=True).stdout
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)


def page_of(screen):
    """The screen as a page: one span a run of one colour; and the colours it holds."""
    rows, used = [], set()
    for line in screen.split("\n")[:ROWS]:
        out, colour = [], None
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if not part.startswith("\x1b["):
                text = html.escape(part)
                out.append('<span style="color:%s">%s</span>' % (colour, text) if colour else text)
                continue
            codes = [int(c or 0) for c in part[2:-1].split(";")]
            while codes:
                code = codes.pop(0)
                if 30 <= code <= 37:
                    colour = PALETTE[code - 30]
                elif 90 <= code <= 97:
                    colour = PALETTE[code - 90 + 8]
                elif code == 38 and codes[:1] == [5]:
                    colour, codes = numbered(codes[1]), codes[2:]
                elif code == 38 and codes[:1] == [2]:
                    colour, codes = "#%02x%02x%02x" % tuple(codes[1:4]), codes[4:]
                elif code in (0, 39):
                    colour = None
                if colour:
                    used.add(colour)
        rows.append("".join(out))
    rows += [""] * (ROWS - len(rows))
    return """<!DOCTYPE html><meta charset="utf-8"><style>
html, body { margin: 0; background: %s; }
pre { margin: 0; padding: 12px 14px; color: %s; font: 15px/18px "DejaVu Sans Mono", monospace; }
</style><pre>%s</pre>""" % (BACKGROUND, FOREGROUND, "\n".join(rows)), sorted(used)


# ---- The screenshot made small: its text's soft edges as a few shades between the background
# and each colour, written as a PNG of at most 256 colours (a tenth of the bytes of a full one).

SHADES = 4  # steps from the background to a colour


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG, as Chromium writes it."""
    with open(path, "rb") as file:
        data = file.read()
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                sys.exit("%s: not an 8-bit RGB PNG" % path)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    step = 3 if colour_type == 2 else 4
    raw, stride = zlib.decompress(idat), width * step
    rows, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            up, corner = above[x], above[x - step] if x >= step else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0), (abs(guess - up), 1), (abs(guess - corner), 2))
                row[x] = (row[x] + (left, up, corner)[near[1]]) & 255
        rows.append([tuple(row[x:x + 3]) for x in range(0, stride, step)])
        above = row
    return width, height, rows


def write_small_png(path, width, height, rows, colours):
    background = rgb(BACKGROUND)
    palette = [background]
    for colour in [FOREGROUND] + colours:
        for shade in range(1, SHADES + 1):
            mix = tuple(round(b + (c - b) * shade / SHADES) for b, c in zip(background, rgb(colour)))
            if mix not in palette:
                palette.append(mix)
    nearest = {}

    def index_of(pixel):
        if pixel not in nearest:
            nearest[pixel] = min(range(len(palette)), key=lambda i: sum(
                (a - b) ** 2 for a, b in zip(pixel, palette[i])))
        return nearest[pixel]

    raw = b"".join(b"\0" + bytes(index_of(pixel) for pixel in row) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        out.write(chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "game")
    if len(sys.argv) == 1 and not os.path.exists(game):
        run("cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build"))
        run("cmake", "--build", os.path.join(ROOT, "build"), "-j2", "--target", "game")
    page, colours = page_of(screen_of(os.path.abspath(game)))
    folder = tempfile.mkdtemp()
    try:
        path, shot = os.path.join(folder, "screen.html"), os.path.join(folder, "screen.png")
        with open(path, "w") as out:
            out.write(page)
        # 80 columns of 9 pixels and 24 rows of 18, with the page's margins.
        width, height = COLUMNS * 9 + 28, ROWS * 18 + 24
        run("chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
            "--force-device-scale-factor=1", "--user-data-dir=" + os.path.join(folder, "profile"),
            "--window-size=%d,%d" % (width, height), "--screenshot=" + shot,
            "file://" + path, stderr=subprocess.DEVNULL)
        write_small_png(PICTURE, *read_png(shot), colours)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("%s: %d bytes" % (PICTURE, os.path.getsize(PICTURE)))


if __name__ == "__main__":
    main()
