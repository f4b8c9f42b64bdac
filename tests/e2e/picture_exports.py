"""Checks the PNG series and the sprite sheet exported from an animation, with Pillow.
usage: picture_exports.py KLV SERIES_BASE SHEET_PNG COLUMNS"""
import json
import os
import sys

from PIL import Image

import klv_tool


def main():
    klv, base, sheet, columns = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    width, height, default_time, frames = klv_tool.read(klv)
    errors = []

    def expect_frame(im, x0, y0, bits, what):
        for y in range(height):
            for x in range(width):
                black = klv_tool.black(bits, width, x, y)
                if (im.getpixel((x0 + x, y0 + y)) == 0) != black:
                    errors.append(f"{what}: pixel {x},{y}")
                    return

    for i, (_, bits) in enumerate(frames):
        im = Image.open(f"{base}{i:04d}.png")
        if im.mode != "1" or im.size != (width, height):
            errors.append(f"frame {i}: {im.mode} {im.size}")
            continue
        expect_frame(im, 0, 0, bits, f"series frame {i}")
    if os.path.exists(f"{base}{len(frames):04d}.png"):
        errors.append("a file past the last frame")

    im = Image.open(sheet).convert("L")
    rows = (len(frames) + columns - 1) // columns
    if im.size != (columns * width, rows * height):
        errors.append(f"sheet size {im.size}")
    data = json.load(open(os.path.splitext(sheet)[0] + ".json"))
    if data["meta"]["image"] != os.path.basename(sheet):
        errors.append(f"meta.image {data['meta']['image']}")
    if len(data["frames"]) != len(frames):
        errors.append(f"{len(data['frames'])} frames in the JSON")
    for i, ((time, bits), entry) in enumerate(zip(frames, data["frames"])):
        r = entry["frame"]
        place = ((i % columns) * width, (i // columns) * height, width, height)
        if (r["x"], r["y"], r["w"], r["h"]) != place:
            errors.append(f"JSON frame {i} at {r}")
        if entry["duration"] != 10 * (time or default_time):
            errors.append(f"JSON frame {i} lasts {entry['duration']}")
        expect_frame(im, place[0], place[1], bits, f"sheet frame {i}")

    for e in errors:
        print(e)
    print(f"{len(frames)} frames of {width}x{height}; {len(errors)} error(s)")
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
