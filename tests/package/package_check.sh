#!/usr/bin/env bash
# The Debian package as a user and the archive's checkers see it: built with CPack from this
# build folder, validated, listed, unpacked into a scratch root and run from there.
#   usage: package_check.sh <source-dir> <build-dir> <scratch-dir>
set -euo pipefail
src="$1"
build="$2"
dir="$3"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "package: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli lintian dpkg-deb dpkg-shlibdeps man cpack \
            update-mime-database gio; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup --test"
done

res="$src/src/resources"
desktop-file-validate "$res/org.kalvetto.Kalvetto.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net --explain "$res/org.kalvetto.Kalvetto.metainfo.xml" \
    >"$dir/appstream.txt" 2>&1 || { cat "$dir/appstream.txt"; fail "metainfo invalid"; }
if grep -E '^(E|W): ' "$dir/appstream.txt"; then fail "metainfo has errors or warnings"; fi

# Each manual renders without warnings, and the command line's manual names every command.
for page in kalvetto.1 kalvetto-cli.1; do
    out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$src/docs/man/$page" 2>&1 >/dev/null) ||
        fail "man cannot render $page"
    [ -z "$out" ] || { echo "$out"; fail "$page renders with warnings"; }
done
cli="$build/src/kalvetto-cli"
for command in $("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p'); do
    grep -q "^\.BI\? $command\b" "$src/docs/man/kalvetto-cli.1" ||
        fail "docs/man/kalvetto-cli.1 does not describe the command $command"
done

(cd "$build" && cpack -G DEB -B "$dir/deb" >"$dir/cpack.txt" 2>&1) ||
    { cat "$dir/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$dir"/deb/kalvetto_*_amd64.deb)
[ "$(basename "$deb")" = "kalvetto_1.9.8_amd64.deb" ] || fail "named $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$dir/contents.txt"
expected=(
    /usr/bin/kalvetto /usr/bin/kalvetto-cli
    /usr/share/applications/org.kalvetto.Kalvetto.desktop
    /usr/share/metainfo/org.kalvetto.Kalvetto.metainfo.xml
    /usr/share/mime/packages/kalvetto.xml
    /usr/share/icons/hicolor/scalable/apps/kalvetto.svg
    /usr/share/man/man1/kalvetto.1.gz /usr/share/man/man1/kalvetto-cli.1.gz
    /usr/share/bash-completion/completions/kalvetto-cli
    /usr/share/doc/kalvetto/copyright /usr/share/doc/kalvetto/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/kalvetto.png")
done
for f in "${expected[@]}"; do
    grep -qx "$f" "$dir/contents.txt" || fail "the package lacks $f"
done
if grep -E '/(include|lib)/|\.a$|_tests$|bench' "$dir/contents.txt"; then
    fail "the package holds build or test files"
fi
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libc6* ]] ||
    fail "Depends is not from dpkg-shlibdeps: $depends"

# lintian: no errors; its warnings are printed for the record.
lintian --tag-display-limit 0 "$deb" >"$dir/lintian.txt" 2>&1 || true
cat "$dir/lintian.txt"
if grep -q '^E:' "$dir/lintian.txt"; then fail "lintian reports errors"; fi

# Unpacked into a scratch root, the command line runs and converts from there.
dpkg -x "$deb" "$dir/root"
"$dir/root/usr/bin/kalvetto-cli" --version | grep -qx 'kalvetto-cli 1.9.8' ||
    fail "the unpacked kalvetto-cli does not run"
"$dir/root/usr/bin/kalvetto" --version | grep -qx 'kalvetto 1.9.8' ||
    fail "the unpacked kalvetto does not run"
printf 'GIF89a\002\000\001\000\200\000\000\000\000\000\377\377\377,\000\000\000\000\002\000\001\000\000\002\002\104\012\000;' \
    >"$dir/in.gif"
"$dir/root/usr/bin/kalvetto-cli" convert "$dir/in.gif" "$dir/out.klv" ||
    fail "the unpacked kalvetto-cli cannot convert"
"$dir/root/usr/bin/kalvetto-cli" info "$dir/out.klv" | grep -qx 'size: 2x1' ||
    fail "the converted file is wrong"

# The licence: LICENSE is the GPL version 3 as Debian ships it; the package's copyright file is
# in Debian's machine-readable format and puts every file under the GPL version 3 or later, and
# so does the software-centre entry.
cmp -s "$src/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the text of the GPL version 3"
copyright="$dir/root/usr/share/doc/kalvetto/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
awk -v RS= '/(^|\n)Files:/ && !/\nLicense: GPL-3\+(\n|$)/ { bad = 1 }
            /(^|\n)Files: \*(\n|$)/ { all = 1 }
            /^License: GPL-3\+\n/ && /On Debian systems, the complete text of the GNU General Public License\n version 3/ { text = 1 }
            END { exit !(all && text && !bad) }' "$copyright" ||
    fail "the copyright file does not put every file under the GPL-3+ with its notice"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$dir/root/usr/share/metainfo/org.kalvetto.Kalvetto.metainfo.xml" || fail "the metainfo names no licence"

# The file type recognises a native file by its signature, without its extension, and only it.
mkdir -p "$dir/mimedb/mime/packages"
cp "$dir/root/usr/share/mime/packages/kalvetto.xml" "$dir/mimedb/mime/packages/"
update-mime-database "$dir/mimedb/mime"
content_type() {
    XDG_DATA_DIRS="$dir/mimedb" XDG_DATA_HOME="$dir/mimedb" GIO_USE_VFS=local \
        gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
cp "$dir/out.klv" "$dir/renamed-native"
cp "$dir/in.gif" "$dir/renamed-gif"
[ "$(content_type "$dir/renamed-native")" = application/x-kalvetto ] ||
    fail "a native file without its extension is $(content_type "$dir/renamed-native")"
[ "$(content_type "$dir/renamed-gif")" != application/x-kalvetto ] || fail "a GIF is taken for a native file"

# The completion offers the installed program's commands.
words=$(cd "$dir" && bash -c '. "$1"; COMP_WORDS=("$2" export-); COMP_CWORD=1; _kalvetto_cli;
    printf "%s\n" "${COMPREPLY[@]}"' _ "$dir/root/usr/share/bash-completion/completions/kalvetto-cli" \
    "$dir/root/usr/bin/kalvetto-cli" | sort | tr '\n' ' ')
[[ $words == *"export-bmp "*"export-gif "* ]] || fail "completion of export- gave: $words"
echo "package: passed"
