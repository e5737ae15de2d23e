#!/usr/bin/env bash
# The registry of invoice issuers: quillory-registry importing a made-up full data file of
# ROWS rows (3,000,000 by default) in the published layout, as a plain CSV and as a zip,
# under /usr/bin/time -v (elapsed time, peak memory), the registry's size on disk, then
# lookups of numbers in the data and beside it, and the UI thread's longest stall while the
# settings section imports the file.
# usage: bench/registry.sh BUILD_DIR [ROWS]
# BUILD_DIR must hold the built targets quillory-registry-tool, quillory-bench-registry and
# quillory-bench-registry-stall.
# Targets: import ≤ 90 s on a 2-core machine, peak memory ≤ 300 MB, a lookup ≤ 1 ms, no UI
# stall over 50 ms.
set -euo pipefail

build=${1:?usage: registry.sh BUILD_DIR [ROWS]}
rows=${2:-3000000}
tool="$build/tools/quillory-registry"
bench="$build/bench/quillory-bench-registry"
stall="$build/bench/quillory-bench-registry-stall"
for program in "$tool" "$bench" "$stall"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
csv="$work/h_all_20250131_001.csv"
"$bench" make "$csv" "$rows"
echo "made $rows rows: $(du -h "$csv" | cut -f1) of CSV"

import() {
  local label=$1 file=$2 db=$3
  /usr/bin/time -v "$tool" --registry "$db" import "$file" >"$work/out" 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  local elapsed peak
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$work/err")
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err")
  echo "import ($label): $elapsed elapsed, peak memory $((peak / 1024)) MB; $(head -1 "$work/out")"
}

import csv "$csv" "$work/registry.sqlite"
echo "registry on disk: $(du -h "$work/registry.sqlite" | cut -f1) ($(stat -c %s "$work/registry.sqlite") bytes)"
(cd "$work" && zip -q -1 h_all_20250131_csv_001.zip "$(basename "$csv")") 2>/dev/null &&
  import zip "$work/h_all_20250131_csv_001.zip" "$work/registry-zip.sqlite" ||
  echo "import (zip): skipped, no zip program"
"$bench" lookup "$work/registry.sqlite" 100000
"$stall" "$csv"
