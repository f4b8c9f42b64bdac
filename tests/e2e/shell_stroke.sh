#!/usr/bin/env bash
# The real editor under Xvfb: open an animation from the command line, draw a stroke with the
# mouse, save with Ctrl+S, quit from the menu, and read the stroke back from the file. Then start
# without a file, check the title and keep a screenshot of the starting window.
#   usage: shell_stroke.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

# 1. A file on the command line, a stroke, a new frame with the Right key, Ctrl+S, Quit.
$py "$here/klv_tool.py" blank "$dir/stroke.klv" 160 120
"$bin" "$dir/stroke.klv" &
pid=$!
win="$(wait_window "^stroke\.klv - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top width height <<<"$found"
echo "picture on screen at $left,$top (${width}x$height)"
# Zoom 2: frame pixel (x, y) is the screen block at left + 2x, top + 2y.
draw_row_stroke "$left" "$top"
# Right on the last frame appends one: a key of the table reaches its command.
xdotool key --window "$win" Right
xdotool key --window "$win" ctrl+s
# Wait for the save (two frames with the stroke) before quitting.
wait_until "the save of two frames with the stroke" \
    $py "$here/klv_tool.py" check-stroke "$dir/stroke.klv" 30 20 100 2
# Quit from the File menu.
open_file_menu "$win"
xdotool key q
wait_exit
$py "$here/klv_tool.py" check-stroke "$dir/stroke.klv" 30 20 100 2

# 2. A file that cannot be opened: the message, then the run ends.
printf 'not an animation' > "$dir/junk.klv"
set +e
"$bin" "$dir/junk.klv" &
pid=$!
set -e
box="$(wait_window "^Kalvetto$")"
import -window root "$dir/open-failure.png"
focus_window "$box"
xdotool key Return
wait_exit_code=0
wait_until "kalvetto to end after the message" editor_ended
wait "$pid" || wait_exit_code=$?
pid=""
[ "$wait_exit_code" -ne 0 ] || { echo "a failed start must end with an error status" >&2; exit 1; }

# 3. No file: an untitled animation; a screenshot of the starting window for a person to see.
"$bin" &
pid=$!
win="$(wait_window "^Untitled - Kalvetto 1\.9\.8 EN$")"
find_picture 320 240 >/dev/null
import -window root "$dir/start-window.png"
echo "screenshot: $dir/start-window.png"
kill "$pid"
wait "$pid" || true
pid=""
echo "e2e shell: passed"
