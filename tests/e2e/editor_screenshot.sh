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
# The fourth frame in black, the third and fifth as tinted onion skin; a busy machine may
# paint late, so look again until it is there.
for _ in $(seq 1 30); do
    import -window "$win" "$dir/editor.png"
    $py "$here/onion_shot.py" "$dir/editor.png" "$dir/bounce.klv" 4 >/dev/null 2>&1 && break
    sleep 0.5
done
$py "$here/onion_shot.py" "$dir/editor.png" "$dir/bounce.klv" 4
echo "editor screenshot: $dir/editor.png"
