"""Prints how many screen pixels wide the canvas shows one frame column of a picture of
one-pixel black and white columns (klv_tool.py stripes), from the middle row of a screenshot:
the width shared by every whole column there, or nothing when they differ.
   usage: column_width.py SHOT"""
import sys

from PIL import Image

img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
y = img.size[1] // 2
runs = []
for x in range(img.size[0]):
    v = px[x, y]
    if v not in ((0, 0, 0), (255, 255, 255)):
        runs.append(None)
    elif runs and runs[-1] and runs[-1][0] == v:
        runs[-1][1] += 1
    else:
        runs.append([v, 1])
# The longest stretch of black and white columns; its first and last may be cut by the view.
best, current = [], []
for r in runs + [None]:
    if r:
        current.append(r[1])
    else:
        best, current = max(best, current, key=len), []
widths = set(best[1:-1])
if len(widths) == 1:
    print(widths.pop())
