"""Finds the white frame picture on a screenshot: prints its left, top, width and height."""
import sys

from PIL import Image

img = Image.open(sys.argv[1]).convert("RGB")
want_w, want_h = int(sys.argv[2]), int(sys.argv[3])
w, h = img.size
px = img.load()
for y in range(h):
    run = 0
    for x in range(w):
        run = run + 1 if px[x, y] == (255, 255, 255) else 0
        if run == want_w and (x + 1 >= w or px[x + 1, y] != (255, 255, 255)):
            left = x - want_w + 1
            if all(px[left, y + d] == (255, 255, 255) and px[left + want_w - 1, y + d] ==
                   (255, 255, 255) for d in range(want_h)):
                print(left, y, want_w, want_h)
                sys.exit(0)
sys.exit(1)
