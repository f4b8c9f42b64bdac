#!/usr/bin/env bash
# A drawing session through the real window, the way a user works: shapes from the F keys, a
# lifted selection moved and mirrored, a new frame from the Right key, an outline filled and
# partly erased with the right button, Undo and Redo, then Save As and the GIF export from the
# File menu. Both files are read back; the GIF must hold the same pictures as the saved file.
#   usage: drawing_journey.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

"$bin" &
pid=$!
win="$(wait_window "^Untitled - Kalvetto")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top _ _ <<<"$found"

# Zoom 2: frame pixel (x, y) is the screen block at left + 2x, top + 2y.
at() { echo $((left + 2 * $1 + 1)) $((top + 2 * $2 + 1)); }
key() { xdotool key --window "$win" "$@"; sleep 0.2; }
drag() {  # x0 y0 x1 y1 [button], frame pixels
    local b="${5:-1}"
    xdotool mousemove $(at "$1" "$2") mousedown "$b"
    for s in 1 2 3 4; do
        xdotool mousemove $(at $(($1 + ($3 - $1) * s / 4)) $(($2 + ($4 - $2) * s / 4)))
        sleep 0.03
    done
    xdotool mouseup "$b"
    sleep 0.2
}

# Frame 1: a filled rectangle, lifted with the selection, moved by (50, 40) and mirrored.
key F8
drag 10 10 30 20
key F1
drag 5 5 40 30
drag 20 15 70 55
key F11
# Frame 2 (Right appends it): an outline filled black, then a white band through it.
key Right
key F7
drag 20 20 60 50
key F3
xdotool mousemove $(at 40 35) click 1
sleep 0.2
key F2
drag 25 35 55 35 3
# Undo brings the band back black, Redo erases it again: each is checked on the screen.
band_shown() {
    import -window root "$dir/$1.png" &&
        $py "$here/canvas_pixels.py" "$dir/$1.png" "$left" "$top" 35 30 51 "$2"
}
band() {  # shot-name black|white: row 35, columns 30..50, as the screen shows it once repainted
    wait_until "row 35 to show $2 ($1)" band_shown "$1" "$2" || band_shown "$1" "$2"
}
band erased white
key ctrl+z
band undone black
key ctrl+y
band redone white

key ctrl+s
dialog="$(wait_window "^Save")"
enter_path "$dialog" "$dir/journey.klv"
wait_file "$dir/journey.klv"
wait_window "^journey\.klv - Kalvetto" >/dev/null

# File, Export, Animated GIF, from the keyboard (the menu bar answers only the active window).
export_gif "$win" "$dir/journey.gif"
wait_file "$dir/journey.gif"
import -window root "$dir/end.png"

$py "$here/journey_check.py" "$dir/journey.klv" "$dir/journey.gif"
echo "e2e drawing journey: passed"
