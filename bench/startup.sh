#!/usr/bin/env bash
# Start-up: the time from starting the app to the first map of its main window, against a bare
# Qt Widgets program that shows a 1400 × 900 main window. Both start alternately under one
# Xvfb, RUNS times each after one start of each that is not counted; prints both medians and
# the ratio app / bare, for the wall time and for the CPU time used by the time of the map
# (the second holds on a busy machine). Target: ratio ≤ 1.2.
# usage: bench/startup.sh BUILD_DIR [RUNS]   (RUNS defaults to 9)
# BUILD_DIR must hold the built targets quillory, quillory-bench-bare-window and
# quillory-bench-startup. The app runs with empty configuration and data folders of its own.
set -euo pipefail

build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
runs=${2:-9}
app="$build/host/quillory"
bare="$build/bench/quillory-bench-bare-window"
bench="$build/bench/quillory-bench-startup"
for tool in "$app" "$bare" "$bench"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (package xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses; Xvfb writes it to the descriptor once it accepts clients.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec {display_fd}<&-

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$bench" "$runs" "$bare" "$app"
