#!/usr/bin/env bash
# The first start of the real quillory can be left without choosing a save folder, in a real X
# server with a window manager: Escape closes the prompt and the app goes on without a folder
# (Ctrl+Q then quits); the main window's close button ends the app while the prompt or the
# folder chooser is open over it.
# usage: first_start_leave.sh QUILLORY
set -euo pipefail
quillory=$1

for tool in Xvfb xdotool openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "first_start_leave.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config"

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
work=$1
quillory=$2
log=$work/quillory.log
source "$3"

running() { kill -0 "$app" 2>/dev/null; }
ended() { ! running; }
stored_folder() { grep -q "^save_directory=" "$work/config/quillory/quillory.conf" 2>/dev/null; }
# Clicks the close button the window manager draws at the right end of the main window's title
# bar: the window manager then asks the program to close the window.
click_close_button() {
  local x y top
  x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')
  # The window manager sets the frame's extents a moment after it maps the window.
  frame_known() { xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
  wait_for 5 "the window frame" frame_known
  top=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= *//' | cut -d, -f3 | tr -d ' ')
  local width
  width=$(xwininfo -id "$main" | awk '/Width:/ {print $2}')
  xdotool mousemove $((x + width - 9)) $((y - top / 2)) click 1
}
start() {
  HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb \
    LANG=C.UTF-8 "$quillory" >"$log" 2>&1 &
  app=$!
  wait_for 20 "the main window" has_window Quillory
  main=$(visible_window Quillory)
  wait_for 10 "the first-run prompt" has_window 保存先フォルダの設定
}

start_window_manager
trap 'kill "$wm" 2>/dev/null || true; [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true' EXIT

# 1. Escape closes the prompt; the app goes on without a folder and the prompt stays away.
start
focus "$(visible_window 保存先フォルダの設定)"
xdotool key Escape
wait_for 5 "the prompt to close" no_window 保存先フォルダの設定
# Nothing more comes: a second later there is still no prompt and the app runs on.
sleep 1
has_window 保存先フォルダの設定 && fail "the prompt came back"
running || fail "quillory ended after the prompt was closed"
stored_folder && fail "a save folder was stored"
# Ctrl+Q quits.
focus "$main"
xdotool key ctrl+q
wait_for 5 "quillory to end after Ctrl+Q" ended

# 2. The close button of the main window ends the app while the prompt is open.
start
click_close_button
wait_for 5 "quillory to end while the prompt is open" ended

# 3. ... and while the folder chooser is open over it.
start
focus "$(visible_window 保存先フォルダの設定)"
xdotool key Return
wait_for 10 "the folder chooser" has_other_window
click_close_button
wait_for 5 "quillory to end while the folder chooser is open" ended
stored_folder && fail "a save folder was stored"
echo "left the first start three ways"
DRIVE

QUILLORY_E2E_SHOT=${QUILLORY_E2E_SHOT:-} bash "$(dirname "$0")/with_x_server.sh" 1400x1000x24 bash "$work/drive.sh" "$work" "$quillory" "$(dirname "$0")/session.sh"
