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
focus_window "$win"

import_file "$win" 3 "^Choose pictures to import" "$dir/shots/shot_001.png"
options="$(wait_window "^Import image sequence$")"
import -window root "$dir/options.png" || true
focus_window "$options"
xdotool key Return
save_until "$win" $py "$here/image_sequence.py" check "$dir/film.klv"
import -window root "$dir/end.png" || true
$py "$here/image_sequence.py" check "$dir/film.klv"
echo "e2e image sequence: passed"
