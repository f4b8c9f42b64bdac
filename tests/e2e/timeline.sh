#!/usr/bin/env bash
# The timeline of the real editor: a 12-frame animation; a click on the third cell shows what the
# navigator shows for frame 3; a drag of cell 1 after cell 3 saves the order 2, 3, 1, 4, ...;
# Ctrl+D and "Set time..." save a copy with its time; Ctrl+Z three times gives the order back.
# Keeps timeline.png (the window with the strip) in the scratch folder.
#   usage: timeline.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

file="$dir/marked.klv"
$py "$here/klv_tool.py" marked "$file" 160 120 12
"$bin" "$file" &
pid=$!
win="$(wait_window "^marked\.klv - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT

strip_on_screen() { import -window root "$dir/start.png" && $py "$here/find_strip.py" "$dir/start.png" 12; }
found="$(wait_output "the Timeline's strip" strip_on_screen || true)"
[ -n "$found" ] || { echo "no strip of 12 cells on the screen" >&2; exit 1; }
read -r row cells <<<"$found"
read -r -a cx <<<"$cells"
echo "strip row $row, cells at ${cx[*]}"
pitch=$((cx[1] - cx[0]))

# The window's bottom row of panes: a new picture of it (other than the last), or one seen before.
bar=(-window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))")
new_status() { wait_changed_shot "$dir/$1.png" "$dir/$2.png" "${bar[@]}"; }
status_again() { wait_matching_shot "$dir/$1.png" "$dir/$2.png" "${bar[@]}"; }
saved() {  # expected "order" output line 1, then line 2: waits for the save to show it
    order_is() { [ "$($py "$here/klv_tool.py" order "$file" | tr '\n' '|')" = "$1|$2|" ]; }
    wait_until "the save of that order" order_is "$1" "$2" && return 0
    echo "saved: $($py "$here/klv_tool.py" order "$file" | tr '\n' '|') expected $1|$2|" >&2
    return 1
}

# 1. The third cell's click against the keys' way to frame 3: the status bars match.
xdotool mousemove "${cx[5]}" "$row"
wait_steady_shot "$dir/status-start.png" "${bar[@]}"
xdotool key --window "$win" Right Right
new_status status-keys status-start || { echo "Right Right did not change the status bar" >&2; exit 1; }
xdotool key --window "$win" Left Left
status_again status-first status-start ||
    { echo "Left Left did not bring the status bar of frame 1/12 back" >&2; exit 1; }
xdotool mousemove "${cx[2]}" "$row" click 1
xdotool mousemove "${cx[5]}" "$row"
status_again status-click status-keys ||
    { echo "after the click the status bar is not the one of frame 3/12" >&2; exit 1; }
if same_pictures "$dir/status-first.png" "$dir/status-click.png"; then
    echo "the status bar did not change from frame 1/12" >&2; exit 1
fi

# 2. Drag cell 1 to the gap after cell 3, then save.
xdotool mousemove "${cx[0]}" "$row" mousedown 1
for d in 10 30 60 90 120 150 180; do xdotool mousemove $((cx[0] + d)) "$row"; sleep 0.05; done
xdotool mousemove $((cx[3] - pitch / 2 + 2)) "$row"
sleep 0.2
xdotool mouseup 1
sleep 0.3
xdotool key --window "$win" ctrl+s
saved "2 3 1 4 5 6 7 8 9 10 11 12" "0 0 0 0 0 0 0 0 0 0 0 0"

# 3. Ctrl+D copies the current frame (1, now third) after it; "Set time..." gives the copy 250 ms.
xdotool key --window "$win" ctrl+d
shown="$(pid_windows)"
xdotool mousemove "${cx[3]}" "$row" click 3
wait_until "the cell's menu" more_windows_than "$shown"
# "Set time..." is the last but one item, before "Always show as onion skin".
xdotool key Up Up Return
focus_window "$(wait_window "^Set time$")"
xdotool key ctrl+a
xdotool type "250"
xdotool key Return
wait_gone "^Set time$"
focus_window "$win"
xdotool key --window "$win" ctrl+s
saved "2 3 1 1 4 5 6 7 8 9 10 11 12" "0 0 0 25 0 0 0 0 0 0 0 0 0"
import -window "$win" "$dir/timeline.png"
echo "timeline screenshot: $dir/timeline.png"

# 4. Three undos: the time, the copy, the move.
xdotool key --window "$win" ctrl+z ctrl+z ctrl+z
xdotool key --window "$win" ctrl+s
saved "1 2 3 4 5 6 7 8 9 10 11 12" "0 0 0 0 0 0 0 0 0 0 0 0"
