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
sleep 1
xdotool windowfocus --sync "$win" || true
# Zoom 2 to 25: one wheel notch each, over the canvas.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
for _ in $(seq 1 23); do xdotool click 4; sleep 0.05; done
# Zoom 25 reached: each frame column shows 25 screen pixels wide.
width=""
for _ in $(seq 1 30); do
    import -window "$win" "$dir/zoomed.png"
    width="$($py "$here/column_width.py" "$dir/zoomed.png")"
    [ "$width" = 25 ] && break
    sleep 0.5
done
[ "$width" = 25 ] || { echo "a frame column is ${width:-not evenly} pixels wide, not 25" >&2; exit 1; }

player_geometry() {  # -> "x y w h" of the visible player, or nothing
    local id
    id="$(xdotool search --onlyvisible --name "^Preview$" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
wait_player() {  # shown|gone
    for _ in $(seq 1 100); do
        local g
        g="$(player_geometry)"
        if [ "$1" = shown ] && [ -n "$g" ]; then echo "$g"; return 0; fi
        if [ "$1" = gone ] && [ -z "$g" ]; then return 0; fi
        sleep 0.1
    done
    echo "the player is not $1" >&2
    return 1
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
read -r px py pw ph < <(wait_player shown)
check_fits "$px" "$py" "$pw" "$ph"
import -window root "$dir/player.png" || true
xdotool key Escape
wait_player gone

# Again, and its Close button: centred, 8 to 32 pixels above the bottom of the window.
xdotool windowfocus --sync "$win" || true
xdotool key --window "$win" space
read -r px py pw ph < <(wait_player shown)
check_fits "$px" "$py" "$pw" "$ph"
xdotool mousemove $((px + pw / 2)) $((py + ph - 20)) click 1
wait_player gone
echo "e2e player fit: the ${pw} x ${ph} player fits the screen; Escape and Close end it"
