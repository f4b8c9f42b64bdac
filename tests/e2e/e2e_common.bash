# What every end-to-end script starts with; sourced right after `set -euo pipefail` with the
# script's own arguments:  . "$(dirname "$0")/e2e_common.bash" "$@"   (<kalvetto> <scratch-dir>)
bin="$1"
dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
py=/usr/bin/python3
rm -rf "$dir"
mkdir -p "$dir/config"
# Settings (the recent-file list) and the recovery copies go to the scratch folder, not to the
# user's.
mkdir -p "$dir/data"
export XDG_CONFIG_HOME="$dir/config"
export XDG_DATA_HOME="$dir/data"
export QT_QPA_PLATFORM=xcb

# On a loaded machine the X server may still be starting when the script begins.
for _ in $(seq 1 300); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

# The editor's process, and one helper process (an xclip serving the clipboard), are ended on
# any exit of the script.
pid=""
helper_pid=""
cleanup() {
    for p in "$pid" "$helper_pid"; do
        if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill "$p"; fi
    done
}
trap cleanup EXIT

wait_window() {  # title pattern (extended regex) -> id of a visible window with such a title
    local id=""
    # Patient: a loaded machine can take seconds to map the first window.
    for _ in $(seq 1 300); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window titled '$1'" >&2
    return 1
}

wait_exit() {  # waits for the editor's process to end
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=""; return 0; }
        sleep 0.1
    done
    echo "kalvetto did not quit" >&2
    return 1
}

find_picture() {  # width height (on the screen) -> "left top width height" of the white picture
    local found
    # The picture may take a moment to be painted on a busy machine.
    for _ in $(seq 1 20); do
        import -window root "$dir/before-stroke.png"
        if found="$($py "$here/find_canvas.py" "$dir/before-stroke.png" "$1" "$2")"; then
            echo "$found"
            return 0
        fi
        sleep 0.5
    done
    echo "the white $1x$2 picture is not on the screen" >&2
    return 1
}

draw_row_stroke() {  # left top of the picture at zoom 2: a stroke along row 30 from x 20 to 100
    local y=$(($2 + 2 * 30 + 1))
    xdotool mousemove $(($1 + 2 * 20 + 1)) "$y" mousedown 1
    for fx in $(seq 25 5 100); do xdotool mousemove $(($1 + 2 * fx + 1)) "$y"; sleep 0.02; done
    xdotool mouseup 1
}

open_file_menu() {  # window id: opens the File menu and waits until its popup is on the screen
    local shown
    shown="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
    for _ in 1 2 3 4 5; do
        xdotool key --window "$1" alt+f
        for _ in $(seq 1 30); do
            [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$shown" ] &&
                return 0
            sleep 0.1
        done
        xdotool windowfocus --sync "$1" 2>/dev/null || true
    done
    echo "the File menu did not open" >&2
    return 1
}

export_gif() {  # window id, path: File, Export, Animated GIF; the path typed into the save dialog
    # (it replaces the name proposed), the GIF options taken as they come (optimised, looping)
    local dialog options
    xdotool windowfocus --sync "$1" || true
    open_file_menu "$1"
    for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.05; done
    xdotool key Right Return
    sleep 0.5
    dialog="$(wait_window "^(Open|Save|Export)")"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    options="$(wait_window "^Animated GIF options")"
    xdotool windowfocus --sync "$options" 2>/dev/null || true
    xdotool key Return
}

import_file() {  # window id, item (1-based in File > Import), file dialog title, path: opens
    # that import's file dialog from the menu and chooses path
    local dialog
    open_file_menu "$1"
    for _ in 1 2 3 4; do xdotool key Down; sleep 0.05; done
    xdotool key Right
    sleep 0.2
    for _ in $(seq 2 "$2"); do xdotool key Down; done
    xdotool key Return
    dialog="$(wait_window "$3")"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 10 "$4"
    xdotool key Return
}

save_until() {  # window id, check command...: saves with Ctrl+S until the check passes (at most
    # 15 s). The import has ended once its dialogs are gone; a save asked for while a progress
    # dialog still holds the input back is asked for again.
    local win="$1"
    shift
    for i in $(seq 0 149); do
        if [ $((i % 30)) -eq 0 ]; then
            xdotool windowfocus --sync "$win" 2>/dev/null || true
            xdotool key --window "$win" ctrl+s
        fi
        sleep 0.1
        "$@" >/dev/null 2>&1 && return 0
    done
    return 0
}

box_shown() {  # window id: true while that message box is on the screen
    xdotool search --onlyvisible --name "^Kalvetto$" 2>/dev/null | grep -x "$1" >/dev/null
}

close_box() {  # window id, key: presses key in the message box until the box has closed
    # A key pressed before the box has the focus goes elsewhere: the box's state, not a delay,
    # says whether it was answered.
    for _ in 1 2 3; do
        xdotool windowfocus --sync "$1" 2>/dev/null || true
        xdotool key "$2"
        for _ in $(seq 1 100); do
            box_shown "$1" || return 0
            sleep 0.1
        done
    done
    echo "the message box did not close on $2" >&2
    return 1
}

box_says() {  # window id, phrase...: waits until the message box's text, read off the screen
    # by OCR, holds every phrase, and prints the text (on one line)
    local text="" phrase missing
    command -v tesseract >/dev/null ||
        { echo "tesseract is missing: run scripts/setup --test" >&2; return 1; }
    for _ in $(seq 1 20); do
        import -window "$1" "$dir/box.png" 2>/dev/null || true
        convert "$dir/box.png" -colorspace Gray -resize 300% "$dir/box-large.png" 2>/dev/null || true
        text="$(tesseract "$dir/box-large.png" - 2>/dev/null | tr -s ' \n' '  ' || true)"
        missing=""
        for phrase in "${@:2}"; do
            grep -qF "$phrase" <<<"$text" || missing="$phrase"
        done
        [ -z "$missing" ] && { echo "$text"; return 0; }
        sleep 0.3
    done
    echo "the message box does not say \"$missing\": ${text:-no text}" >&2
    return 1
}
