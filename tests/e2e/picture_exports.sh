#!/usr/bin/env bash
# A bouncing ball opened in the real editor and exported from File, Export as a PNG series and
# as a sprite sheet of 3 columns; Pillow reads every picture back with the frames' pixels and
# the JSON names each frame's place and duration.
#   usage: picture_exports.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" ball "$dir/ball.klv" 40 30 5

"$bin" "$dir/ball.klv" &
pid=$!
win="$(wait_window "^ball\.klv - Kalvetto")"
sleep 1

wait_file() {
    for _ in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    echo "$1 was not written" >&2
    return 1
}

export_item() {  # number of Downs in File, Export (0: Animated GIF)
    xdotool windowfocus --sync "$win" || true
    open_file_menu "$win"
    for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.05; done
    xdotool key Right
    sleep 0.2
    for _ in $(seq 1 "$1"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
}

save_as() {  # path typed into the save dialog
    local dialog
    dialog="$(wait_window "^(Save|Export)")"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
}

export_item 2  # PNG series
save_as "$dir/ball.png"
wait_file "$dir/ball0004.png"

export_item 3  # Sprite sheet: its options first
options="$(wait_window "^Sprite sheet$")"
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 10 "3"
xdotool key Return
save_as "$dir/sheet.png"
wait_file "$dir/sheet.json"
sleep 0.5
import -window root "$dir/end.png" || true

$py "$here/picture_exports.py" "$dir/ball.klv" "$dir/ball" "$dir/sheet.png" 3
echo "e2e picture exports: passed"
