"""Checks the files of drawing_journey.sh: the pictures drawn and the GIF made of them."""
import sys

from PIL import Image

import klv_tool


def blacks(bits, width, height):
    return {(x, y) for y in range(height) for x in range(width) if klv_tool.black(bits, width, x, y)}


def box(x0, y0, x1, y1):
    """Pixels of columns x0..x1-1 and rows y0..y1-1."""
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1)}


def main(klv_path, gif_path):
    width, height, _, frames = klv_tool.read(klv_path)
    assert (width, height, len(frames)) == (160, 120, 2), (width, height, len(frames))
    first, second = (blacks(bits, width, height) for _, bits in frames)

    # The rectangle (10..29, 10..19) moved by (50, 40) into the selection (55..89, 45..69), then
    # mirrored left-right inside it: columns 65..84.
    want = box(65, 50, 85, 60)
    assert first == want, f"frame 1: {len(first ^ want)} pixels differ"

    # The filled outline (20..59, 20..49) with a white band of the eraser through row 35.
    filled = box(20, 20, 60, 50)
    assert second <= filled, "frame 2: black outside the filled rectangle"
    assert filled - second, "frame 2: the eraser left no white"
    for x in range(30, 51):
        assert (x, 35) not in second, f"frame 2: ({x}, 35) not erased"
    for y in (20, 21, 22, 47, 48, 49):
        assert all((x, y) in second for x in range(20, 60)), f"frame 2: row {y} not filled"

    gif = Image.open(gif_path)
    assert gif.n_frames == 2 and gif.size == (160, 120), (gif.n_frames, gif.size)
    for i, want_black in enumerate((first, second)):
        gif.seek(i)
        rgb = gif.convert("RGB")
        got = {(x, y) for y in range(120) for x in range(160) if rgb.getpixel((x, y)) == (0, 0, 0)}
        assert got == want_black, f"GIF image {i}: {len(got ^ want_black)} pixels differ"
    print("journey files: as drawn")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
