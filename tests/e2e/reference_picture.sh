#!/usr/bin/env bash
# A picture to trace, chosen from File, "Reference picture...": the canvas shows it in grey under
# the frame, Ctrl+R hides and shows it, the saved file holds only what was drawn, and the next run
# of the editor on that file shows the picture again.
#   usage: reference_picture.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" blank "$dir/trace.klv" 160 120
$py "$here/reference_pixels.py" make "$dir/model.png" 160 120

shows() {  # shown|hidden: the canvas shows the reference so, within a few seconds
    shown_so() { import -window root "$dir/shot.png" && $py "$here/reference_pixels.py" shot "$dir/shot.png" "$left" "$top" "$1"; }
    wait_until "the reference to be $1" shown_so "$1" && return 0
    $py "$here/reference_pixels.py" shot "$dir/shot.png" "$left" "$top" "$1"
}

"$bin" "$dir/trace.klv" &
pid=$!
win="$(wait_window "^trace\.klv - Kalvetto")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top _ _ <<<"$found"

# File: New, Open, Save, Save as, Import, Export, then "Reference picture...".
open_file_menu "$win"
for _ in 1 2 3 4 5 6; do xdotool key Down; sleep 0.05; done
xdotool key Return
dialog="$(wait_window "^Reference picture$")"
enter_path "$dialog" "$dir/model.png"
shows shown
cp "$dir/shot.png" "$dir/shown.png"

# A stroke across the picture, saved: the file holds the stroke and nothing of the picture.
focus_window "$win"
draw_row_stroke "$left" "$top"
xdotool key --window "$win" ctrl+s
wait_until "the save with the stroke" $py "$here/klv_tool.py" check-stroke "$dir/trace.klv" 30 20 100 1 || true
$py "$here/klv_tool.py" check-stroke "$dir/trace.klv" 30 20 100 1

xdotool key --window "$win" ctrl+r
shows hidden
xdotool key --window "$win" ctrl+r
shows shown
open_file_menu "$win"
xdotool key q
wait_exit

# The next run on the same file brings the picture back.
"$bin" "$dir/trace.klv" &
pid=$!
win="$(wait_window "^trace\.klv - Kalvetto")"
found="$(find_picture 320 240)"
read -r left top _ _ <<<"$found"
shows shown
echo "e2e reference picture: shown under the canvas, toggled, not saved, back after a restart"
