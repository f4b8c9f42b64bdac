#!/usr/bin/env bash
# A clip made by the ffmpeg program (a black square moving over white, 2 s at 10 pictures a
# second) imported into the real editor from File, Import, "Video...", then saved and read back:
# its 20 pictures are the first frames, a tenth of a second each, the square moving right.
#   usage: video_import.sh <kalvetto> <scratch-dir>
set -euo pipefail
. "$(dirname "$0")/e2e_common.bash" "$@"

$py "$here/klv_tool.py" blank "$dir/film.klv" 160 120
ffmpeg -v error -y -f lavfi \
    -i "color=c=white:s=160x120:r=10:d=2[bg];color=c=black:s=32x32:r=10:d=2[sq];[bg][sq]overlay=x='4*n':y=40" \
    -pix_fmt yuv420p -c:v ffv1 "$dir/square.mkv"

"$bin" "$dir/film.klv" &
pid=$!
win="$(wait_window "^film\.klv - Kalvetto")"
focus_window "$win"

import_file "$win" 4 "^Choose a video to import" "$dir/square.mkv"
options="$(wait_window "^Import video$")"
import -window root "$dir/options.png" || true
focus_window "$options"
xdotool key Return
check() {
    $py - "$dir/film.klv" "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import klv_tool
width, height, _, frames = klv_tool.read(sys.argv[1])
times = [t for t, _ in frames]
lefts = [next((x for x in range(width) if klv_tool.black(bits, width, x, 50)), -1)
         for _, bits in frames]
print(len(frames), "frames; times", times, "; square from", lefts)
ok = times == [10] * 20 + [0] and lefts[20] == -1 and all(
    lefts[i + 1] - lefts[i] == 4 for i in range(19))
sys.exit(0 if ok else 1)
PY
}
save_until "$win" check
import -window root "$dir/end.png" || true
check
echo "e2e video import: passed"
