#!/usr/bin/env bash
# The real editor under Xvfb: draw, wait for the autosave, kill -9, start again, Recover, save,
# and the stroke's pixels are in the file; a clean quit leaves no copy. Then a damaged copy:
# reported at start-up and kept aside.
#   usage: recovery.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

recovery="$XDG_DATA_HOME/Local AppWizard-Generated Applications/Kalvetto/recovery"

count_copies() {
    find "$recovery" -maxdepth 1 -name '*.klv' 2>/dev/null | wc -l
}

# 1. Draw on a file opened from the command line; the autosave follows a pause of 2 s.
echo "step 1"
$py "$here/klv_tool.py" blank "$dir/anim.klv" 160 120
cp "$dir/anim.klv" "$dir/anim-before.klv"
"$bin" "$dir/anim.klv" &
pid=$!
win="$(wait_window "^anim\.klv - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
found="$(find_picture 320 240)"
read -r left top width height <<<"$found"
draw_row_stroke "$left" "$top"
copy_info_written() { [ "$(find "$recovery" -maxdepth 1 -name '*.info' 2>/dev/null | wc -l)" -ge 1 ]; }
wait_until "the autosave's recovery copy" copy_info_written || true
[ "$(count_copies)" -eq 1 ] || { echo "no recovery copy was written" >&2; exit 1; }
$py "$here/klv_tool.py" check-stroke "$recovery"/*.klv 30 20 100 1

# 2. The editor is killed: the file is as it was, the copy stays.
echo "step 2"
kill -9 "$pid"
wait "$pid" || true
pid=""
cmp "$dir/anim.klv" "$dir/anim-before.klv"
[ "$(count_copies)" -eq 1 ]

# 3. Started again: the dialog, Recover (the default button), Save writes to the original path.
echo "step 3"
"$bin" &
pid=$!
dlg="$(wait_window "^Recover unsaved work$")"
import -window root "$dir/recover-dialog.png"
focus_window "$dlg"
xdotool key Return
# Recovered work is unsaved: the title carries the mark, until the save.
win="$(wait_window "^anim\.klv\* - Kalvetto 1\.9\.8 EN$")"
focus_window "$win"
xdotool key --window "$win" ctrl+s
wait_window "^anim\.klv - Kalvetto 1\.9\.8 EN$" >/dev/null
wait_until "the save with the stroke" $py "$here/klv_tool.py" check-stroke "$dir/anim.klv" 30 20 100 1 || true
$py "$here/klv_tool.py" check-stroke "$dir/anim.klv" 30 20 100 1
# Saved: the copy has gone; a clean quit leaves none either.
no_copies() { [ "$(count_copies)" -eq 0 ]; }
wait_until "the copy to go after the save" no_copies || true
[ "$(count_copies)" -eq 0 ] || { echo "the copy outlived the save" >&2; exit 1; }
open_file_menu "$win"
xdotool key q
wait_exit
[ "$(count_copies)" -eq 0 ]

# 4. A damaged copy of a process that has gone: the message, and the copy is kept aside.
echo "step 4"
sh -c 'exit 0' &
dead=$!
wait "$dead" || true
printf 'KALVETTO001 cut short' > "$recovery/$dead-1.klv"
"$bin" &
pid=$!
box="$(wait_window "^Error$")"
import -window root "$dir/damaged-message.png"
focus_window "$box"
xdotool key Return
wait_window "^Untitled - Kalvetto 1\.9\.8 EN$" >/dev/null
[ -f "$recovery/damaged/$dead-1.klv" ] || { echo "the damaged copy was not kept aside" >&2; exit 1; }
[ ! -e "$recovery/$dead-1.klv" ]
# No dialog follows: nothing else is left to recover.
sleep 0.5
if xdotool search --onlyvisible --name "^Recover unsaved work$" >/dev/null 2>&1; then
    echo "a dialog for a damaged copy" >&2; exit 1
fi
kill "$pid"
wait "$pid" || true
pid=""
echo "e2e recovery: passed"
