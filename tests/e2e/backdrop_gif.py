"""Checks the GIF of backdrop_ground.sh, read by Pillow with its frames kept in palette mode:
three frames, the ground line (the backdrop's) black in every one, each ball in its own frame.
   usage: backdrop_gif.py GIF"""
import sys

from PIL import GifImagePlugin, Image

# The ground: row 100 from x 10 to 150; the balls' middles, one a frame.
GROUND = [(x, 100) for x in range(12, 149)]
BALLS = [(30, 30), (70, 50), (110, 70)]

GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY
gif = Image.open(sys.argv[1])
if gif.n_frames != 3 or gif.size != (160, 120):
    sys.exit(f"{gif.n_frames} frame(s) of {gif.size}, expected 3 of (160, 120)")
for i in range(3):
    gif.seek(i)
    if gif.mode != "P":
        sys.exit(f"frame {i + 1} is in mode {gif.mode}, not palette")
    palette = gif.getpalette()
    px = gif.load()

    def black(x, y):
        n = px[x, y]
        return palette[3 * n:3 * n + 3] == [0, 0, 0]

    missing = [p for p in GROUND if not black(*p)]
    if missing:
        sys.exit(f"frame {i + 1}: the ground is missing at {missing[:5]} ({len(missing)} pixels)")
    for j, ball in enumerate(BALLS):
        if black(*ball) != (i == j):
            sys.exit(f"frame {i + 1}: ball {j + 1} is {'' if black(*ball) else 'not '}there")
print("backdrop GIF: the ground in all 3 frames, each ball in its own")
