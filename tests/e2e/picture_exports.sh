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

export_item() {  # number of Downs in File, Export (0: Animated GIF)
    focus_window "$win"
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
    enter_path "$dialog" "$1"
}

export_item 2  # PNG series
save_as "$dir/ball.png"
wait_file "$dir/ball0004.png"

export_item 3  # Sprite sheet: its options first
options="$(wait_window "^Sprite sheet$")"
focus_window "$options"
xdotool key ctrl+a
xdotool type --delay 10 "3"
xdotool key Return
save_as "$dir/sheet.png"
wait_file "$dir/sheet.json"
wait_file "$dir/sheet.png"
import -window root "$dir/end.png" || true

$py "$here/picture_exports.py" "$dir/ball.klv" "$dir/ball" "$dir/sheet.png" 3
echo "e2e picture exports: passed"
