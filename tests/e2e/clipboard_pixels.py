"""Fixtures and checks of the end-to-end clipboard test: animation files, PNG pictures."""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import klv_tool  # noqa: E402

WIDTH, HEIGHT = 160, 120
BLOCK = [(x, y) for y in range(5) for x in range(10)]  # black block at the top-left corner
DOT = (WIDTH - 1, HEIGHT - 1)                            # and one black pixel at the far corner
PASTE_W, PASTE_H = 20, 10
PASTE_BLACK = [(3, 2), (PASTE_W - 1, PASTE_H - 1)]
PASTE_DARK_GREY = (4, 2)   # luminance below 128: pastes black
PASTE_LIGHT_GREY = (5, 2)  # luminance 128 and above: pastes white


def fail(message):
    print("clipboard check: " + message)
    sys.exit(1)


def make_klv(path):
    klv_tool.write_blank(path, WIDTH, HEIGHT)
    data = bytearray(open(path, "rb").read())
    bits_at = 20 + 6
    stride = klv_tool.stride(WIDTH)
    for x, y in BLOCK + [DOT]:
        data[bits_at + y * stride + x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
    open(path, "wb").write(bytes(data))


def check_copy(png_path, bmp_path):
    img = Image.open(png_path).convert("RGB")
    if img.size != (WIDTH, HEIGHT):
        fail(f"copied picture is {img.size}, not {(WIDTH, HEIGHT)}")
    px = img.load()
    black = {(x, y) for y in range(HEIGHT) for x in range(WIDTH) if px[x, y] == (0, 0, 0)}
    other = [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
             if px[x, y] not in ((0, 0, 0), (255, 255, 255))]
    if black != set(BLOCK + [DOT]) or other:
        fail(f"copied picture: {len(black)} black pixels, {len(other)} of other colours")
    bmp = open(bmp_path, "rb").read()
    row = 3 * WIDTH + WIDTH % 4
    if bmp[:2] != b"BM" or len(bmp) != 54 + row * HEIGHT:
        fail(f"image/bmp is not the 24-bit BMP of the frame ({len(bmp)} bytes)")
    if Image.open(bmp_path).convert("RGB").tobytes() != img.tobytes():
        fail("image/bmp and image/png differ")
    print(f"copy: {len(black)} black pixels, BMP of {len(bmp)} bytes")


def make_png(path):
    img = Image.new("RGB", (PASTE_W, PASTE_H), (255, 255, 255))
    for p in PASTE_BLACK:
        img.putpixel(p, (0, 0, 0))
    img.putpixel(PASTE_DARK_GREY, (127, 127, 127))
    img.putpixel(PASTE_LIGHT_GREY, (128, 128, 128))
    img.save(path)


def check_paste(klv_path):
    width, height, _, frames = klv_tool.read(klv_path)
    bits = frames[0][1]
    black = {(x, y) for y in range(height) for x in range(width)
             if klv_tool.black(bits, width, x, y)}
    # The pasted picture covers (0, 0)-(20, 10) opaquely; the far dot is untouched.
    expected = set(PASTE_BLACK) | {PASTE_DARK_GREY, DOT}
    if black != expected:
        fail(f"saved frame has black pixels {sorted(black)}, expected {sorted(expected)}")
    print(f"paste: {len(black)} black pixels where expected")


if __name__ == "__main__":
    {"make-klv": make_klv, "check-copy": check_copy, "make-png": make_png,
     "check-paste": check_paste}[sys.argv[1]](*sys.argv[2:])
