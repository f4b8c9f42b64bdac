#!/usr/bin/env bash
# Cancel ends a long import at once and leaves the animation as it was: a colour GIF of 3,000
# 1 x 1 pictures on a 4096 x 4096 screen (about 100 KB, minutes of reading) is imported from
# File, Import, "Import image sequence..." and cancelled in the progress dialog, once with a
# click on Cancel and once with Escape. Each time the window soon takes input again, with the
# same frames (the status bar as before), and at the end nothing has changed (a quit asks
# nothing). Prints how long after the Cancel the window took input again.
#   usage: import_cancel.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" marked "$dir/film.klv" 160 120 3
$py "$here/image_sequence.py" make-many-gif "$dir/many.gif" 3000 4096

"$bin" "$dir/film.klv" &
pid=$!
win="$(wait_window "^film\.klv - Kalvetto")"
sleep 1
xdotool windowfocus --sync "$win" || true
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT
status_bar() {  # file: the window's bottom row of panes
    import -window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))" "$1"
}
status_bar "$dir/status-before.png"

import_and_cancel() {  # how: "click" or "Escape"
    # File, Import, the third item.
    open_file_menu "$win"
    for _ in 1 2 3 4; do xdotool key Down; sleep 0.05; done
    xdotool key Right
    sleep 0.2
    xdotool key Down Down Return
    local dialog options progress="" cancelled opened=""
    dialog="$(wait_window "^Choose pictures to import")"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 10 "$dir/many.gif"
    xdotool key Return
    options="$(wait_window "^Import image sequence$")"
    sleep 0.5
    xdotool windowfocus --sync "$options" 2>/dev/null || true
    xdotool key Return

    # The progress dialog has the options' title: it is the other window of that name.
    for _ in $(seq 1 300); do
        progress="$(xdotool search --onlyvisible --name "^Import image sequence$" 2>/dev/null |
                    grep -vx "$options" | head -1 || true)"
        [ -n "$progress" ] && break
        sleep 0.1
    done
    [ -n "$progress" ] || { echo "no progress dialog" >&2; exit 1; }
    sleep 1
    import -window root "$dir/progress-$1.png"
    if [ "$1" = click ]; then
        eval "$(xdotool getwindowgeometry --shell "$progress" | sed 's/^/P/')"  # PX PY PWIDTH ...
        # Cancel sits in the dialog's bottom right corner, inside its margins.
        xdotool mousemove $((PX + PWIDTH - 32)) $((PY + PHEIGHT - 22)) click 1
    else
        xdotool windowfocus --sync "$progress" 2>/dev/null || true
        xdotool key Escape
    fi
    cancelled=$(date +%s%N)

    # The import has ended when the window takes input again: the File menu opens. Reading the
    # whole GIF takes minutes; this waits some seconds at most.
    for _ in $(seq 1 100); do
        xdotool windowfocus "$win" 2>/dev/null || true
        xdotool key alt+f
        sleep 0.05
        # A menu is a window of the editor's beside the main window and the progress dialog
        # (which a Cancel that missed would leave, or bring back).
        if xdotool search --onlyvisible --pid "$pid" 2>/dev/null |
           grep -vx -e "$win" -e "$progress" | grep -q .; then
            opened=$(date +%s%N)
            break
        fi
    done
    [ -n "$opened" ] || { echo "$1: the window takes no input after Cancel" >&2; exit 1; }
    echo "$1: the window took input again $(( (opened - cancelled) / 1000000 )) ms after Cancel"
    xdotool key Escape
    sleep 0.5
    status_bar "$dir/status-$1.png"
    cmp -s <(convert "$dir/status-before.png" rgb:-) <(convert "$dir/status-$1.png" rgb:-) ||
        { echo "$1: the status bar changed: frames were inserted" >&2; exit 1; }
}

import_and_cancel click
import_and_cancel Escape

# Nothing changed: the quit asks nothing.
open_file_menu "$win"
xdotool key q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    if [ -n "$(xdotool search --onlyvisible --name "^Kalvetto$" 2>/dev/null | head -1)" ]; then
        import -window root "$dir/asked.png"
        echo "the quit asks to save: the animation was changed" >&2
        exit 1
    fi
    sleep 0.1
done
wait_exit
echo "e2e import cancel: passed"
