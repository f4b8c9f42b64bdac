#!/usr/bin/env bash
# Runs a command under its own Xvfb:  with_xvfb.bash WIDTHxHEIGHTxDEPTH COMMAND...
# The server picks a free display itself (-displayfd) and says which, so that several suites on
# one machine never race for a display number as `xvfb-run -a` does. -noreset: by default the
# server resets whenever its last client leaves, and drops any client that connects during the
# reset ("could not connect to display"); the scripts' short-lived xdotool and import clients,
# and the editor's restarts, make that moment frequent.
set -euo pipefail
screen="$1"; shift
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo_dir/display" \
    2>"$fifo_dir/xvfb.log" &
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
# The number is written once the server listens; one answered request proves it serves.
for _ in $(seq 1 600); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "with_xvfb: Xvfb on $DISPLAY does not answer:" >&2
    cat "$fifo_dir/xvfb.log" >&2
    exit 1
fi
status=0
"$@" || status=$?
# A server that went away under the test explains its failure.
if [ "$status" -ne 0 ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with_xvfb: Xvfb on $DISPLAY ended during the test:" >&2
    cat "$fifo_dir/xvfb.log" >&2
fi
exit "$status"
