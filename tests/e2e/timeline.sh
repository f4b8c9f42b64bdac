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
xdotool windowfocus --sync "$win" || true
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT

found=""
for _ in $(seq 1 20); do
    import -window root "$dir/start.png"
    if found="$($py "$here/find_strip.py" "$dir/start.png" 12)"; then break; fi
    sleep 0.5
done
[ -n "$found" ] || { echo "no strip of 12 cells on the screen" >&2; exit 1; }
read -r row cells <<<"$found"
read -r -a cx <<<"$cells"
echo "strip row $row, cells at ${cx[*]}"
pitch=$((cx[1] - cx[0]))

status_bar() {  # file: the window's bottom row of panes
    sleep 0.6
    import -window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))" "$1"
}
saved() {  # expected "order" output line 1, then line 2: waits for the save to show it
    for _ in $(seq 1 100); do
        [ "$($py "$here/klv_tool.py" order "$file" | tr '\n' '|')" = "$1|$2|" ] && return 0
        sleep 0.1
    done
    echo "saved: $($py "$here/klv_tool.py" order "$file" | tr '\n' '|') expected $1|$2|" >&2
    return 1
}

# 1. The third cell's click against the keys' way to frame 3: the status bars match.
xdotool mousemove "${cx[5]}" "$row"
xdotool key --window "$win" Right Right
status_bar "$dir/status-keys.png"
xdotool key --window "$win" Left Left
status_bar "$dir/status-first.png"
xdotool mousemove "${cx[2]}" "$row" click 1
xdotool mousemove "${cx[5]}" "$row"
status_bar "$dir/status-click.png"
cmp -s <(convert "$dir/status-keys.png" rgb:-) <(convert "$dir/status-click.png" rgb:-) ||
    { echo "after the click the status bar is not the one of frame 3/12" >&2; exit 1; }
if cmp -s <(convert "$dir/status-first.png" rgb:-) <(convert "$dir/status-click.png" rgb:-); then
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
sleep 0.3
xdotool mousemove "${cx[3]}" "$row" click 3
sleep 0.5
# "Set time..." is the last but one item, before "Always show as onion skin".
xdotool key Up Up Return
sleep 0.5
xdotool key ctrl+a
xdotool type "250"
xdotool key Return
sleep 0.3
xdotool key --window "$win" ctrl+s
saved "2 3 1 1 4 5 6 7 8 9 10 11 12" "0 0 0 25 0 0 0 0 0 0 0 0 0"
import -window "$win" "$dir/timeline.png"
echo "timeline screenshot: $dir/timeline.png"

# 4. Three undos: the time, the copy, the move.
xdotool key --window "$win" ctrl+z ctrl+z ctrl+z
sleep 0.3
xdotool key --window "$win" ctrl+s
saved "1 2 3 4 5 6 7 8 9 10 11 12" "0 0 0 0 0 0 0 0 0 0 0 0"
