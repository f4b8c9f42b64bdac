#!/usr/bin/env bash
# Whole-process video import against the ffmpeg program and Pillow doing the same job, and the
# compressed C arrays of the result against the raw ones and gzip -9.
#   bench/video_whole_process.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds src/kalvetto-cli (default build-bench, as scripts/bench configures it). The
# clip is 30 s of ffmpeg's testsrc2 at 640 x 360 and 30 frames a second (H.264 when the ffmpeg
# program has an encoder for it, else MPEG-4 part 2). RUNS interleaved pairs (default 5), ours
# then the peer's, after one warm-up of each (bench/timing.sh), both pinned to the same one CPU
# (BENCH_CPU, default the last one this shell may use); each side's median wall time and peak
# resident size are printed, and the median of the pairs' peer / ours (above 1: ours is faster).
#   ours:   kalvetto-cli import-video --placement fit --method floyd-steinberg BASE 0 OUT CLIP
#           into a blank 128 x 64 animation: decodes every picture, converts it, saves the .klv.
#   peer:   ffmpeg -i CLIP -vf format=gray grey%04d.png, then Pillow opens each PNG, fits it
#           into 128 x 64 (Image.thumbnail's box, centred on white) and converts it with
#           Floyd-Steinberg (Image.convert('1')), keeping every frame in memory.
# The C arrays: export-c --layout pages with --compress rle and delta of the imported clip (and
# of the clip imported with --steady and with ordered dithering), beside the raw frames' bytes
# and gzip -9 of them; then every frame decoded with the emitted decoder, compiled with cc -O2
# -std=c99, in a loop, and the time a frame.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"
cli="$build/src/kalvetto-cli"
[ -x "$cli" ] || { echo "missing $cli: build it first (scripts/bench builds it)" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "the ffmpeg program is missing (scripts/setup --test)" >&2; exit 2; }
python=""
for p in python3 /usr/bin/python3; do
  if command -v "$p" >/dev/null && "$p" -c 'import PIL' 2>/dev/null; then python="$p"; break; fi
