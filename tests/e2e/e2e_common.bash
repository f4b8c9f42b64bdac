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

# Every wait is for a state (of the screen, a file, the process), never for a time: on a loaded
# machine anything may take seconds. One deadline for each wait, generous for that.
wait_seconds="${KALVETTO_E2E_WAIT:-60}"

wait_output() {  # what, command...: runs the command until it succeeds and prints that run's
    # output; after the deadline fails, naming what was awaited
    local what="$1" out end=$((SECONDS + wait_seconds))
    shift
    until out="$("$@" 2>/dev/null)"; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "waited ${wait_seconds} s in vain for $what" >&2
            show_screen >&2
            return 1
        fi
        sleep 0.1
    done
    printf '%s\n' "$out"
}

show_screen() {  # what is on the screen, for a failure's message: the windows, and a screenshot
    local shot="$dir/screen-at-timeout-$SECONDS.png"
    echo "visible windows:"
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  /' || true
    import -window root "$shot" 2>/dev/null && echo "screenshot: $shot"
}

wait_until() {  # what, command...: waits until the command succeeds (see wait_output)
    wait_output "$@" >/dev/null
}

visible_window() {  # title pattern (extended regex) -> id of a visible window with such a title
    xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p | grep .
}

no_visible_window() {  # title pattern: true while no window with such a title is visible
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

wait_gone() {  # title pattern: waits until no window with such a title is visible
    wait_until "no window titled '$1'" no_visible_window "$1"
}

nonempty_file() { [ -s "$1" ]; }

same_pictures() {  # png png: true if not one pixel differs
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]
}

# Screenshots of a change: "import ARGS... FILE" taken until the screen shows what is awaited.
# A picture counts once it has held still for half a second (strokes and repaints come in parts).
shot_holds() {  # file, import arguments...
    local file="$1"
    shift
    import "$@" "$file.before.png" && sleep 0.5 && import "$@" "$file" &&
        same_pictures "$file.before.png" "$file"
}
shot_changed() { local new="$1" old="$2"; shift 2; shot_holds "$new" "$@" && ! same_pictures "$old" "$new"; }
shot_matches() { local new="$1" ref="$2"; shift 2; import "$@" "$new" && same_pictures "$ref" "$new"; }

wait_steady_shot() {  # file, import arguments...: a screenshot once the screen holds still
    wait_until "the screen to hold still ($(basename "$1"))" shot_holds "$@"
}

wait_changed_shot() {  # new, old, import arguments...: a steady screenshot other than old
    wait_until "the screen to change from $(basename "$2")" shot_changed "$@"
}

wait_matching_shot() {  # new, reference, import arguments...: a screenshot equal to the reference
    wait_until "the screen to show $(basename "$2")" shot_matches "$@"
}

wait_file() {  # path: waits until the file is there and not empty
    wait_until "$1 to be written" nonempty_file "$1"
}

