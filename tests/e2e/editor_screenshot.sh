#!/usr/bin/env bash
# The editor as a visitor first sees it: a bouncing ball of 12 frames, the fourth one current
# with its neighbours as onion skin. Keeps editor.png (the window) in the scratch folder; the
# README's picture under docs/ is a copy of it.
#   usage: editor_screenshot.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" ball "$dir/bounce.klv" 240 160 12
"$bin" "$dir/bounce.klv" &
pid=$!
win="$(wait_window "^bounce\.klv - Kalvetto 1\.9\.8 EN$")"
xdotool windowfocus --sync "$win" || true
for _ in 1 2 3; do xdotool key --window "$win" Right; sleep 0.2; done
sleep 1
import -window "$win" "$dir/editor.png"
[ -s "$dir/editor.png" ] || { echo "no screenshot" >&2; exit 1; }
echo "editor screenshot: $dir/editor.png"
