"""Pictures for the image-sequence import, made with Pillow, and the check of the saved frames;
a long GIF of tiny pictures written by hand."""
import struct
import sys

from PIL import Image, ImageDraw

import klv_tool

FRAME_W, FRAME_H = 160, 120
COUNT = 4


def picture(k):
    """Frame k at twice the frame's size: every block on even coordinates, so that halving by
    area averaging keeps each block's colour exactly."""
    img = Image.new("RGB", (2 * FRAME_W, 2 * FRAME_H), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([20 + 40 * k, 20, 59 + 40 * k, 79], fill=(0, 0, 0))
    d.rectangle([200, 100, 239, 139], fill=(60, 60, 60))        # dark grey: black
    d.rectangle([200, 160, 239, 199], fill=(200, 200, 200))     # light grey: white
    d.rectangle([240, 160, 279, 199 - 10 * k], fill=(255, 0, 0))  # red, luminance 76: black
    return img


def luminance(rgb):
    r, g, b = rgb
    return (r * 299 + g * 587 + b * 114 + 500) // 1000


def make_series(folder):
    for k in range(COUNT):
        picture(k).save(f"{folder}/shot_{k + 1:03d}.png")


def check(klv_path):
    width, height, _, frames = klv_tool.read(klv_path)
    if (width, height) != (FRAME_W, FRAME_H) or len(frames) != COUNT + 1:
        sys.exit(f"{len(frames)} frames of {width}x{height}, expected {COUNT + 1} of 160x120")
    for k in range(COUNT):
        img = picture(k)
        time, bits = frames[k]
        wrong = [(x, y) for y in range(height) for x in range(width)
                 if klv_tool.black(bits, width, x, y) !=
                 (luminance(img.getpixel((2 * x, 2 * y))) < 128)]
        if wrong or time != 0:
            sys.exit(f"frame {k}: time {time}, {len(wrong)} wrong pixels, first {wrong[:5]}")
    last = frames[COUNT][1]
    if any(klv_tool.black(last, width, x, y) for y in range(height) for x in range(width)):
        sys.exit("the frame that was current is no longer blank after the imported ones")
    print(f"image sequence: {COUNT} frames imported before the blank one, every pixel as expected")


def make_many_gif(path, count="3000", screen="4096"):
    """A colour GIF of `count` 1 x 1 pictures spread over a square screen of side `screen`: small
    on disk, long to read, since a reader shows each picture on the whole screen."""
    count, screen = int(count), int(screen)
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", screen, screen, 0, 0, 0))
    for i in range(count):
        # Drawn on what was shown before (disposal 1), for 1/100 s.
        out += b"\x21\xf9\x04\x04" + struct.pack("<H", 1) + b"\x00\x00"
        x, y = (i * 37) % screen, (i * 53) % screen
        out += b"\x2c" + struct.pack("<HHHH", x, y, 1, 1) + b"\x81"  # a local table of 4
        out += bytes([i % 256, 255 - i % 256, (7 * i) % 256]) + bytes(9)
        # Codes of 3 bits from least significant: clear (4), index 0, end (5).
        out += b"\x02\x02\x44\x01\x00"
    out += b"\x3b"
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    {"make-series": make_series, "check": check,
     "make-many-gif": make_many_gif}[sys.argv[1]](*sys.argv[2:])
