"""Finds the timeline's cells on a screenshot of black frames: prints the centre x of each
thumbnail, left to right, and the y of the row it was found on. Thumbnails are dark runs of 40 to
100 pixels side by side; the canvas's picture is wider and the strip is the lowest such row."""
import sys

from PIL import Image

img = Image.open(sys.argv[1]).convert("L")
want = int(sys.argv[2])
w, h = img.size
px = img.load()
for y in range(h - 1, -1, -1):
    runs, run = [], 0
    for x in range(w + 1):
        if x < w and px[x, y] < 60:
            run += 1
            continue
        if 40 <= run <= 100:
            runs.append(x - run // 2)
        run = 0
    if len(runs) >= want:
        print(y, " ".join(map(str, runs[:want])))
        sys.exit(0)
sys.exit(1)
