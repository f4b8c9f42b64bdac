#!/usr/bin/env bash
# Runs a command under its own Xvfb:  with_xvfb.bash WIDTHxHEIGHTxDEPTH COMMAND...
# The server picks a free display itself (-displayfd) and says which, so that several suites on
# one machine never race for a display number as `xvfb-run -a` does.
set -euo pipefail
screen="$1"; shift
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
display=""
if ! read -r -t 60 display <"$fifo_dir/display" || [ -z "$display" ]; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$fifo_dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
