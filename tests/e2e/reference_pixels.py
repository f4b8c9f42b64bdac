"""The reference picture of the end-to-end test, and what the canvas shows of it.
   make PNG WIDTH HEIGHT: white, with a black rectangle over frame pixels 40..119 x 40..89
   shot SHOT LEFT TOP shown|hidden: the canvas at zoom 2 shows the rectangle in the grey of 50 %
   opacity (127), or not at all, and white paper around it"""
import sys

from PIL import Image

RECT = (40, 40, 120, 90)
# Frame pixels looked at: inside the rectangle (away from the stroke on row 30) and outside.
INSIDE = [(40, 40), (80, 60), (119, 89), (60, 75)]
OUTSIDE = [(10, 10), (39, 60), (120, 60), (80, 100), (150, 110)]

if sys.argv[1] == "make":
    w, h = int(sys.argv[3]), int(sys.argv[4])
    img = Image.new("RGB", (w, h), (255, 255, 255))
    img.paste((0, 0, 0), RECT)
    img.save(sys.argv[2])
elif sys.argv[1] == "shot":
    shot, left, top, want = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    px = Image.open(shot).convert("RGB").load()
    grey = (127, 127, 127) if want == "shown" else (255, 255, 255)
    for points, colour in ((INSIDE, grey), (OUTSIDE, (255, 255, 255))):
        for x, y in points:
            # Both screen pixels of the zoomed frame pixel's block.
            for dx, dy in ((0, 0), (1, 1)):
                got = px[left + 2 * x + dx, top + 2 * y + dy]
                if got != colour:
                    sys.exit(f"{shot}: frame pixel ({x}, {y}) shows {got}, not {colour}")
