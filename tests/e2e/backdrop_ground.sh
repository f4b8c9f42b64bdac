#!/usr/bin/env bash
# A ground line drawn once in the backdrop (Frame, "Edit backdrop"), a ball on each of three
# frames, an animated GIF exported from the File menu: every frame of the GIF, read by Pillow,
# has the ground.
#   usage: backdrop_ground.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" blank "$dir/bounce.klv" 160 120
"$bin" "$dir/bounce.klv" &
pid=$!
win="$(wait_window "^bounce\.klv - Kalvetto")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top _ _ <<<"$found"

# Zoom 2: frame pixel (x, y) is the screen block at left + 2x, top + 2y.
at() { echo $((left + 2 * $1 + 1)) $((top + 2 * $2 + 1)); }
key() { xdotool key --window "$win" "$@"; sleep 0.2; }
drag() {  # x0 y0 x1 y1, frame pixels
    xdotool mousemove $(at "$1" "$2") mousedown 1
    for s in 1 2 3 4; do
        xdotool mousemove $(at $(($1 + ($3 - $1) * s / 4)) $(($2 + ($4 - $2) * s / 4)))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.2
}
edit_backdrop() {  # ups: Frame menu, up from its first enabled item to "Edit backdrop"
    focus_window "$win"
    open_file_menu "$win"
    xdotool key Right Right
    sleep 0.3
    for _ in $(seq 1 "$1"); do xdotool key Up; sleep 0.05; done
    xdotool key Return
    sleep 0.3
}

# Up wraps to the last item; "Merge backdrop into frames" is skipped while there is no backdrop.
edit_backdrop 2
key F4
drag 10 100 150 100
import -window root "$dir/backdrop.png"
# Now the backdrop exists and Merge is enabled.
edit_backdrop 3
key F10
drag 22 22 38 38
key Right
drag 62 42 78 58
key Right
drag 102 62 118 78
import -window root "$dir/frames.png"

# File, Export, Animated GIF; then the backdrop question, taken as it comes (the backdrop in).
export_gif "$win" "$dir/bounce.gif"
question="$(wait_window "^Export options$")"
focus_window "$question"
xdotool key Return
wait_file "$dir/bounce.gif"
$py "$here/backdrop_gif.py" "$dir/bounce.gif"
echo "e2e backdrop ground: passed"
