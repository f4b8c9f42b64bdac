#!/usr/bin/env bash
# A pasted picture still floating when the user saves is in the file: paste, Ctrl+S and Quit,
# and the saved frame holds the picture (Quit asks nothing: the save left nothing unsaved).
#   usage: floating_save.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/clipboard_pixels.py" make-klv "$dir/float.klv"
$py "$here/clipboard_pixels.py" make-png "$dir/paste.png"
xclip -quiet -selection clipboard -t image/png -i "$dir/paste.png" &
helper_pid=$!
offered() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -x "$1"; }
wait_until "the clipboard to offer image/png" offered image/png

"$bin" "$dir/float.klv" &
pid=$!
win="$(wait_window "^float\.klv - Kalvetto")"
focus_window "$win"
xdotool key --window "$win" ctrl+v
# Saved with the picture still floating: no placing first.
xdotool key --window "$win" ctrl+s
saved=yes
wait_until "the save of the floating picture" \
    $py "$here/clipboard_pixels.py" check-paste "$dir/float.klv" || saved=""
# Quit from the File menu: nothing is left to save, so the editor ends without a prompt.
open_file_menu "$win"
xdotool key q
wait_until "kalvetto to quit without a prompt" editor_ended || true
if kill -0 "$pid" 2>/dev/null; then
    import -window root "$dir/not-quit.png" || true
    echo "the editor did not quit without a prompt (see not-quit.png)" >&2
    exit 1
fi
pid=""
[ -n "$saved" ] || echo "the saved file lacks the floating picture" >&2
$py "$here/clipboard_pixels.py" check-paste "$dir/float.klv"
echo "e2e floating save: passed"
