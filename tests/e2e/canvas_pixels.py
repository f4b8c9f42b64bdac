"""Checks frame pixels on a screenshot of the canvas at zoom 2: exits non-zero, naming the first
pixel that differs, unless every pixel of row y from x0 to x1 - 1 is the expected colour.
   usage: canvas_pixels.py SHOT LEFT TOP Y X0 X1 black|white"""
import sys

from PIL import Image

shot, left, top, y, x0, x1, want = sys.argv[1:8]
left, top, y, x0, x1 = (int(v) for v in (left, top, y, x0, x1))
px = Image.open(shot).convert("RGB").load()
colour = (0, 0, 0) if want == "black" else (255, 255, 255)
for x in range(x0, x1):
    got = px[left + 2 * x + 1, top + 2 * y + 1]
    if got != colour:
        sys.exit(f"{shot}: frame pixel ({x}, {y}) is {got}, not {want}")
