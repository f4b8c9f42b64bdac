#!/usr/bin/env bash
# Installing puts the editor, its menu entry, the ".klv" file type and the icons in place.
#   usage: desktop_install.sh <kalvetto> <scratch-dir>
set -euo pipefail
bin="$1"
dir="$2"
build="$(cd "$(dirname "$bin")" && pwd)"
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != "/" ]; do build="$(dirname "$build")"; done
[ -f "$build/CMakeCache.txt" ] || { echo "no build folder above $bin" >&2; exit 1; }
rm -rf "$dir"
prefix="$dir/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "desktop install: $*" >&2; exit 1; }
[ -x "$prefix/bin/kalvetto" ] || fail "no binary"
desktop="$prefix/share/applications/org.kalvetto.Kalvetto.desktop"
grep -qx 'Exec=kalvetto %f' "$desktop" || fail "desktop entry does not open a file"
grep -qx 'MimeType=application/x-kalvetto;' "$desktop" || fail "desktop entry without the type"
grep -qx 'Icon=kalvetto' "$desktop" || fail "desktop entry without the icon"
for size in 16 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/kalvetto.png" ] || fail "no ${size}px icon"
done
mime="$prefix/share/mime/packages/kalvetto.xml"
grep -q '<glob pattern="\*.klv"/>' "$mime" || fail "no *.klv glob"
grep -q '<comment>Kalvo Document</comment>' "$mime" || fail "type not named Kalvo Document"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1
    grep -qx 'application/x-kalvetto:\*.klv' <(cut -d: -f2- "$prefix/share/mime/globs2") ||
        fail "the mime database does not know *.klv"
fi
echo "desktop install: passed"
