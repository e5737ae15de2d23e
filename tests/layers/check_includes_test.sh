#!/usr/bin/env bash
# Runs check_includes.sh on small made-up trees: a clean one passes; an upward include, an
# include of a sibling (two libraries of one level), and a ".." include are each named.
set -euo pipefail
checker=$(dirname "$0")/check_includes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
  local tree=$1
  mkdir -p "$tree/app/platform" "$tree/app/reading" "$tree/app/receipt" "$tree/app/search" \
    "$tree/app/shell" "$tree/host/services" "$tree/tools"
  cat > "$tree/README.md" <<'TABLE'
| folder | library | what it holds | may use |
|---|---|---|---|
| `app/platform/` | `p` | services | Qt Core |
| `app/reading/` | `r` | text | platform, Qt PDF |
| `app/receipt/` | `rc` | a screen | reading |
| `app/search/` | `s` | another screen | platform |
| `app/shell/` | `a` | screens | all of the above |
| `host/` | `quillory` | the program | the app |
| `tools/` | `scan` | reader | reading |
TABLE
  printf '#include "platform/log.h"\n#include "dates.h"\n' > "$tree/app/reading/dates.cpp"
  printf '#include "reading/dates.h"\n#include "platform/log.h"\n' > "$tree/app/shell/view.cpp"
  printf '#include "shell/view.h"\n#include "reading/dates.h"\n#include "services/clock.h"\n' > "$tree/host/main.cpp"
  printf '#include "platform/errors.h"\n' > "$tree/tools/scan.cpp"
  printf '#include "platform/log.h"\n#include "reading/dates.h"\n' > "$tree/app/receipt/form.cpp"
  printf '#include "receipt/form.h"\n#include "search/page.h"\n' > "$tree/app/shell/root.cpp"
}

failures=0
expect() {
  local what=$1 status=$2 output=$3 wanted=$4
  if [ "$status" != "$wanted" ]; then
    echo "FAIL: $what: exit $status, expected $wanted"; echo "$output"; failures=$((failures + 1))
  fi
}
expect_line() {
  local what=$1 output=$2 line=$3
  if ! grep -qF "$line" <<<"$output"; then
    echo "FAIL: $what: no line '$line' in:"; echo "$output"; failures=$((failures + 1))
  fi
}

make_tree "$work/clean"
status=0; output=$(bash "$checker" "$work/clean" 2>&1) || status=$?
expect "clean tree" "$status" "$output" 0

make_tree "$work/broken"
printf '#include "shell/view.h"\n' >> "$work/broken/app/reading/dates.cpp"
printf '#include "../shell/view.h"\n' >> "$work/broken/app/platform/log.cpp"
printf '#include "platform/../shell/view.h"\n' >> "$work/broken/tools/scan.cpp"
printf '#include "receipt/form.h"\n' > "$work/broken/app/search/page.cpp"
status=0; output=$(bash "$checker" "$work/broken" 2>&1) || status=$?
expect "broken tree" "$status" "$output" 1
expect_line "upward include" "$output" 'app/reading/dates.cpp:3: reading may not include "shell/view.h"'
expect_line "sibling include" "$output" 'app/search/page.cpp:1: search may not include "receipt/form.h"'
expect_line "dot-dot include" "$output" 'app/platform/log.cpp:1: "../shell/view.h" climbs out of its folder'
expect_line "dot-dot behind a layer" "$output" 'tools/scan.cpp:2: "platform/../shell/view.h" climbs out of its folder'

if [ $failures -gt 0 ]; then
  exit 1
fi
echo "check_includes.sh: all cases as expected"
