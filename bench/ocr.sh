#!/usr/bin/env bash
# OCR of scanned receipts: time per page at 200 and 300 dpi (render + recognition, one thread),
# the share of characters equal to the source text, how fast a cancel stops a page,
# quillory-scan --jobs 2 against --jobs 1 on a 10-page scan, and the app's peak memory while it
# recognises one page.
# usage: bench/ocr.sh BUILD_DIR
# BUILD_DIR must hold the built targets quillory-scan, quillory-bench-ocr and
# quillory-bench-make-pdf; quillory-bench-ocr-app too for the app's memory (skipped without).
# Targets: ≤ 2 s per A4 page, --jobs 2 ≤ 0.6 × --jobs 1, ≤ 300 MB.
# The scans are the source PDFs rendered at 300 dpi into image-only PDFs.
set -euo pipefail

build=${1:?usage: ocr.sh BUILD_DIR}
scan="$build/tools/quillory-scan"
bench="$build/bench/quillory-bench-ocr"
make_pdf="$build/bench/quillory-bench-make-pdf"
for tool in "$scan" "$bench" "$make_pdf"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (package time)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quiet() { "$@" 2>/dev/null; }

# The sources: the tests' receipt on A6 and on A4 paper, and a dense A4 page of 40 lines.
quiet "$bench" receipt "$work/receipt-a6.pdf" 1
quiet "$bench" receipt "$work/receipt-a4.pdf" 1 a4
quiet "$make_pdf" "$work/dense.pdf" 10
# A till receipt in 6-point type: small print is where the resolution shows.
quiet "$bench" small "$work/small-type.pdf" 6
for name in receipt-a6 receipt-a4 small-type dense; do
  quiet "$bench" scan "$work/$name.pdf" "$work/$name-scan.pdf" 300
done
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

for name in receipt-a6 receipt-a4 small-type dense; do
  for dpi in 200 300; do
    echo "== $name, rendered at $dpi dpi"
    if [ "$name" = dense ]; then
      # Three pages of the ten are enough for the means.
      quiet "$bench" pages "$work/$name-scan.pdf" "$dpi" "$work/$name.pdf" | sed -n '1p;2,4p;$p'
    else
      quiet "$bench" pages "$work/$name-scan.pdf" "$dpi" "$work/$name.pdf"
    fi
  done
done

echo "== cancelling a dense A4 page at 300 dpi"
quiet "$bench" cancel "$work/dense-scan.pdf" 300

echo "== quillory-scan on the 10-page dense scan"
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out.json" 2>/dev/null
  grep -q '"source":"ocr"' "$work/out.json" || { echo "the scan was not recognised" >&2; exit 1; }
  cat "$work/time"
}
read -r wall1 user1 sys1 mem1 < <(timed "$scan" --jobs 1 "$work/dense-scan.pdf")
read -r wall2 user2 sys2 mem2 < <(timed "$scan" --jobs 2 "$work/dense-scan.pdf")
awk -v w1="$wall1" -v w2="$wall2" -v c1="$user1" -v c2="$user2" -v m1="$mem1" -v m2="$mem2" 'BEGIN {
  printf "--jobs 1: %.1f s wall, %.1f s user CPU, peak %.0f MB\n", w1, c1, m1 / 1024
  printf "--jobs 2: %.1f s wall, %.1f s user CPU, peak %.0f MB\n", w2, c2, m2 / 1024
  printf "ratio %.2f (target <= 0.60): %s\n", w2 / w1, (w2 / w1 <= 0.6) ? "met" : "NOT met"
}'

echo "== the app (receipt screen, offscreen) reading one scanned A4 receipt page"
if [ -x "$build/bench/quillory-bench-ocr-app" ]; then
  /usr/bin/time -f '%M' -o "$work/app-time" "$build/bench/quillory-bench-ocr-app" \
    "$work/receipt-a4-scan.pdf" 2>/dev/null
  awk '{ printf "peak resident memory of the process: %.0f MB (target <= 300 MB)\n", $1 / 1024 }' \
    "$work/app-time"
else
  echo "skipped: quillory-bench-ocr-app is not built"
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
