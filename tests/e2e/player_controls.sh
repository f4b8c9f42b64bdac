#!/usr/bin/env bash
# The player of a 1024 x 1024 animation on a 1280 x 1024 screen fits, shown at 1:2, and its
# step button pauses and steps: the picture then stays, and the next step changes it.
#   usage: player_controls.sh <kalvetto> <scratch-dir>
# e2e-screen: 1280x1024x24
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
$py "$here/klv_tool.py" marked "$dir/big.klv" 1024 1024 4
"$bin" "$dir/big.klv" &
pid=$!
win="$(wait_window "^big\.klv - Kalvetto")"
focus_window "$win"
xdotool key --window "$win" space
player="$(wait_window "^Preview$")"
player_width() { eval "$(xdotool getwindowgeometry --shell "$player")"; [ "$WIDTH" -eq 514 ]; }
wait_until "the player to take its size" player_width || true
eval "$(xdotool getwindowgeometry --shell "$player")"
if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt "$screen_w" ] ||
   [ $((Y + HEIGHT)) -gt "$screen_h" ]; then
    echo "the ${WIDTH} x ${HEIGHT} player at $X, $Y is not inside the screen" >&2
    exit 1
fi
# At 1:2 the picture is 512 + 2 wide and high; the controls' row of five 30-pixel buttons is
# centred 46 pixels under it, step forward the fourth.
[ "$WIDTH" -eq 514 ] || { echo "the player is $WIDTH wide, not 514 (1:2)" >&2; exit 1; }
step_x=$((X + (514 - 150) / 2 + 3 * 30 + 15))
step_y=$((Y + 514 + 46 + 12))
crop="512x512+$((X + 1))+$((Y + 1))"
shot() { import -window root -crop "$crop" +repage "$dir/$1.png"; }
same() { same_pictures "$dir/$1.png" "$dir/$2.png"; }
# Paused, the picture holds still: first until the step has been painted, then over a second.
held() { shot a1; sleep 0.4; shot a2; same a1 a2; }
xdotool mousemove "$step_x" "$step_y" click 1
wait_until "the picture to hold still after the step" held ||
    { echo "after the step the picture still moves: not paused" >&2; exit 1; }
sleep 1
shot a3
same a1 a3 || { echo "after the step the picture still moves: not paused" >&2; exit 1; }
stepped() { shot b; ! same a1 b; }
xdotool mousemove "$step_x" "$step_y" click 1
wait_until "the second step to change the picture" stepped ||
    { echo "the step button did not change the picture" >&2; exit 1; }
xdotool key Escape
echo "e2e player controls: the ${WIDTH} x ${HEIGHT} player fits at 1:2 and its step button steps"
