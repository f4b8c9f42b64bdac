#!/usr/bin/env bash
# Whole-process GIF import and export against gifsicle and Pillow on the same files: 100
# drawings and 20 frames of noise at 1024 x 1024, and 1,000 frames of 64 x 48 (written by
# make_gif_samples).
#   bench/gif_whole_process.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds src/kalvetto-cli and bench/make_gif_samples (default build-bench, as
# scripts/bench configures it). Each comparison is RUNS interleaved pairs (default 9), ours then
# theirs, after one warm-up of each (bench/timing.sh); printed are each side's median wall time
# and median peak resident size, and the median of the pairs' theirs / ours (above 1: ours is
# faster). Every command is pinned to the same one CPU (BENCH_CPU, default the last one this
# shell may use): one thread on each side. All include process start-up and reading the file.
# Import, each decoding and composing every frame, writing nothing:
#   ours:     kalvetto-cli info FILE   into the animation's 1-bit frames; prints its facts.
#   gifsicle: gifsicle -U -I FILE      unoptimizes every frame; prints its facts.
#   Pillow:   Image.open, then seek and load of every frame, in palette mode (no RGB conversion).
# Export, each reading the same GIF and writing a new one to a file, then making it durable:
#   ours:     kalvetto-cli export-gif --optimize FILE OUT   imports as above, writes only what
#             changes from frame to frame, to a temporary file that is fsynced, then renamed.
#   gifsicle: gifsicle -O1 FILE -o OUT, and -O3 (its hardest try), then sync OUT (an fsync of
#             the file; its side pays the start of /bin/sh and sync, about 2 ms).
#   Pillow:   Image.open in palette mode, save with save_all and optimize (it too writes only
#             the box that changes), then os.fsync.
#   and plain, every frame written whole: ours kalvetto-cli export-gif FILE OUT against
#             gifsicle FILE -o OUT (no -O: it too decodes and re-encodes every frame), then sync.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-9}"
cli="$build/src/kalvetto-cli"
make_samples="$build/bench/make_gif_samples"
for f in "$cli" "$make_samples"; do
  [ -x "$f" ] || { echo "missing $f: build it first (scripts/bench builds both)" >&2; exit 2; }
done
# shellcheck source=bench/timing.sh
. "$root/bench/timing.sh"
python=""
for p in python3 /usr/bin/python3; do
  if command -v "$p" >/dev/null && "$p" -c 'import PIL' 2>/dev/null; then python="$p"; break; fi
done
cpu="${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}"
pin=(taskset -c "$cpu")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_samples" "$work"
cat >"$work/pil_decode.py" <<'PY'
import sys
from PIL import GifImagePlugin, Image
GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY
im = Image.open(sys.argv[1])
for i in range(im.n_frames):
    im.seek(i)
    im.load()
assert im.mode in ("P", "L"), im.mode  # a palette, not RGB
PY
cat >"$work/pil_encode.py" <<'PY'
import os, sys
from PIL import GifImagePlugin, Image, ImageSequence
GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY
im = Image.open(sys.argv[1])
frames = [f.copy() for f in ImageSequence.Iterator(im)]
frames[0].save(sys.argv[2], save_all=True, append_images=frames[1:], optimize=True)
with open(sys.argv[2], "rb") as f:
    os.fsync(f.fileno())
PY
cat >"$work/gifsicle_synced" <<'SH'
#!/bin/sh
out="$1"; shift
gifsicle "$@" -o "$out" && exec sync -- "$out"
SH
chmod +x "$work/gifsicle_synced"

printf 'load average %s; CPU %s; %s pairs\n' "$(bench_load)" "$cpu" "$runs"
printf '%-7s %-8s %-22s %9s %9s %9s %9s %9s %9s %9s\n' work file "theirs" ours_s theirs_s \
  theirs/ours ours_KiB their_KiB ours_B their_B
row() {  # work file theirs OURS THEIRS [OUT_OURS OUT_THEIRS]
  local -n row_ours="$4" row_theirs="$5"
  local cmd_ours=("${pin[@]}" "${row_ours[@]}") cmd_theirs=("${pin[@]}" "${row_theirs[@]}")
  local bo=- bt=- r
  r="$(bench_pairs "$runs" cmd_ours cmd_theirs)" || { echo "$1 $2 $3: failed" >&2; return 0; }
  if [ $# -ge 7 ]; then bo="$(stat -c %s "$6")"; bt="$(stat -c %s "$7")"; fi
  read -r to tt ratio mo mt <<<"$r"
  printf '%-7s %-8s %-22s %9s %9s %9s %9s %9s %9s %9s\n' "$1" "$2" "$3" "$to" "$tt" "$ratio" \
    "$mo" "$mt" "$bo" "$bt"
}
for name in drawing noise small; do
  file="$work/$name.gif"
  ours=("$cli" info "$file")
  theirs=(gifsicle -U -I "$file")
  row import "$name" "gifsicle -U -I" ours theirs
  if [ -n "$python" ]; then
    theirs=("$python" "$work/pil_decode.py" "$file")
    row import "$name" "Pillow, palette mode" ours theirs
  fi
done
for name in drawing noise small; do
  file="$work/$name.gif"
  ours=("$cli" export-gif --optimize "$file" "$work/ours.gif")
  for level in -O1 -O3; do
    theirs=("$work/gifsicle_synced" "$work/theirs.gif" "$level" "$file")
    row export "$name" "gifsicle $level, sync" ours theirs "$work/ours.gif" "$work/theirs.gif"
  done
  if [ -n "$python" ]; then
    theirs=("$python" "$work/pil_encode.py" "$file" "$work/theirs.gif")
    row export "$name" "Pillow optimize, fsync" ours theirs "$work/ours.gif" "$work/theirs.gif"
  fi
  ours=("$cli" export-gif "$file" "$work/ours.gif")
  theirs=("$work/gifsicle_synced" "$work/theirs.gif" "$file")
  row plain "$name" "gifsicle, sync" ours theirs "$work/ours.gif" "$work/theirs.gif"
done
echo "(raw pixels at one bit each: drawing 12.5 MiB, noise 2.5 MiB, small 0.4 MiB)"
printf 'load average at the end %s\n' "$(bench_load)"
