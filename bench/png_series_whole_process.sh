#!/usr/bin/env bash
# Whole-process PNG series export against Pillow: 1,000 frames of 160 x 120 (drawn by Pillow,
# stored as a GIF and converted to a native file), written as 1,000 1-bit PNG files.
#   bench/png_series_whole_process.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds src/kalvetto-cli (default build-bench, as scripts/bench configures it). Three
# cases: into a fresh folder, over the series of the run before, and over it on a tmpfs
# (/dev/shm). Each case is RUNS interleaved pairs (default 9), ours then Pillow's, after one
# warm-up of each (bench/timing.sh), so that both meet the same load; printed are each side's
# median wall time and the median of the pairs' Pillow / ours (above 1: ours is faster). Both
# commands are pinned to the same one CPU (BENCH_CPU, default the last one this shell may use):
# one thread on each side.
#   ours:   kalvetto-cli export-png anim.klv out/anim.png   reads the file, writes every frame
#           under a temporary name, fsyncs, renames all into place: all or nothing, durable.
#   Pillow: opens anim.gif, and for each frame seeks, converts to 1 bit and saves
#           out/animNNNN.png in place: neither all or nothing nor synced (only ours syncs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-9}"
cli="$build/src/kalvetto-cli"
[ -x "$cli" ] || { echo "missing $cli: build it first (scripts/bench builds it)" >&2; exit 2; }
python=""
for p in python3 /usr/bin/python3; do
  if command -v "$p" >/dev/null && "$p" -c 'import PIL' 2>/dev/null; then python="$p"; break; fi
done
[ -n "$python" ] || { echo "Pillow is needed (scripts/setup --test installs it)" >&2; exit 2; }
work="$(mktemp -d)"
shm=""
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT
"$python" - "$work/anim.gif" <<'PY'
import sys
from PIL import Image, ImageDraw
frames = []
for i in range(1000):
    im = Image.new("1", (160, 120), 1)
    d = ImageDraw.Draw(im)
    x = (i * 3) % 140
    d.ellipse((x, 20 + (i % 40), x + 20, 40 + (i % 40)), fill=0)
    d.line((0, 119 - i % 120, 159, i % 120), fill=0, width=2)
    d.text((4, 100), str(i), fill=0)
    frames.append(im.convert("P"))
frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=40, loop=0)
PY
"$cli" convert "$work/anim.gif" "$work/anim.klv"
cat >"$work/pil_series.py" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1])
for i in range(im.n_frames):
    im.seek(i)
    im.convert("1").save("%s%04d.png" % (sys.argv[2], i))
PY

# shellcheck source=bench/timing.sh
. "$root/bench/timing.sh"
cpu="${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}"

# run_case NAME FOLDER FRESH: RUNS interleaved pairs writing into FOLDER.
run_case() {
  local name="$1" folder="$2" r
  case_folder="$folder"
  mkdir -p "$folder/k" "$folder/p"
  local ours=(taskset -c "$cpu" "$cli" export-png "$work/anim.klv" "$folder/k/anim.png")
  local theirs=(taskset -c "$cpu" "$python" "$work/pil_series.py" "$work/anim.gif" "$folder/p/anim")
  if [ "$3" = 1 ]; then
    r="$(bench_pairs "$runs" ours theirs fresh_folders)"
  else
    r="$(bench_pairs "$runs" ours theirs)"
  fi
  read -r to tt ratio _ <<<"$r"
  printf '%-26s ours %7.3f s   Pillow %7.3f s   Pillow/ours %5.2f\n' "$name" "$to" "$tt" "$ratio"
}
fresh_folders() {
  rm -rf "$case_folder/k" "$case_folder/p"
  mkdir -p "$case_folder/k" "$case_folder/p"
  sync
}

echo "1,000 PNGs of 160 x 120, median of $runs interleaved pairs, whole processes, CPU $cpu;" \
  "load average $(bench_load)"
run_case "fresh folder" "$work/fresh" 1
run_case "over an existing series" "$work/over" 0
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  shm="$(mktemp -d /dev/shm/kalvetto-bench-XXXXXX)"
  run_case "over a series on tmpfs" "$shm" 0
fi
