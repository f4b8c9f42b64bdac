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
xdotool windowfocus --sync "$win" || true
# Frames 1 and 2 are white: on frame 1 the canvas shows the white picture.
read -r left top width height <<<"$(find_picture 320 240)"

found=""
for _ in $(seq 1 20); do
    import -window root "$dir/start.png"
    if found="$($py "$here/find_strip.py" "$dir/start.png" 10)"; then break; fi
    sleep 0.5
done
[ -n "$found" ] || { echo "no strip of 10 dark cells on the screen" >&2; exit 1; }
read -r row cells <<<"$found"
read -r -a cx <<<"$cells"
pitch=$((cx[1] - cx[0]))
cell() { echo $((cx[0] + ($1 - 3) * pitch)); }  # the x of cell n (1-based); cx[0] is cell 3

canvas() {  # file: the picture as the canvas shows it
    sleep 0.6
    import -window root -crop "${width}x${height}+${left}+${top}" "$1"
}
same() { cmp -s <(convert "$1" rgb:-) <(convert "$2" rgb:-); }

xdotool mousemove "$(cell 6)" "$row" click 1
canvas "$dir/frame6.png"
draw_row_stroke "$left" "$top"
canvas "$dir/frame6-stroke.png"
if same "$dir/frame6.png" "$dir/frame6-stroke.png"; then
    echo "the stroke did not show on frame 6" >&2; exit 1
fi
xdotool mousemove "$(cell 7)" "$row" click 1
canvas "$dir/frame7.png"
if same "$dir/frame6-stroke.png" "$dir/frame7.png"; then
    echo "the click did not show frame 7" >&2; exit 1
fi

xdotool key --window "$win" ctrl+z
canvas "$dir/undone.png"
# What the status bar says (kept to look at: "Undone: stroke on frame 6", "Frame: 6/12").
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT
import -window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))" "$dir/undone-status.png"
same "$dir/frame6.png" "$dir/undone.png" ||
    { echo "after Ctrl+Z the canvas is not frame 6 without its stroke" >&2; exit 1; }
xdotool key --window "$win" ctrl+y
canvas "$dir/redone.png"
same "$dir/frame6-stroke.png" "$dir/redone.png" ||
    { echo "after Ctrl+Y the canvas is not frame 6 with its stroke" >&2; exit 1; }

xdotool key --window "$win" ctrl+s
for _ in $(seq 1 100); do
    if $py "$here/klv_tool.py" check-halves-stroke "$file" 12 6 30 20 100 >/dev/null; then
        $py "$here/klv_tool.py" check-halves-stroke "$file" 12 6 30 20 100
        exit 0
    fi
    sleep 0.1
done
$py "$here/klv_tool.py" check-halves-stroke "$file" 12 6 30 20 100
