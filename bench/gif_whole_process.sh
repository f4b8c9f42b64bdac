#!/usr/bin/env bash
# Whole-process GIF import and export against gifsicle and Pillow on the same files: 100
# drawings and 20 frames of noise at 1024 x 1024, and 1,000 frames of 64 x 48 (written by
# make_gif_samples).
#   bench/gif_whole_process.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds src/kalvetto-cli and bench/make_gif_samples (default build-bench, as
# scripts/bench configures it). Each command runs RUNS times (default 9) after one warm-up; the
# median wall time and the median peak resident size are printed, and each reference's time
# over ours.
#   ours:     kalvetto-cli info FILE   reads the file, decodes and composes every frame into the
#             animation, prints its facts.
#   gifsicle: gifsicle -U -I FILE      reads the file, decodes and composes (unoptimizes) every
#             frame, prints its facts; writes nothing.
#   Pillow:   Image.open, then seek and load of every frame: decodes and composes each frame.
# Export, each reading the same GIF and writing a new one to a file:
#   ours:     kalvetto-cli export-gif FILE OUT   import as above, encode every frame, write.
#   gifsicle: gifsicle -O1 FILE -o OUT           decode, re-encode every frame, write.
#   Pillow:   Image.open, then save with save_all: decode, re-encode every frame, write.
# All include process start-up and reading the file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-9}"
cli="$build/src/kalvetto-cli"
make_samples="$build/bench/make_gif_samples"
for f in "$cli" "$make_samples"; do
  [ -x "$f" ] || { echo "missing $f: build it first (scripts/bench builds both)" >&2; exit 2; }
done
python=""
for p in python3 /usr/bin/python3; do
  if command -v "$p" >/dev/null && "$p" -c 'import PIL' 2>/dev/null; then python="$p"; break; fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_samples" "$work"
cat >"$work/pil_decode.py" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1])
for i in range(im.n_frames):
    im.seek(i)
    im.load()
PY
cat >"$work/pil_encode.py" <<'PY'
import sys
from PIL import Image
Image.open(sys.argv[1]).save(sys.argv[2], save_all=True)
PY

# Median wall seconds and median peak KiB of RUNS runs of a command (both sides pay the same
# start of /usr/bin/time, which reads the peak).
measure() {
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  local times=() mems=() i t0 t1
  for ((i = 0; i < runs; i++)); do
    t0="$(date +%s%N)"
    /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1
    t1="$(date +%s%N)"
    times+=("$(awk -v n="$((t1 - t0))" 'BEGIN { printf "%.4f", n / 1e9 }')")
    mems+=("$(tail -1 "$work/peak")")
  done
  local t m
  t="$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")"
  m="$(printf '%s\n' "${mems[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")"
  echo "$t $m"
}

row() {  # name tool seconds KiB ours_seconds
  local ratio=-
  [ "$2" = ours ] || ratio="$(awk -v a="$3" -v b="$5" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "inf" }')"
  printf '%-8s %-12s %-9s %10s %10s %8s\n' "$work_kind" "$1" "$2" "$3" "$4" "$ratio"
}

printf '%-8s %-12s %-9s %10s %10s %8s\n' work file tool wall_s peak_KiB ref/ours
work_kind=import
for name in drawing noise small; do
  file="$work/$name.gif"
  read -r t_ours m_ours < <(measure "$cli" info "$file")
  row "$name" ours "$t_ours" "$m_ours" "$t_ours"
  read -r t m < <(measure gifsicle -U -I "$file")
  row "$name" gifsicle "$t" "$m" "$t_ours"
  if [ -n "$python" ]; then
    read -r t m < <(measure "$python" "$work/pil_decode.py" "$file")
    row "$name" Pillow "$t" "$m" "$t_ours"
  fi
done
work_kind=export
for name in drawing noise small; do
  file="$work/$name.gif"
  read -r t_ours m_ours < <(measure "$cli" export-gif "$file" "$work/out.gif")
  row "$name" ours "$t_ours" "$m_ours" "$t_ours"
  read -r t m < <(measure gifsicle -O1 "$file" -o "$work/out.gif")
  row "$name" gifsicle "$t" "$m" "$t_ours"
  if [ -n "$python" ]; then
    read -r t m < <(measure "$python" "$work/pil_encode.py" "$file" "$work/out.gif")
    row "$name" Pillow "$t" "$m" "$t_ours"
  fi
done
echo "(raw pixels at one bit each: drawing 12.5 MiB, noise 2.5 MiB, small 0.4 MiB)"
