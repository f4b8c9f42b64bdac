"""Checks the editor's screenshot of the bouncing ball: the canvas at zoom 2 shows frame CURRENT
in black and the frames before and after it each in one tint of its own, and nothing else.
   usage: onion_shot.py SHOT KLV CURRENT   (CURRENT counts from 1)"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import klv_tool  # noqa: E402

shot, klv, current = sys.argv[1], sys.argv[2], int(sys.argv[3]) - 1
width, height, _, frames = klv_tool.read(klv)
img = Image.open(shot).convert("RGB")
px = img.load()
BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def fail(message):
    sys.exit(f"{shot}: {message}")


def black_set(i):
    bits = frames[i][1]
    return {(x, y) for y in range(height) for x in range(width) if klv_tool.black(bits, width, x, y)}


# The floor line is black in every frame and as wide as the picture: its row places the canvas.
floor = next(y for y in range(height) if all(klv_tool.black(frames[0][1], width, x, y)
                                             for x in range(width)))
origin = None
for sy in range(img.size[1]):
    run = 0
    for sx in range(img.size[0]):
        run = run + 1 if px[sx, sy] == BLACK else 0
        if run == 2 * width and (sx + 1 == img.size[0] or px[sx + 1, sy] != BLACK):
            origin = (sx + 1 - 2 * width, sy - 2 * floor)
            break
    if origin:
        break
if origin is None:
    fail(f"no {2 * width} pixel wide floor line: the canvas is not shown at zoom 2")
now, before, after = black_set(current), black_set(current - 1), black_set(current + 1)
tints = {"before": set(), "after": set()}
for y in range(height):
    for x in range(width):
        got = px[origin[0] + 2 * x + 1, origin[1] + 2 * y + 1]
        if (x, y) in now:
            if got != BLACK:
                fail(f"frame pixel ({x}, {y}) of frame {current + 1} is {got}, not black")
        elif ((x, y) in before) != ((x, y) in after):
            if got in (BLACK, WHITE) or len(set(got)) == 1:
                fail(f"onion pixel ({x}, {y}) is {got}, not a tint")
            tints["before" if (x, y) in before else "after"].add(got)
        elif (x, y) not in before and got != WHITE:
            fail(f"frame pixel ({x}, {y}) is {got}, not white")
if len(tints["before"]) != 1 or len(tints["after"]) != 1 or tints["before"] == tints["after"]:
    fail(f"the neighbours are not in two tints of their own: {tints}")
print(f"onion shot: frame {current + 1} black, its neighbours in {tints['before'].pop()} and "
      f"{tints['after'].pop()}")