has_focus() {  # window id: true while it holds the keyboard focus
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

take_focus() {
    has_focus "$1" || { xdotool windowfocus "$1" 2>/dev/null; has_focus "$1"; }
}

focus_window() {  # window id: gives it the keyboard focus (there is no window manager) and waits
    # until it has it: a key sent before goes elsewhere
    wait_until "the keyboard focus on window $1" take_focus "$1"
}

wait_window() {  # title pattern (extended regex) -> id of a visible window with such a title
    wait_output "a window titled '$1'" visible_window "$1"
}

editor_ended() { ! kill -0 "$pid" 2>/dev/null; }

wait_exit() {  # waits for the editor's process to end
    wait_until "kalvetto to quit" editor_ended
    wait "$pid" || true
    pid=""
}

picture_on_screen() {  # width height -> its place, if the screen shows it now
    import -window root "$dir/before-stroke.png" && $py "$here/find_canvas.py" "$dir/before-stroke.png" "$1" "$2"
}

find_picture() {  # width height (on the screen) -> "left top width height" of the white picture
    wait_output "the white $1x$2 picture on the screen" picture_on_screen "$1" "$2"
}

draw_row_stroke() {  # left top of the picture at zoom 2: a stroke along row 30 from x 20 to 100
    local y=$(($2 + 2 * 30 + 1))
    xdotool mousemove $(($1 + 2 * 20 + 1)) "$y" mousedown 1
    for fx in $(seq 25 5 100); do xdotool mousemove $(($1 + 2 * fx + 1)) "$y"; sleep 0.02; done
    xdotool mouseup 1
}

pid_windows() {  # -> how many visible windows the editor has
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

more_windows_than() { [ "$(pid_windows)" -gt "$1" ]; }

open_file_menu() {  # window id: opens the File menu and waits until its popup is on the screen
    local shown attempt
    shown="$(pid_windows)"
    # Alt+F again only when the popup has not come within a while: a second one would close it.
    for attempt in 1 2 3; do
        focus_window "$1"
        xdotool key --window "$1" alt+f
        wait_seconds=$((wait_seconds / 3)) wait_until "the File menu's popup" \
            more_windows_than "$shown" 2>/dev/null && return 0
    done
    echo "the File menu did not open (waited ${wait_seconds} s)" >&2
    return 1
}

export_gif() {  # window id, path: File, Export, Animated GIF; the path typed into the save dialog
    # (it replaces the name proposed), the GIF options taken as they come (optimised, looping)
    local dialog options
    open_file_menu "$1"
    for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.05; done
    xdotool key Right Return
    dialog="$(wait_window "^(Open|Save|Export)")"
    enter_path "$dialog" "$2"
    options="$(wait_window "^Animated GIF options")"
    focus_window "$options"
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
    enter_path "$dialog" "$4"
}

save_until() {  # window id, check command...: saves with Ctrl+S until the check passes (at most
    # the deadline; the caller checks again). The import has ended once its dialogs are gone; a
    # save asked for while a progress dialog still holds the input back is asked for again.
    local win="$1" i=0 end=$((SECONDS + wait_seconds))
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        if [ $((i % 30)) -eq 0 ]; then
            take_focus "$win" || true
            xdotool key --window "$win" ctrl+s
        fi
        i=$((i + 1))
        sleep 0.1
        "$@" >/dev/null 2>&1 && return 0
    done
    return 0
}

window_shown() { xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }

window_closed() { ! window_shown "$1"; }

close_window() {  # window id, key...: presses the keys in that window until it has closed
    # A key pressed before the window has the focus goes elsewhere: the window's state, not a
    # delay, says whether it was answered.
    local win="$1"
    shift
    for _ in 1 2 3; do
        focus_window "$win"
        xdotool key "$@"
        wait_seconds=$((wait_seconds / 3)) wait_until "the window to close" window_closed "$win" \
            2>/dev/null && return 0
    done
    echo "window $win did not close on $* (waited ${wait_seconds} s)" >&2
    return 1
}

enter_path() {  # file dialog's window id, path: types the path as the file name and accepts it
    # The name's completion list may still be open, late on a loaded machine, and take the
    # Return for itself: the whole name is typed again then.
    local attempt
    for attempt in 1 2 3; do
        focus_window "$1"
        xdotool key ctrl+a
        xdotool type --delay 10 "$2"
        xdotool key Return
        wait_seconds=$((wait_seconds / 3)) wait_until "the file dialog to close" window_closed "$1" \
            2>/dev/null && return 0
    done
    echo "the file dialog did not take $2 (waited ${wait_seconds} s)" >&2
    show_screen >&2
    return 1
}

box_text() {  # window id: the message box's text, read off the screen by OCR (on one line)
    import -window "$1" "$dir/box.png" 2>/dev/null || true
    convert "$dir/box.png" -colorspace Gray -resize 300% "$dir/box-large.png" 2>/dev/null || true
    tesseract "$dir/box-large.png" - 2>/dev/null | tr -s ' \n' '  ' || true
}

box_says() {  # window id, phrase...: waits until the message box's text holds every phrase,
    # and prints the text
    local text="" phrase missing end=$((SECONDS + wait_seconds))
    command -v tesseract >/dev/null ||
        { echo "tesseract is missing: run scripts/setup --test" >&2; return 1; }
    while :; do
        text="$(box_text "$1")"
        missing=""
        for phrase in "${@:2}"; do
            grep -qF "$phrase" <<<"$text" || missing="$phrase"
        done
        [ -z "$missing" ] && { echo "$text"; return 0; }
        [ "$SECONDS" -lt "$end" ] || break
        sleep 0.3
    done
    echo "the message box does not say \"$missing\" (waited ${wait_seconds} s): ${text:-no text}" >&2
    return 1
}
