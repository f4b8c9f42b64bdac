#!/usr/bin/env bash
# A numbered PNG series made with Pillow, imported into the real editor from File, Import,
# "Import image sequence..." by picking its first file, then saved and read back: the pictures
# are the first frames, halved and made black where they are dark.
#   usage: image_sequence.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" blank "$dir/film.klv" 160 120
mkdir -p "$dir/shots"
$py "$here/image_sequence.py" make-series "$dir/shots"

"$bin" "$dir/film.klv" &
pid=$!
win="$(wait_window "^film\.klv - Kalvetto")"
sleep 1
xdotool windowfocus --sync "$win" || true

# File, Import, the third item.
open_file_menu "$win"
for _ in 1 2 3 4; do xdotool key Down; sleep 0.05; done
xdotool key Right
sleep 0.2
xdotool key Down Down Return
dialog="$(wait_window "^Choose pictures to import")"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$dir/shots/shot_001.png"
xdotool key Return
options="$(wait_window "^Import image sequence$")"
sleep 0.5
import -window root "$dir/options.png" || true
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
# The import has ended once the options dialog is gone; a save asked for while a progress
# dialog still holds the input back is asked for again.
saved=""
for i in $(seq 0 149); do
    if [ $((i % 30)) -eq 0 ]; then
        xdotool windowfocus --sync "$win" 2>/dev/null || true
        xdotool key --window "$win" ctrl+s
    fi
    sleep 0.1
    if $py "$here/image_sequence.py" check "$dir/film.klv" >/dev/null 2>&1; then
        saved=yes
        break
    fi
done
import -window root "$dir/end.png" || true
[ -n "$saved" ] || $py "$here/image_sequence.py" check "$dir/film.klv"
$py "$here/image_sequence.py" check "$dir/film.klv"
echo "e2e image sequence: passed"
