#!/usr/bin/env bash
# The editor at display scales 2 and 1.25: the canvas shows each frame pixel as a block of
# device pixels (exact at 2, 2 or 3 pixels at 1.25) with none lost. Keeps editor-scale-2.png
# (the whole window at scale 2, to look at) in the scratch folder.
#   usage: scaled_display.sh <kalvetto> <scratch-dir>
# e2e-screen: 3200x2000x24
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/scaled_canvas.py" make-klv "$dir/checker.klv"
for scale in 2 1.25; do
    QT_SCALE_FACTOR="$scale" "$bin" "$dir/checker.klv" &
    pid=$!
    win="$(wait_window "^checker\.klv - Kalvetto")"
    # On a loaded machine the first paint may come late: look again until it is there.
    scaled_shown() {
        import -window root "$dir/screen-$scale.png" &&
            $py "$here/scaled_canvas.py" check "$dir/screen-$scale.png" 2 "$scale"
    }
    wait_until "the canvas at scale $scale" scaled_shown || true
    $py "$here/scaled_canvas.py" check "$dir/screen-$scale.png" 2 "$scale"
    if [ "$scale" = 2 ]; then import -window "$win" "$dir/editor-scale-2.png"; fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
done
[ -s "$dir/editor-scale-2.png" ] || { echo "no screenshot" >&2; exit 1; }
echo "e2e scaled display: passed; screenshot $dir/editor-scale-2.png"
