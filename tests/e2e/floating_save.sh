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
for _ in $(seq 1 50); do
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png && break
    sleep 0.1
done

"$bin" "$dir/float.klv" &
pid=$!
win="$(wait_window "^float\.klv - Kalvetto")"
sleep 1
xdotool windowfocus --sync "$win" || true
xdotool key --window "$win" ctrl+v
sleep 0.5
# Saved with the picture still floating: no placing first.
xdotool key --window "$win" ctrl+s
saved=""
for _ in $(seq 1 50); do
    if $py "$here/clipboard_pixels.py" check-paste "$dir/float.klv" >/dev/null 2>&1; then
        saved=yes
        break
    fi
    sleep 0.1
done
# Quit from the File menu: nothing is left to save, so the editor ends without a prompt.
open_file_menu "$win"
xdotool key q
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    import -window root "$dir/not-quit.png" || true
    echo "the editor did not quit without a prompt (see not-quit.png)" >&2
    exit 1
fi
pid=""
[ -n "$saved" ] || echo "the saved file lacks the floating picture" >&2
$py "$here/clipboard_pixels.py" check-paste "$dir/float.klv"
echo "e2e floating save: passed"
