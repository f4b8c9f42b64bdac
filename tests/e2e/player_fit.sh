#!/usr/bin/env bash
# The player of a 1024 x 1024 animation at zoom 25 (confirmed on the canvas) fits the screen,
# and Escape or its Close button ends it.
#   usage: player_fit.sh <kalvetto> <scratch-dir>
# e2e-screen: 1920x1200x24
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
$py "$here/klv_tool.py" stripes "$dir/big.klv" 1024 1024
"$bin" "$dir/big.klv" &
pid=$!
win="$(wait_window "^big\.klv - Kalvetto")"
focus_window "$win"
# Zoom 2 to 25: one wheel notch each, over the canvas.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
for _ in $(seq 1 23); do xdotool click 4; sleep 0.05; done
# Zoom 25 reached: each frame column shows 25 screen pixels wide.
column_width() { import -window "$win" "$dir/zoomed.png" && $py "$here/column_width.py" "$dir/zoomed.png"; }
at_zoom_25() { [ "$(column_width)" = 25 ]; }
wait_until "zoom 25 on the canvas" at_zoom_25 || true
width="$(column_width || true)"
[ "$width" = 25 ] || { echo "a frame column is ${width:-not evenly} pixels wide, not 25" >&2; exit 1; }

player_geometry() {  # -> "x y w h" of the visible player, or nothing
    local id
    id="$(xdotool search --onlyvisible --name "^Preview$" 2>/dev/null | sed -n 1p || true)"
    [ -n "$id" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
player_shown() { player_geometry | grep .; }
player_gone() { [ -z "$(player_geometry)" ]; }
wait_player() {  # shown|gone
    if [ "$1" = shown ]; then wait_output "the player to be shown" player_shown
    else wait_until "the player to be gone" player_gone; fi
}
check_fits() {
    local x="$1" y="$2" w="$3" h="$4"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] ||
       [ $((y + h)) -gt "$screen_h" ]; then
        echo "the player ($w x $h at $x, $y) is not inside the $screen_w x $screen_h screen" >&2
        exit 1
    fi
}

# Space opens the preview; Escape closes it.
xdotool key --window "$win" space
geometry="$(wait_player shown)"
read -r px py pw ph <<<"$geometry"
check_fits "$px" "$py" "$pw" "$ph"
import -window root "$dir/player.png" || true
xdotool key Escape
wait_player gone

# Again, and its Close button: centred, 8 to 32 pixels above the bottom of the window.
focus_window "$win"
xdotool key --window "$win" space
geometry="$(wait_player shown)"
read -r px py pw ph <<<"$geometry"
check_fits "$px" "$py" "$pw" "$ph"
xdotool mousemove $((px + pw / 2)) $((py + ph - 20)) click 1
wait_player gone
echo "e2e player fit: the ${pw} x ${ph} player fits the screen; Escape and Close end it"
