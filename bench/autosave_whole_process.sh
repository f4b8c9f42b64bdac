#!/usr/bin/env bash
# The editor's memory around one autosave of a large animation: 2,000 frames of 1024 x 1024
# (250 MiB of frames) opened in the real editor under Xvfb, one stroke drawn, and the recovery
# copy written after the pause. Prints the resident size (VmRSS) before the stroke, once the copy
# is written and its peak (VmHWM), and how long the copy took to appear. The copy shares the
# frames copy-on-write: only the frame drawn on gets bits of its own.
#   bench/autosave_whole_process.sh [BUILD_DIR] [FRAMES]
# BUILD_DIR holds src/app/kalvetto and src/kalvetto-cli (default build-bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
frames="${2:-2000}"
for b in "$build/src/app/kalvetto" "$build/src/kalvetto-cli"; do
  [ -x "$b" ] || { echo "missing $b: build it first" >&2; exit 2; }
done
if [ -z "${KALVETTO_UNDER_XVFB:-}" ]; then  # a server of its own
  KALVETTO_UNDER_XVFB=1 exec bash "$root/tests/e2e/with_xvfb.bash" 1280x1024x24 \
    bash "$0" "$build" "$frames"
fi
work="$(mktemp -d)"
. "$root/tests/e2e/e2e_common.bash" "$build/src/app/kalvetto" "$work/run"
trap 'cleanup; rm -rf "$work"' EXIT
recovery="$XDG_DATA_HOME/Local AppWizard-Generated Applications/Kalvetto/recovery"
rss() { awk -v k="$1:" '$1 == k { print int($2 / 1024) " MiB" }' "/proc/$pid/status"; }

"$build/src/kalvetto-cli" new --frames "$frames" 1024x1024 "$dir/big.klv"
"$bin" "$dir/big.klv" &
pid=$!
win="$(wait_window "^big\.klv - Kalvetto")"
xdotool windowfocus --sync "$win" || true
sleep 3
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT
echo "frames: $frames of 1024 x 1024"
echo "before the stroke: VmRSS $(rss VmRSS)"
# A stroke across the middle of the canvas with the pen.
cy=$((Y + HEIGHT / 3))
xdotool mousemove $((X + WIDTH / 3)) "$cy" mousedown 1
for dx in $(seq 0 10 200); do xdotool mousemove $((X + WIDTH / 3 + dx)) "$cy"; sleep 0.01; done
xdotool mouseup 1
stroked=$(date +%s%N)
for _ in $(seq 1 600); do
  [ -n "$(find "$recovery" -maxdepth 1 -name '*.info' 2>/dev/null)" ] && break
  sleep 0.1
done
copied=$(date +%s%N)
[ -n "$(find "$recovery" -maxdepth 1 -name '*.info' 2>/dev/null)" ] ||
  { echo "no recovery copy was written" >&2; exit 1; }
sleep 1
echo "copy written $(( (copied - stroked) / 1000000 )) ms after the stroke (after a pause of 2 s)"
echo "after the autosave: VmRSS $(rss VmRSS), peak VmHWM $(rss VmHWM)"
ls -l "$recovery"/*.klv | awk '{ print "copy: " int($5 / 1048576) " MiB" }'
