#!/usr/bin/env bash
# Times quillory-scan against pdftotext on the same 300-page receipt PDF.
# usage: bench/scan_vs_pdftotext.sh BUILD_DIR [RUNS] [PAGES]
# BUILD_DIR must hold the built targets quillory-scan and quillory-bench-make-pdf.
# Prints the median wall time (and median CPU time, user + system) of each and their ratio;
# the target is quillory-scan ≤ 1.3 × pdftotext.
set -euo pipefail

build=${1:?usage: scan_vs_pdftotext.sh BUILD_DIR [RUNS] [PAGES]}
runs=${2:-7}
pages=${3:-300}
scan="$build/tools/quillory-scan"
make_pdf="$build/bench/quillory-bench-make-pdf"
for tool in "$scan" "$make_pdf"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
command -v pdftotext >/dev/null || { echo "pdftotext is missing (poppler-utils)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pdf="$work/receipts.pdf"
"$make_pdf" "$pdf" "$pages" 2>/dev/null
echo "PDF: $pages pages, $(stat -c %s "$pdf") bytes"

# One run: prints "WALL CPU" in seconds.
timed() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

"$scan" "$pdf" >/dev/null  # warm the page cache and the font cache
: >"$work/scan" ; : >"$work/poppler"
for _ in $(seq "$runs"); do
  timed "$scan" "$pdf" >>"$work/scan"
  timed pdftotext "$pdf" "$work/out.txt" >>"$work/poppler"
done

scan_wall=$(cut -d' ' -f1 "$work/scan" | median)
scan_cpu=$(cut -d' ' -f2 "$work/scan" | median)
pop_wall=$(cut -d' ' -f1 "$work/poppler" | median)
pop_cpu=$(cut -d' ' -f2 "$work/poppler" | median)
echo "quillory-scan: median wall ${scan_wall} s, cpu ${scan_cpu} s ($runs runs)"
echo "pdftotext:     median wall ${pop_wall} s, cpu ${pop_cpu} s ($runs runs)"
awk -v s="$scan_wall" -v p="$pop_wall" -v sc="$scan_cpu" -v pc="$pop_cpu" 'BEGIN {
  r = (p > 0) ? s / p : 0; rc = (pc > 0) ? sc / pc : 0
  printf "ratio wall %.2f, cpu %.2f (target <= 1.30): %s\n", r, rc, (r <= 1.3) ? "met" : "NOT met"
}'
