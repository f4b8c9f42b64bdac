#!/usr/bin/env bash
# scripts/setup run by a user who is not root on a machine without sudo says what to do and
# starts no apt-get: the programs it calls are stand-ins on a PATH that has no sudo.
#   usage: setup_without_sudo.sh <source-dir> <scratch-dir>
set -euo pipefail
src="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir/bin"
ln -s "$(command -v grep)" "$dir/bin/grep"
printf '#!/bin/sh\necho 1000\n' >"$dir/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$dir/bin/dpkg-query"
printf '#!/bin/sh\ntouch "%s/apt-get-ran"\n' "$dir" >"$dir/bin/apt-get"
chmod +x "$dir/bin/"*
status=0
PATH="$dir/bin" "$BASH" "$src/scripts/setup" >"$dir/out.txt" 2>&1 || status=$?
cat "$dir/out.txt"
[ "$status" -eq 1 ] || { echo "setup exited $status"; exit 1; }
grep -q ': run scripts/setup as root, or install sudo$' "$dir/out.txt" ||
    { echo "setup did not say what to do"; exit 1; }
[ ! -e "$dir/apt-get-ran" ] || { echo "setup ran apt-get"; exit 1; }
echo "setup without sudo: passed"
