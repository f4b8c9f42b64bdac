#!/usr/bin/env bash
# Enter plays the animation in the canvas and Enter stops it on the frame shown, which becomes
# the current frame: a frame inserted then lands there, not at the first frame.
#   usage: play_in_canvas.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

# Eight frames of 250 ms, each numbered by its mark: a stop after 0.6 s is on frame 3 or so, and
# a loaded machine, slow to deliver the keys, has two seconds before the run comes round again.
$py "$here/klv_tool.py" marked "$dir/marked.klv" 160 120 8 25
"$bin" "$dir/marked.klv" &
pid=$!
win="$(wait_window "^marked\.klv - Kalvetto")"
focus_window "$win"
window_shot() { import -window "$win" "$dir/$1.png"; }
painted() { window_shot settling && sleep 0.3 && window_shot start && same_pictures "$dir/settling.png" "$dir/start.png"; }
changed_since_start() { window_shot playing && ! same_pictures "$dir/start.png" "$dir/playing.png"; }
wait_until "the first frame to be painted" painted
xdotool key --window "$win" Return
# The 0.6 s count from the run's first change on the screen, not from a key still queued.
wait_until "the canvas to play" changed_since_start
sleep 0.6
xdotool key --window "$win" Return
# Insert puts a blank frame at the current one; save and read the order back.
xdotool key --window "$win" Insert
xdotool key --window "$win" ctrl+s
saved() { [ "$(stat -c %s "$dir/marked.klv")" -gt 21000 ]; }
wait_until "the save of nine frames" saved
order="$($py "$here/klv_tool.py" order "$dir/marked.klv" | sed -n 1p)"
$py - "$order" <<'PY'
import sys
cells = sys.argv[1].split(" ")
# A white frame reads as every mark at once.
blank = [i for i, c in enumerate(cells) if "+" in c]
if len(cells) != 9 or len(blank) != 1:
    sys.exit(f"expected 9 frames with one blank, got {cells}")
if blank[0] == 0:
    sys.exit("the blank frame is the first: playing did not stop on another frame")
print(f"e2e play in canvas: stopped on frame {blank[0] + 1} of 8")
PY
