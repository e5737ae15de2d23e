#!/usr/bin/env bash
# Runs a command in a virtual X server of its own and ends the server after it. Xvfb picks a
# free display itself (-displayfd), so two runs at once never share one display, as two
# `xvfb-run -a` started together can.
# usage: with_x_server.sh WIDTHxHEIGHTxDEPTH COMMAND...
set -euo pipefail
screen=$1
shift
command -v Xvfb >/dev/null || { echo "with_x_server.sh: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 1; }
channel=$(mktemp -d)
mkfifo "$channel/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$channel/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$channel"' EXIT
display=
read -r -t 20 display <"$channel/display" || true
[ -n "$display" ] || { echo "with_x_server.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$display "$@"
