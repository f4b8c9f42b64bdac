#!/usr/bin/python3
"""Writes the seed corpora of the fuzz harnesses: valid files, truncations and the bad inputs
the readers are tested with. Run from the repository root: fuzz/make_corpus.py"""
import os
import random
import struct
import sys
import zlib

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def lzw(symbols, code_size=2, clear_when_full=True):
    """GIF-style LZW with the reader's width timing."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    out, acc, nbits = bytearray(), 0, 0
    state = {"next": end + 1, "width": code_size + 1, "prev": False}

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += state["width"]
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
        if code == clear:
            state.update(next=end + 1, width=code_size + 1, prev=False)
            return
        if state["prev"] and state["next"] < 4096:
            state["next"] += 1
        state["prev"] = True
        if state["next"] == 1 << state["width"] and state["width"] < 12:
            state["width"] += 1

    emit(clear)
    table, nxt = {}, end + 1
    w = symbols[0]
    for k in symbols[1:]:
        if (w, k) in table:
            w = table[(w, k)]
            continue
        emit(w)
        if nxt < 4096:
            table[(w, k)] = nxt
            nxt += 1
        if nxt == 4096 and clear_when_full:
            emit(clear)
            table, nxt = {}, end + 1
        w = k
    emit(w)
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def stride(cx):
    return 2 * ((cx + 15) // 16)


def pixels(bits, cx, cy):
    s = stride(cx)
    return [(bits[y * s + x // 8] >> (7 - x % 8)) & 1 for y in range(cy) for x in range(cx)]


def header(magic, count, cx, cy, time):
    return bytes([len(magic)]) + magic.encode() + struct.pack("<HHHH", count, cx, cy, time)


def record(time, block):
    return struct.pack("<HI", time, len(block)) + block


def write(folder, name, data):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def native():
    rnd = random.Random(1)
    d = "native_reader_fuzzer"
    new = header("KALVETTO001", 1, 160, 120, 10) + record(0, b"\xff" * 2400)
    write(d, "new_160x120.klv", new)
    frame = bytes(rnd.randrange(256) for _ in range(140))
    write(d, "odd_105x10_n140.klv", header("KALVETTO001", 2, 105, 10, 10) + record(3, frame) + record(0, frame))
    write(d, "odd_105x10_n150.klv", header("KALVETTO001", 1, 105, 10, 10) + record(3, frame + b"\0" * 10))
    codes = lzw(pixels(frame, 105, 10))
    write(d, "v000.klv", header("KALVETTO000", 2, 105, 10, 12) + b"\x5a" * 28 + record(0, codes) + record(9, codes))
    write(d, "v002.klv", header("KALVETTO002", 2, 105, 10, 12) + (b"\xa5" * 28 + record(0, codes)) * 2)
    noise = [rnd.randrange(2) for _ in range(200 * 200)]
    write(d, "v002_full_table.klv", header("KALVETTO002", 1, 200, 200, 5) + b"\0" * 28 + record(0, lzw(noise, 2, False)))
    write(d, "zero_count.klv", header("KALVETTO002", 0, 33, 7, 5))
    write(d, "unicode_magic.klv", b"\xff\xfe\xff\x0b" + "KALVETTO001".encode("utf-16-le") + new[12:])
    write(d, "cut_in_frame.klv", new[:1000])
    write(d, "cut_in_header.klv", new[:15])
    write(d, "huge_declared.klv", header("KALVETTO001", 65535, 65535, 65535, 10) + struct.pack("<HI", 0, 0xFFFFFFFF))
    write(d, "n_past_end.klv", header("KALVETTO001", 1, 16, 1, 10) + struct.pack("<HI", 0, 3) + b"\0\0")
    write(d, "bad_lzw.klv", header("KALVETTO002", 1, 16, 1, 10) + b"\0" * 28 + record(0, b"\x3c\x00"))
    # Version 003: the backdrop's block after the header, then records as in 001.
    backdrop = bytes(rnd.randrange(256) for _ in range(140))
    v003 = header("KALVETTO003", 2, 105, 10, 10) + struct.pack("<I", 140) + backdrop + record(3, frame) + record(0, frame)
    write(d, "v003_backdrop.klv", v003)
    write(d, "v003_cut_in_backdrop.klv", v003[:100])
    write(d, "v003_huge_backdrop.klv", header("KALVETTO003", 1, 65535, 65535, 10) + struct.pack("<I", 0xFFFFFFFF) + b"\0" * 8)


def lzw_streams():
    rnd = random.Random(2)
    d = "lzw_decoder_fuzzer"

    def seed(name, width, out_size, codes):
        write(d, name, struct.pack("<HH", width - 1, out_size) + codes)

    seed("white_64x64", 64, 8 * 64, lzw([1] * 4096))
    seed("noise_100x100", 100, 14 * 100, lzw([rnd.randrange(2) for _ in range(10000)]))
    seed("full_table", 150, 20 * 150, lzw([rnd.randrange(2) for _ in range(22500)], 2, False))
    seed("kwkwk", 16, 2, bytes([0x8c, 0x2d]))
    seed("bad_code", 16, 2, bytes([0x3c, 0x00]))
    seed("indices_8bit", 256, 2000, lzw([rnd.randrange(200) for _ in range(3000)], 8))


def gifs():
    d = "gif_reader_fuzzer"
    tmp = os.path.join(ROOT, "..", "gif.tmp")
    img = Image.new("1", (37, 21), 1)
    for x in range(37):
        img.putpixel((x, x % 21), 0)
    frames = [f.convert("P") for f in (img, img.transpose(Image.FLIP_LEFT_RIGHT))]
    frames[0].save(tmp, format="GIF", save_all=True, append_images=frames[1:], duration=[70, 0], loop=0)
    pil = open(tmp, "rb").read()
    img.convert("L").save(tmp, format="GIF", interlace=True)
    interlaced = open(tmp, "rb").read()
    os.remove(tmp)
    write(d, "pillow_two_frames.gif", pil)
    write(d, "pillow_grey_interlaced.gif", interlaced)
    write(d, "gif87a.gif", b"GIF87a" + pil[6:])
    write(d, "cut_after_6.gif", pil[:6])
    write(d, "cut_after_13.gif", pil[:13])
    write(d, "no_trailer.gif", pil[:-1])
    # One 1 × 1 image on a 65535 × 65535 screen, no colour table.
    tiny = b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0, 0, 0)
    tiny += b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x4c\x01\x00\x3b"
    write(d, "huge_screen.gif", tiny)
    # Our own export: a 16 × 1 white frame.
    ours = b"GIF89a" + struct.pack("<HHBBB", 16, 1, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    ours += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    ours += b"\x21\xf9\x04\x00\x0a\x00\x00\x00"
    ours += b"\x2c" + struct.pack("<HHHHB", 0, 0, 16, 1, 0) + b"\x02" + bytes([len(lzw([1] * 16))]) + lzw([1] * 16) + b"\x00"
    ours += b"\x21\xfe\x2dThis GIF animation was generated by KALVETTO.\x00\x3b"
    write(d, "ours_16x1.gif", ours)


def pngs():
    d = "png_reader_fuzzer"
    tmp = os.path.join(ROOT, "..", "png.tmp")
    rnd = random.Random(15)

    def saved(img, **options):
        img.save(tmp, format="PNG", **options)
        data = open(tmp, "rb").read()
        os.remove(tmp)
        return data

    ramp = Image.new("L", (37, 21))
    ramp.putdata([(x * 7 + y * 3) % 256 for y in range(21) for x in range(37)])
    rgba = Image.new("RGBA", (19, 11))
    rgba.putdata([(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
                  for _ in range(19 * 11)])
    grey = saved(ramp)
    write(d, "grey8_37x21.png", grey)
    write(d, "grey1_37x21.png", saved(ramp.convert("1")))
    write(d, "grey16_9x5.png", saved(Image.new("I;16", (9, 5), 40000)))
    write(d, "rgba_19x11.png", saved(rgba))
    write(d, "rgb_interlaced_19x11.png", saved(rgba.convert("RGB"), interlace=1))
    write(d, "palette_19x11.png", saved(rgba.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=5)))
    write(d, "cut_after_header.png", grey[:33])
    write(d, "cut_in_data.png", grey[:len(grey) // 2])
    write(d, "no_end.png", grey[:-12])
    write(d, "signature_only.png", grey[:8])
    # An IHDR declaring 65535 × 65535 grey pixels with a correct checksum, then nothing.
    ihdr = b"IHDR" + struct.pack(">IIBBBBB", 65535, 65535, 8, 0, 0, 0, 0)
    write(d, "huge_declared.png", grey[:8] + struct.pack(">I", 13) + ihdr + struct.pack(">I", zlib.crc32(ihdr)))


if __name__ == "__main__":
    native()
    lzw_streams()
    gifs()
    pngs()
    sys.exit(0)
