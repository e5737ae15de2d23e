#!/usr/bin/env bash
# First use of the real quillory in a real X server, as a new user meets it: an empty
# configuration, the save-folder prompt answered with the keyboard, the folder typed into the
# folder chooser, a receipt picked with Ctrl+O and filed with Ctrl+Enter; then a receipt whose
# only date-like text is a phone number, its date typed as people write it; last, the save folder
# vanishes while the app runs (nothing is made in its place) and comes back.
# usage: first_use.sh QUILLORY WRITE_PDF
set -euo pipefail
quillory=$1
write_pdf=$2

for tool in Xvfb xdotool openbox xprop; do
  command -v "$tool" >/dev/null || { echo "first_use.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# ASCII paths: xdotool types other characters by remapping keys, which drops some of them.
mkdir -p "$work/home" "$work/config" "$work/receipts" "$work/inbox"
pdf="$work/inbox/receipt.pdf"
"$write_pdf" "$pdf" '2024年3月15日\n小計 1,000\n消費税 100\n合計 1,100\nAmazon.co.jp'
cp "$pdf" "$work/original.pdf"
typed="$work/inbox/typed.pdf"
"$write_pdf" "$typed" 'TEL 0256-46-8944\n合計 1,100\nAmazon.co.jp'
cp "$typed" "$work/typed-original.pdf"
third="$work/inbox/third.pdf"
"$write_pdf" "$third" '2024年4月1日\n合計 2,200\nAmazon.co.jp'
cp "$third" "$work/third-original.pdf"

# The part that runs inside the X server.
cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
work=$1
quillory=$2
log=$work/quillory.log
source "$3"
watch_app=yes

# Ctrl+O opens the PDF chooser; the file is typed into it.
pick_pdf() {
  xdotool key ctrl+o
  wait_for 10 "the PDF chooser" has_window PDFを選択して読み込む
  focus "$(visible_window PDFを選択して読み込む)"
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# Presses Ctrl+Enter until the receipt is at `target`: until the form is ready, it does nothing.
# usage: confirm_until_filed TARGET SECONDS WHAT
confirm_until_filed() {
  local deadline=$((SECONDS + $2))
  until [ -f "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$3 was not filed"
    focus "$main"
    xdotool key ctrl+Return
    sleep 0.3
  done
}
stored_folder() { grep -q "^save_directory=$work/receipts\$" "$work/config/quillory/quillory.conf" 2>/dev/null; }

# A window manager, as on a desktop: it places, decorates and focuses the windows.
start_window_manager
HOME=$work/home XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
  "$quillory" >"$log" 2>&1 &
app=$!
trap 'kill "$app" "$wm" 2>/dev/null || true' EXIT

wait_for 20 "the main window" has_window Quillory
main=$(visible_window Quillory)

# The first-run prompt: Return presses its one button, "フォルダを選ぶ".
wait_for 10 "the first-run prompt" has_window 保存先フォルダの設定
focus "$(visible_window 保存先フォルダの設定)"
xdotool key Return

# The folder chooser opens; the folder is typed into it.
wait_for 10 "the folder chooser" has_other_window
chooser=$(other_window)
focus "$chooser"
xdotool type --delay 5 "$work/receipts"
xdotool key Return
wait_for 10 "the stored save folder" stored_folder

# Ctrl+O opens the PDF chooser; the receipt is typed into it.
focus "$main"
pick_pdf "$work/inbox/receipt.pdf"

# Ctrl+Enter files it once the form is ready; until then it does nothing.
target="$work/receipts/2024/03/20240315_1100_Amazon.pdf"
confirm_until_filed "$target" 20 "the receipt"
echo "filed: $target"

# The second receipt: the phone number is offered as no date, so the date field stays empty
# and confirm disabled until a date is typed. The file is read once the chooser has closed.
focus "$main"
pick_pdf "$work/inbox/typed.pdf"
chooser_closed() { ! has_window PDFを選択して読み込む; }
wait_for 10 "the PDF chooser to close" chooser_closed
sleep 1  # reading a one-page PDF takes milliseconds; nothing outside the window shows it
# Tab goes from the pick button into the form, whose first field is the date: until then Tab
# passes only buttons, which ignore the typed text. Each step types the date as people write
# it; Ctrl+Enter files it only once it is in the date field.
target2="$work/receipts/2025/08/20250829_1100_Amazon.pdf"
filed2() { [ -f "$target2" ]; }
focus "$main"
for step in $(seq 30); do
  xdotool key Tab
  xdotool type --delay 5 "2025-08-29"
  xdotool key ctrl+Return
  deadline=$((SECONDS + 1))
  until filed2 || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
  filed2 && break
done
filed2 || fail "the receipt with the typed date was not filed under 2025/08"
echo "filed: $target2"
# The filing ends by removing its record of the move: only then is it done.
moves_done() { [ -z "$(find "$work/receipts/.quillory/moves" -type f 2>/dev/null)" ]; }
wait_for 10 "the filing to finish" moves_done

# The save folder vanishes while the app runs (a drive unmounted): the next filing is refused and
# nothing is made in its place; once the folder is back, the same receipt files.
sleep 2.5  # the filed receipt's values stay on view for two seconds
mv "$work/receipts" "$work/receipts-away"
focus "$main"
pick_pdf "$work/inbox/third.pdf"
wait_for 10 "the PDF chooser to close again" chooser_closed
sleep 1
focus "$main"
xdotool key ctrl+Return
sleep 2
[ -e "$work/receipts" ] && fail "the vanished save folder was made again"
[ -f "$work/inbox/third.pdf" ] || fail "the receipt left its place while the save folder was gone"
mv "$work/receipts-away" "$work/receipts"
target3="$work/receipts/2024/04/20240401_2200_Amazon.pdf"
confirm_until_filed "$target3" 10 "the receipt once the save folder was back"
wait_for 10 "the third filing to finish" moves_done
echo "filed once the save folder was back: $target3"
DRIVE

QUILLORY_E2E_SHOT=${QUILLORY_E2E_SHOT:-} bash "$(dirname "$0")/with_x_server.sh" 1400x1000x24 bash "$work/drive.sh" "$work" "$quillory" "$(dirname "$0")/session.sh"

target="$work/receipts/2024/03/20240315_1100_Amazon.pdf"
status=0
grep -qx "save_directory=$work/receipts" "$work/config/quillory/quillory.conf" \
  || { echo "FAIL: save_directory was not stored" >&2; status=1; }
cmp -s "$work/original.pdf" "$target" \
  || { echo "FAIL: the filed file differs from the receipt" >&2; status=1; }
[ ! -e "$pdf" ] || { echo "FAIL: the source is still in the inbox" >&2; status=1; }
cmp -s "$work/typed-original.pdf" "$work/receipts/2025/08/20250829_1100_Amazon.pdf" \
  || { echo "FAIL: the receipt with the typed date is not in 2025/08/" >&2; status=1; }
[ ! -e "$typed" ] || { echo "FAIL: the second source is still in the inbox" >&2; status=1; }
cmp -s "$work/third-original.pdf" "$work/receipts/2024/04/20240401_2200_Amazon.pdf" \
  || { echo "FAIL: the third receipt is not in 2024/04/" >&2; status=1; }
[ "$(find "$work/receipts" -path "$work/receipts/.quillory" -prune -o -type f -print | wc -l)" -eq 3 ] \
  || { echo "FAIL: other files under the save folder than the three receipts" >&2; status=1; }
# The app's own folder holds the journal, which recorded the three filings.
[ "$(grep -c '"kind":"filed"' "$work/receipts/.quillory/journal.jsonl" 2>/dev/null)" -eq 3 ] \
  || { echo "FAIL: the journal did not record the three filings" >&2; status=1; }
exit $status
