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
focus_window "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"  # X Y WIDTH HEIGHT
bar=(-window root -crop "${WIDTH}x22+${X}+$((Y + HEIGHT - 22))")  # the bottom row of panes
wait_steady_shot "$dir/status-before.png" "${bar[@]}"

import_and_cancel() {  # how: "click" or "Escape"
    # File, Import, the third item.
    open_file_menu "$win"
    for _ in 1 2 3 4; do xdotool key Down; sleep 0.05; done
    xdotool key Right
    sleep 0.2
    xdotool key Down Down Return
    local dialog options progress="" cancelled opened=""
    dialog="$(wait_window "^Choose pictures to import")"
    enter_path "$dialog" "$dir/many.gif"
    options="$(wait_window "^Import image sequence$")"
    focus_window "$options"
    xdotool key Return

    # The progress dialog has the options' title: it is the other window of that name.
    progress_dialog() {
        xdotool search --onlyvisible --name "^Import image sequence$" 2>/dev/null |
            grep -vx "$options" | sed -n 1p | grep .
    }
    progress="$(wait_output "the progress dialog" progress_dialog)"
    sleep 1
    import -window root "$dir/progress-$1.png"
    if [ "$1" = click ]; then
        eval "$(xdotool getwindowgeometry --shell "$progress" | sed 's/^/P/')"  # PX PY PWIDTH ...
        # Cancel sits in the dialog's bottom right corner, inside its margins.
        xdotool mousemove $((PX + PWIDTH - 32)) $((PY + PHEIGHT - 22)) click 1
    else
        focus_window "$progress"
        xdotool key Escape
    fi
    cancelled=$(date +%s%N)

    # The import has ended when the window takes input again: the File menu opens. Reading the
    # whole GIF takes minutes; this waits a minute at most, asking again every two seconds.
    # A menu is a window of the editor's beside the main window and the progress dialog (which a
    # Cancel that missed would leave, or bring back).
    menu_open() {
        xdotool search --onlyvisible --pid "$pid" 2>/dev/null |
            grep -vx -e "$win" -e "$progress" | grep -q .
    }
    local end=$((SECONDS + wait_seconds))
    while [ "$SECONDS" -lt "$end" ]; do
        xdotool windowfocus "$win" 2>/dev/null || true
        xdotool key alt+f
        if wait_seconds=2 wait_until "the File menu" menu_open 2>/dev/null; then
            opened=$(date +%s%N)
            break
        fi
    done
    [ -n "$opened" ] || { echo "$1: the window takes no input after Cancel" >&2; exit 1; }
    echo "$1: the window took input again $(( (opened - cancelled) / 1000000 )) ms after Cancel"
    xdotool key Escape
    wait_matching_shot "$dir/status-$1.png" "$dir/status-before.png" "${bar[@]}" ||
        { echo "$1: the status bar changed: frames were inserted" >&2; exit 1; }
}

import_and_cancel click
import_and_cancel Escape

# Nothing changed: the quit asks nothing.
open_file_menu "$win"
xdotool key q
asked() { visible_window "^Kalvetto$"; }
ended_or_asked() { editor_ended || asked; }
wait_until "kalvetto to quit" ended_or_asked
if asked >/dev/null; then
    import -window root "$dir/asked.png"
    echo "the quit asks to save: the animation was changed" >&2
    exit 1
fi
wait_exit
echo "e2e import cancel: passed"
