#!/usr/bin/env bash
# The real editor and the X clipboard: Copy from Kalvetto is read back with xclip as image/png
# and image/bmp; a PNG put on the clipboard with xclip is pasted into Kalvetto, placed, saved,
# and read back from the file.
#   usage: clipboard.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

offered() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -x "$1"; }
not_offered() { ! offered "$1"; }
wait_target() {  # mime type: waits until the clipboard offers it
    wait_until "the clipboard to offer $1" offered "$1"
}

$py "$here/clipboard_pixels.py" make-klv "$dir/clip.klv"
"$bin" "$dir/clip.klv" &
pid=$!
win="$(wait_window "^clip\.klv - Kalvetto")"
focus_window "$win"

# 1. Copy without a selection: the whole frame.
xdotool key --window "$win" ctrl+c
wait_target image/png
wait_target image/bmp
xclip -selection clipboard -t image/png -o > "$dir/copied.png"
xclip -selection clipboard -t image/bmp -o > "$dir/copied.bmp"
$py "$here/clipboard_pixels.py" check-copy "$dir/copied.png" "$dir/copied.bmp"

# 2. Another program's PNG pasted: it floats at the top-left corner; F2 places it.
$py "$here/clipboard_pixels.py" make-png "$dir/paste.png"
xclip -quiet -selection clipboard -t image/png -i "$dir/paste.png" &
helper_pid=$!
# xclip owns the clipboard once the editor's image/bmp is no longer offered.
wait_until "xclip to own the clipboard" not_offered image/bmp
wait_target image/png
focus_window "$win"
xdotool key --window "$win" ctrl+v
import -window root "$dir/pasted.png" || true
xdotool key --window "$win" F2
xdotool key --window "$win" ctrl+s
# The save has landed once the file holds the pasted picture.
wait_until "the save of the pasted picture" \
    $py "$here/clipboard_pixels.py" check-paste "$dir/clip.klv" || true
kill "$pid"
wait "$pid" || true
pid=""
$py "$here/clipboard_pixels.py" check-paste "$dir/clip.klv"
echo "e2e clipboard: passed"
