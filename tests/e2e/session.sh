# What the real-window tests share, sourced by their driving scripts inside the X server: the
# window manager, waiting on a condition, finding and focusing windows, and a report of the
# screen, the program's log and its threads when a step fails.
# The script sets `log` (the program's log file) and, once started, `app` (its pid) and `main`
# (its main window). With `watch_app=yes`, a wait also fails as soon as the program has ended.

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "$id $(xdotool getwindowname "$id")" >&2
  done
  # A picture of the screen for whoever reads the failure, when ImageMagick is there.
  if [ -n "${QUILLORY_E2E_SHOT:-}" ] && command -v import >/dev/null; then
    import -window root "$QUILLORY_E2E_SHOT" || true
  fi
  echo "--- program log:" >&2
  cat "$log" >&2 || true
  # Where the program stands, for a failure that only shows on a busy machine.
  if [ -n "${app:-}" ] && kill -0 "$app" 2>/dev/null && command -v gdb >/dev/null; then
    echo "--- program threads:" >&2
    gdb -p "$app" -batch -ex "thread apply all bt 12" 2>/dev/null | grep -E '^(Thread|#)' >&2 || true
  fi
  exit 1
}

# Waits until a command succeeds, polling; fails after `seconds`.
# usage: wait_for SECONDS WHAT COMMAND...
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    if [ "${watch_app:-}" = yes ] && [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then
      fail "quillory ended while waiting for $what"
    fi
    sleep 0.1
  done
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { ! has_window "$1"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# A visible window of the program other than the main window and the first-run prompt.
other_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    [ "$(xdotool getwindowname "$id")" = "保存先フォルダの設定" ] && continue
    echo "$id"
    return 0
  done
  return 1
}
has_other_window() { other_window >/dev/null; }

# Starts openbox and returns once it has taken the screen, so that no window of the program is
# mapped while the manager is still starting. Sets `wm` to its pid.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for 10 "openbox to start" wm_ready
}
