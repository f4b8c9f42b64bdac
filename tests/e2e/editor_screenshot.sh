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
focus_window "$win"
shows() {  # frame: the window shows it in black with its neighbours as tinted onion skin
    import -window "$win" "$dir/editor.png" &&
        $py "$here/onion_shot.py" "$dir/editor.png" "$dir/bounce.klv" "$1" >/dev/null 2>&1
}
# Right, frame by frame to the fourth: each press is seen on the screen before the next, and a
# press that went nowhere (the window not ready yet) is pressed again.
for frame in 2 3 4; do
    reached=""
    for _ in 1 2 3; do
        xdotool key --window "$win" Right
        if wait_seconds=$((wait_seconds / 3)) wait_until "frame $frame" shows "$frame" 2>/dev/null
        then
            reached=yes
            break
        fi
    done
    [ -n "$reached" ] || break
done
$py "$here/onion_shot.py" "$dir/editor.png" "$dir/bounce.klv" 4
echo "editor screenshot: $dir/editor.png"
