#!/usr/bin/env bash
# Peak memory of quillory-scan on a large receipt PDF whose pages all carry text.
# usage: bench/scan_memory.sh BUILD_DIR [PAGES]
# BUILD_DIR must hold the built targets quillory-scan and quillory-bench-make-pdf. The
# default of 20000 pages makes a PDF of about 50 MB. Prints the file size, quillory-scan's
# peak resident memory (from /usr/bin/time, package "time") and the target
# peak < 3 × file size + 150 MB.
set -euo pipefail

build=${1:?usage: scan_memory.sh BUILD_DIR [PAGES]}
pages=${2:-20000}
scan="$build/tools/quillory-scan"
make_pdf="$build/bench/quillory-bench-make-pdf"
for tool in "$scan" "$make_pdf"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pdf="$work/receipts.pdf"
"$make_pdf" "$pdf" "$pages" 2>/dev/null
size=$(stat -c %s "$pdf")

/usr/bin/time -f '%M %e' -o "$work/time" "$scan" "$pdf" >"$work/out.json"
grep -q '"state":"read"' "$work/out.json" || { echo "the PDF was not read" >&2; exit 1; }
read -r peak_kb seconds <"$work/time"

awk -v size="$size" -v peak="$peak_kb" -v pages="$pages" -v s="$seconds" 'BEGIN {
  mb = 1024 * 1024
  limit = 3 * size + 150 * mb
  printf "PDF: %d pages, %.1f MB\n", pages, size / mb
  printf "quillory-scan: peak RSS %.1f MB, %.1f s\n", peak * 1024 / mb, s
  printf "target < %.1f MB: %s\n", limit / mb, (peak * 1024 < limit) ? "met" : "NOT met"
}'