done
[ -n "$python" ] || { echo "Python with Pillow is missing (scripts/setup --test)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Not a pipe into grep -q: under pipefail its early exit fails the pipe, which chose MPEG-4 even
# where H.264 was there.
codec=(-c:v libx264 -preset medium -pix_fmt yuv420p)
encoders="$(ffmpeg -hide_banner -encoders 2>/dev/null)"
[[ "$encoders" == *libx264* ]] || codec=(-c:v mpeg4 -q:v 3)
echo "clip: 30 s of testsrc2, 640 x 360, 30 fps, ${codec[1]}"
ffmpeg -v error -f lavfi -i testsrc2=s=640x360:r=30:d=30 "${codec[@]}" "$work/clip.mp4"
"$cli" new 128x64 "$work/base.klv"

cat >"$work/peer.sh" <<SH
set -e
rm -rf "$work/grey"; mkdir "$work/grey"
ffmpeg -v error -i "$work/clip.mp4" -vf format=gray "$work/grey/g%05d.png"
"$python" "$work/pil_convert.py" "$work/grey"
SH
cat >"$work/pil_convert.py" <<'PY'
import os, sys
from PIL import Image
folder = sys.argv[1]
frames = []
for name in sorted(os.listdir(folder)):
    im = Image.open(os.path.join(folder, name))
    im.thumbnail((128, 64), Image.BOX)
    page = Image.new('L', (128, 64), 255)
    page.paste(im, ((128 - im.width) // 2, (64 - im.height) // 2))
    frames.append(page.convert('1'))
print(len(frames))
PY

# shellcheck source=bench/timing.sh
. "$root/bench/timing.sh"
cpu="${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}"
ours=(taskset -c "$cpu" "$cli" import-video --placement fit --method floyd-steinberg
  "$work/base.klv" 0 "$work/clip.klv" "$work/clip.mp4")
peer=(taskset -c "$cpu" bash "$work/peer.sh")
read -r t_ours t_peer ratio m_ours m_peer <<<"$(bench_pairs "$runs" ours peer)"
frames="$("$cli" info "$work/clip.klv" | grep -c '^frame ')"
echo "median of $runs interleaved pairs, both pinned to CPU $cpu; load average $(bench_load)"
printf '%-34s %8s %10s\n' "import (30 s, 640 x 360, 30 fps)" wall_s peak_KiB
printf '%-34s %8s %10s\n' "ours: import-video" "$t_ours" "$m_ours"
printf '%-34s %8s %10s\n' "peer: ffmpeg grey PNGs + Pillow" "$t_peer" "$m_peer"
echo "peer / ours, median of the pairs: $ratio"
echo "frames: $frames; their own size: $((frames * 1024 / 1024)) KiB (128 x 64 at one bit)"
target=$((frames + 64 * 1024))
echo "peak target (their own size + 64 MiB): $target KiB; ours $m_ours KiB:" \
  "$([ "$m_ours" -le "$target" ] && echo within || echo OVER)"

# The decoder timing program: checks every frame against the raw arrays, then times decoding
# them all in order, 200 rounds. clock_gettime is POSIX, which strict C99 leaves out unless asked
# for.
write_decoder_timer() {
  local scheme="$1"
  cat >"$work/dec_$scheme.c" <<C
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <time.h>
#include <string.h>
#include "$scheme.h"
int main(void)
{
    static uint8_t frame[${scheme}_frame_bytes], check[${scheme}_frame_bytes];
    struct timespec t0, t1;
    unsigned long sum = 0;
    int round, i;
    const int rounds = 200;
    FILE *f = fopen("$work/raw.bin", "rb");
    for (i = 0; i < ${scheme}_count; ++i) {
        ${scheme}_decode(frame, (uint32_t)i);
        if (fread(check, 1, sizeof check, f) != sizeof check || memcmp(frame, check, sizeof check))
            return 1;
    }
    fclose(f);
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (round = 0; round < rounds; ++round)
        for (i = 0; i < ${scheme}_count; ++i) {
            ${scheme}_decode(frame, (uint32_t)i);
            sum += frame[i % ${scheme}_frame_bytes];
        }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    printf("%.3f %lu\n", ((t1.tv_sec - t0.tv_sec) * 1e9 + (t1.tv_nsec - t0.tv_nsec)) / 1e3 /
                             ((double)rounds * ${scheme}_count), sum);
    return 0;
}
C
}
cat >"$work/raw.c" <<'C'
#include <stdio.h>
#include "raw.h"
int main(void) { return fwrite(raw_frames, 1, sizeof raw_frames, stdout) != sizeof raw_frames; }
C

# c_arrays LABEL KLV: the sizes of KLV's frames as raw, gzip -9, rle and delta arrays (pages
# layout), and the time a frame of each emitted decoder.
c_arrays() {
  local label="$1" klv="$2" scheme coded us
  "$cli" export-c --layout pages "$klv" "$work/raw.h"
  for scheme in rle delta; do
    "$cli" export-c --layout pages --compress "$scheme" "$klv" "$work/$scheme.h"
  done
  cc -std=c99 -O2 -o "$work/raw" "$work/raw.c" -I"$work"
  "$work/raw" >"$work/raw.bin"
  local raw_bytes gzip_bytes
  raw_bytes="$(stat -c %s "$work/raw.bin")"
  gzip_bytes="$(gzip -9 -c "$work/raw.bin" | wc -c)"
  printf '\n%-34s %10s %8s %12s\n' "C arrays, pages: $label" bytes raw/this "decode us/f"
  printf '%-34s %10s %8s\n' "raw frames" "$raw_bytes" 1.0
  printf '%-34s %10s %8s\n' "gzip -9 of the raw frames" "$gzip_bytes" \
    "$(awk -v a="$raw_bytes" -v b="$gzip_bytes" 'BEGIN { printf "%.1f", a / b }')"
  for scheme in rle delta; do
    coded="$(grep -o '[0-9]* bytes$' "$work/$scheme.h" | head -1 | cut -d' ' -f1)"
    write_decoder_timer "$scheme"
    cc -std=c99 -pedantic -Wall -Wextra -Werror -O2 -o "$work/dec_$scheme" "$work/dec_$scheme.c" \
      -I"$work"
    us="$("$work/dec_$scheme" | cut -d' ' -f1)" ||
      { echo "the $scheme decoder's frames differ from the raw ones" >&2; exit 1; }
    printf '%-34s %10s %8s %12s\n' "--compress $scheme (data + offsets)" "$coded" \
      "$(awk -v a="$raw_bytes" -v b="$coded" 'BEGIN { printf "%.1f", a / b }')" "$us"
  done
}

# Plain error diffusion flickers in every frame, which no frame-to-frame code can save; the
# steady choice and ordered dithering keep what did not change.
c_arrays "floyd-steinberg" "$work/clip.klv"
for method in "floyd-steinberg --steady 8" "floyd-steinberg --steady 16" "ordered"; do
  # shellcheck disable=SC2086
  "$cli" import-video --placement fit --method $method "$work/base.klv" 0 "$work/m.klv" \
    "$work/clip.mp4"
  c_arrays "$method" "$work/m.klv"
done
