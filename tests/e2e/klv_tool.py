"""A small reader and writer of version-001 animation files for the end-to-end tests."""
import struct
import sys


def stride(width):
    return 2 * ((width + 15) // 16)


def write_blank(path, width, height, default_time=10):
    n = stride(width) * height
    with open(path, "wb") as f:
        f.write(bytes([11]) + b"KALVETTO001")
        f.write(struct.pack("<HHHH", 1, width, height, default_time))
        f.write(struct.pack("<HI", 0, n))
        f.write(b"\xff" * n)


def write_frames(path, width, height, frames, default_time=10):
    """frames: a list of (time, set of black (x, y))."""
    with open(path, "wb") as f:
        f.write(bytes([11]) + b"KALVETTO001")
        f.write(struct.pack("<HHHH", len(frames), width, height, default_time))
        for time, pixels in frames:
            bits = bytearray(b"\xff" * (stride(width) * height))
            for x, y in pixels:
                bits[y * stride(width) + x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
            f.write(struct.pack("<HI", time, len(bits)))
            f.write(bits)


def bouncing_ball(width, height, count):
    """A ball bouncing on a floor line, one frame each step."""
    frames = []
    floor = height - 12
    r = max(3, height // 10)
    for i in range(count):
        t = i / max(1, count - 1)
        cx = int(r + 4 + t * (width - 2 * r - 8))
        phase = (2 * i / max(1, count - 1)) % 1.0
        cy = int(floor - r - (1 - (2 * phase - 1) ** 2) * (floor - 2 * r - 8))
        pixels = {(x, floor) for x in range(width)}
        pixels |= {(x, y) for x in range(cx - r, cx + r + 1) for y in range(cy - r, cy + r + 1)
                   if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < width and 0 <= y < height}
        frames.append((0, pixels))
    return frames


def marked(width, height, count):
    """Black frames, frame i with a white 6 x 6 mark at (4 + 8 i, 4): the order can be read back."""
    frames = []
    for i in range(count):
        mark = {(x, y) for x in range(4 + 8 * i, 10 + 8 * i) for y in range(4, 10)}
        frames.append((0, {(x, y) for x in range(width) for y in range(height)} - mark))
    return frames


def halves(width, height, count):
    """Frames 1 and 2 white; from frame 3 on the lower half black, frame i with a white 6 x 6
    mark at (4 + 8 i, 3 h / 4): the canvas can be found on frame 1, the cells by their dark
    halves, and each frame told from the others."""
    frames = [(0, set()), (0, set())]
    for i in range(2, count):
        mark = {(x, y) for x in range(4 + 8 * i, 10 + 8 * i)
                for y in range(3 * height // 4, 3 * height // 4 + 6)}
        frames.append((0, {(x, y) for x in range(width) for y in range(height // 2, height)} - mark))
    return frames


def marks(bits, width):
    """The marks of a frame written by marked(), as 1-based frame numbers."""
    return [i + 1 for i in range((width - 10) // 8 + 1) if not black(bits, width, 6 + 8 * i, 6)]


def read(path):
    data = open(path, "rb").read()
    assert data[:12] == bytes([11]) + b"KALVETTO001", "not a version-001 file"
    count, width, height, default_time = struct.unpack_from("<HHHH", data, 12)
    pos, frames = 20, []
    for _ in range(count):
        time, n = struct.unpack_from("<HI", data, pos)
        pos += 6
        frames.append((time, data[pos:pos + n]))
        pos += n
    return width, height, default_time, frames


def black(bits, width, x, y):
    byte = bits[y * stride(width) + x // 8]
    return not (byte >> (7 - x % 8)) & 1


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "blank":
        write_blank(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif cmd == "stripes":
        # stripes FILE WIDTH HEIGHT: one frame of one-pixel columns, black at even x; at zoom z
        # each column shows z screen pixels wide.
        w, h = int(sys.argv[3]), int(sys.argv[4])
        write_frames(sys.argv[2], w, h, [(0, {(x, y) for x in range(0, w, 2) for y in range(h)})])
    elif cmd == "ball":
        # ball FILE WIDTH HEIGHT COUNT: a bouncing ball of COUNT frames.
        w, h, n = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        write_frames(sys.argv[2], w, h, bouncing_ball(w, h, n))
    elif cmd == "marked":
        # marked FILE WIDTH HEIGHT COUNT [DEFAULT_TIME]: black frames numbered by a white mark.
        w, h, n = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        default_time = int(sys.argv[6]) if len(sys.argv) > 6 else 10
        write_frames(sys.argv[2], w, h, marked(w, h, n), default_time)
    elif cmd == "halves":
        # halves FILE WIDTH HEIGHT COUNT: see halves().
        w, h, n = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        write_frames(sys.argv[2], w, h, halves(w, h, n))
    elif cmd == "check-halves-stroke":
        # check-halves-stroke FILE COUNT FRAME Y X0 X1: COUNT frames as "halves" wrote them, and
        # frame FRAME (1-based) with a black stroke along row Y from X0 to X1 as well.
        path, count, nth = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        y, x0, x1 = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
        width, height, _, frames = read(path)
        if len(frames) != count:
            print(f"{len(frames)} frame(s), expected {count}")
            sys.exit(1)
        bad = []
        for i, ((_, bits), (_, mark)) in enumerate(zip(frames, halves(width, height, count))):
            stroke = i + 1 == nth
            missing = [x for x in range(x0, x1 + 1) if stroke and not black(bits, width, x, y)]
            wrong = [(x, yy) for yy in range(height) for x in range(width)
                     if black(bits, width, x, yy) != ((x, yy) in mark) and
                     not (stroke and abs(yy - y) <= 1 and x0 - 1 <= x <= x1 + 1)]
            if missing or wrong:
                bad.append(f"frame {i + 1}: missing {len(missing)}, wrong {len(wrong)}")
        print("; ".join(bad) if bad else f"{count} frames, the stroke on frame {nth} only")
        sys.exit(1 if bad else 0)
    elif cmd == "order":
        # order FILE: the frames' numbers by their marks, then their own times.
        width, height, _, frames = read(sys.argv[2])
        print(" ".join("+".join(map(str, marks(bits, width))) for _, bits in frames))
        print(" ".join(str(t) for t, _ in frames))
    elif cmd == "check-stroke":
        # check-stroke FILE Y X0 X1 COUNT: COUNT frames; in the first, row Y is black from X0 to
        # X1 and everything else white.
        path, y, x0, x1 = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        count = int(sys.argv[6])
        width, height, _, frames = read(path)
        if len(frames) != count:
            print(f"{len(frames)} frame(s), expected {count}")
            sys.exit(1)
        bits = frames[0][1]
        missing = [x for x in range(x0, x1 + 1) if not black(bits, width, x, y)]
        stray = [(x, yy) for yy in range(height) for x in range(width)
                 if black(bits, width, x, yy) and not (abs(yy - y) <= 1 and x0 - 1 <= x <= x1 + 1)]
        print(f"{width}x{height}, {len(frames)} frame(s); missing {len(missing)}, stray {len(stray)}")
        sys.exit(0 if not missing and not stray else 1)
