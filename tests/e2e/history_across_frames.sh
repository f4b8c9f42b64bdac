#!/usr/bin/env bash
# The history of the real editor reaches across frames: a stroke on frame 6, a click on frame 7
# in the Timeline, Ctrl+Z shows frame 6 again without the stroke, Ctrl+Y brings the stroke back,
# and Ctrl+S saves exactly that.
#   usage: history_across_frames.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

file="$dir/halves.klv"
$py "$here/klv_tool.py" halves "$file" 160 120 12
"$bin" "$file" &
pid=$!
win="$(wait_window "^halves\.klv - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
# Frames 1 and 2 are white: on frame 1 the canvas shows the white picture.
read -r left top width height <<<"$(find_picture 320 240)"

strip_on_screen() { import -window root "$dir/start.png" && $py "$here/find_strip.py" "$dir/start.png" 10; }
found="$(wait_output "the Timeline's strip" strip_on_screen || true)"
[ -n "$found" ] || { echo "no strip of 10 dark cells on the screen" >&2; exit 1; }
read -r row cells <<<"$found"
read -r -a cx <<<"$cells"
pitch=$((cx[1] - cx[0]))
cell() { echo $((cx[0] + ($1 - 3) * pitch)); }  # the x of cell n (1-based); cx[0] is cell 3

# The picture as the canvas shows it: a new one (other than the last), or one shown before.
canvas=(-window root -crop "${width}x${height}+${left}+${top}")
new_canvas() { wait_changed_shot "$dir/$1.png" "$dir/$2.png" "${canvas[@]}"; }
canvas_again() { wait_matching_shot "$dir/$1.png" "$dir/$2.png" "${canvas[@]}"; }

wait_steady_shot "$dir/frame1.png" "${canvas[@]}"
xdotool mousemove "$(cell 6)" "$row" click 1
new_canvas frame6 frame1 || { echo "the click did not show frame 6" >&2; exit 1; }
draw_row_stroke "$left" "$top"
new_canvas frame6-stroke frame6 || { echo "the stroke did not show on frame 6" >&2; exit 1; }
xdotool mousemove "$(cell 7)" "$row" click 1
new_canvas frame7 frame6-stroke || { echo "the click did not show frame 7" >&2; exit 1; }

xdotool key --window "$win" ctrl+z
# What the status bar says (kept to look at: "Undone: stroke on frame 6", "Frame: 6/12").
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT
import -window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))" "$dir/undone-status.png"
canvas_again undone frame6 ||
    { echo "after Ctrl+Z the canvas is not frame 6 without its stroke" >&2; exit 1; }
xdotool key --window "$win" ctrl+y
canvas_again redone frame6-stroke ||
    { echo "after Ctrl+Y the canvas is not frame 6 with its stroke" >&2; exit 1; }

xdotool key --window "$win" ctrl+s
wait_until "the save with the stroke on frame 6" \
    $py "$here/klv_tool.py" check-halves-stroke "$file" 12 6 30 20 100 || true
$py "$here/klv_tool.py" check-halves-stroke "$file" 12 6 30 20 100
