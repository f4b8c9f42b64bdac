#!/usr/bin/env bash
# A key given to a command in "Keyboard shortcuts..." works after a restart: Ctrl+9 for
# "Insert frame", chosen in the window, inserts a frame in the next run.
#   usage: shortcut_restart.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" blank "$dir/keys.klv" 160 120
"$bin" "$dir/keys.klv" &
pid=$!
win="$(wait_window "^keys\.klv - Kalvetto")"
focus_window "$win"
# Help is the menu left of File; its second item is "Keyboard shortcuts...".
open_file_menu "$win"
xdotool key Left
sleep 0.3
xdotool key Down Return
dlg="$(wait_window "^Keyboard shortcuts$")"
focus_window "$dlg"
xdotool type --delay 30 "Insert frame"
# From the filter to the list, then to the key field; the key is taken when typing stops.
xdotool key Tab Tab
xdotool key ctrl+9
wait_until "Ctrl+9 in the settings" grep -rq "Ctrl+9" "$dir/config"
xdotool key Escape
wait_gone "^Keyboard shortcuts$"
grep -rq "Ctrl+9" "$dir/config" || { echo "the new key is not in the settings" >&2; exit 1; }
open_file_menu "$win"
xdotool key q
wait_exit

"$bin" "$dir/keys.klv" &
pid=$!
win="$(wait_window "^keys\.klv - Kalvetto")"
focus_window "$win"
xdotool key --window "$win" ctrl+9
xdotool key --window "$win" ctrl+s
two_frames() { [ "$($py "$here/klv_tool.py" order "$dir/keys.klv" | sed -n 1p | wc -w)" -eq 2 ]; }
wait_until "the save of two frames" two_frames || true
frames="$($py "$here/klv_tool.py" order "$dir/keys.klv" | sed -n 1p | wc -w)"
[ "$frames" -eq 2 ] || { echo "Ctrl+9 did not insert a frame after the restart ($frames)" >&2; exit 1; }
echo "e2e shortcut restart: Ctrl+9, chosen for Insert frame, inserts a frame in the next run"
