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
sleep 1
xdotool windowfocus --sync "$win" || true
# Help is the menu left of File; its second item is "Keyboard shortcuts...".
open_file_menu "$win"
xdotool key Left
sleep 0.3
xdotool key Down Return
dlg="$(wait_window "^Keyboard shortcuts$")"
sleep 0.5
xdotool type --delay 30 "Insert frame"
sleep 0.3
# From the filter to the list, then to the key field; the key is taken when typing stops.
xdotool key Tab Tab
sleep 0.3
xdotool key ctrl+9
sleep 2
xdotool key Escape
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Keyboard shortcuts$" >/dev/null 2>&1 || break
    sleep 0.1
done
grep -rq "Ctrl+9" "$dir/config" || { echo "the new key is not in the settings" >&2; exit 1; }
open_file_menu "$win"
xdotool key q
wait_exit

"$bin" "$dir/keys.klv" &
pid=$!
win="$(wait_window "^keys\.klv - Kalvetto")"
sleep 1
xdotool windowfocus --sync "$win" || true
xdotool key --window "$win" ctrl+9
sleep 0.3
xdotool key --window "$win" ctrl+s
for _ in $(seq 1 100); do
    [ "$($py "$here/klv_tool.py" order "$dir/keys.klv" | head -1 | wc -w)" -eq 2 ] && break
    sleep 0.1
done
frames="$($py "$here/klv_tool.py" order "$dir/keys.klv" | head -1 | wc -w)"
[ "$frames" -eq 2 ] || { echo "Ctrl+9 did not insert a frame after the restart ($frames)" >&2; exit 1; }
echo "e2e shortcut restart: Ctrl+9, chosen for Insert frame, inserts a frame in the next run"
