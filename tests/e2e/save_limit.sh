#!/usr/bin/env bash
# The real editor under a file size limit (ulimit -f): Ctrl+S of a drawing fails with a message,
# the editor keeps running, the file and its folder are as they were, and the animation is still
# modified (Quit asks to save it).
#   usage: save_limit.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

mkdir -p "$dir/folder"
# The autosave's own notice of the limit is the shell tests' concern: off here, so that its box
# does not stand between the keys and the window (there is no window manager).
mkdir -p "$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
printf '[Recovery]\nIntervalSeconds=0\n' > "$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Kalvetto.conf"
$py "$here/klv_tool.py" blank "$dir/folder/anim.klv" 160 120
cp "$dir/folder/anim.klv" "$dir/anim-before.klv"
# 1 KiB: the 2.4 KB file cannot be written again, nor any recovery copy.
(ulimit -f 1; exec "$bin" "$dir/folder/anim.klv") &
pid=$!
win="$(wait_window "^anim\.klv - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top width height <<<"$found"
draw_row_stroke "$left" "$top"
xdotool key --window "$win" ctrl+s
box="$(wait_window "^Kalvetto$")"
import -window root "$dir/save-failed.png"
box_says "$box" "Failed to save document." "File too large" >/dev/null
close_window "$box" Return
kill -0 "$pid" || { echo "the editor died of the limit" >&2; exit 1; }
cmp "$dir/folder/anim.klv" "$dir/anim-before.klv"
[ "$(ls -A "$dir/folder")" = "anim.klv" ] || { echo "left in the folder: $(ls -A "$dir/folder")" >&2; exit 1; }
# Still modified: Quit asks "Save changes to anim.klv?"; Cancel keeps the editor.
open_file_menu "$win"
xdotool key q
box="$(wait_window "^Kalvetto$")"
box_says "$box" "Save changes to anim.klv?" >/dev/null
close_window "$box" Escape
kill -0 "$pid" || { echo "Quit did not ask to save the modified animation" >&2; exit 1; }
kill "$pid"
wait "$pid" || true
pid=""
echo "e2e save limit: passed"
