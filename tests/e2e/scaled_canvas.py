"""The canvas at a display scale: each frame pixel shows as a block of zoom x scale device
pixels (exact at whole scales, at most one pixel apart at fractional ones) and none is lost."""
import math
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import klv_tool  # noqa: E402

WIDTH, HEIGHT = 160, 120
CHECKER_AT, CHECKER = 8, 16  # a checkerboard of 16 x 16 frame pixels at (8, 8)
WHITE = (255, 255, 255)


def make_klv(path):
    pixels = {(x, y) for y in range(CHECKER_AT, CHECKER_AT + CHECKER)
              for x in range(CHECKER_AT, CHECKER_AT + CHECKER) if (x + y) % 2 == 0}
    klv_tool.write_frames(path, WIDTH, HEIGHT, [(0, pixels)])


def fail(message):
    print("scaled canvas: " + message)
    sys.exit(1)


def runs(values):
    out = []
    for v in values:
        if out and out[-1][0] == v:
            out[-1][1] += 1
        else:
            out.append([v, 1])
    return out


def check(png, zoom, scale):
    img = Image.open(png).convert("RGB")
    px = img.load()
    w, h = img.size
    block = zoom * scale
    frame_w = WIDTH * block
    # The frame: the first row with a white run as wide as the frame (within a pixel).
    top = left = None
    for y in range(h):
        for r_start, (v, n) in zip(*_starts(runs(px[x, y] == WHITE for x in range(w)))):
            if v and abs(n - frame_w) <= 1:
                top, left = y, r_start
                break
        if top is not None:
            break
    if top is None:
        fail(f"no white frame {frame_w:.1f} pixels wide on the screenshot")
    lo, hi = math.floor(block), math.ceil(block)
    span = int((CHECKER_AT + CHECKER + 2) * block)
    # Rows and columns through the checkerboard's even lines start with a black pixel: 15
    # alternating blocks follow the white margin (the 16th, white, joins the white after it).
    for k in range(0, CHECKER, 2):
        centre = int((CHECKER_AT + k + 0.5) * block)
        row = [px[left + x, top + centre] != WHITE for x in range(span)]
        col = [px[left + centre, top + y] != WHITE for y in range(span)]
        for name, line in (("row", row), ("column", col)):
            blocks = runs(line)[1:16]
            sizes = [n for _, n in blocks]
            colours = [v for v, _ in blocks]
            if colours != [i % 2 == 0 for i in range(15)]:
                fail(f"{name} {k}: the checkerboard's blocks are not there: {sizes}")
            if any(n < lo or n > hi for n in sizes):
                fail(f"{name} {k}: blocks of {sizes} device pixels, not {lo} to {hi}")
    print(f"scaled canvas at {scale}: blocks of {lo}-{hi} device pixels, none lost")


def _starts(rs):
    starts, at = [], 0
    for _, n in rs:
        starts.append(at)
        at += n
    return starts, rs


if __name__ == "__main__":
    if sys.argv[1] == "make-klv":
        make_klv(sys.argv[2])
    else:
        check(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
