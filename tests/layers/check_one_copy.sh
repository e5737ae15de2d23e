#!/usr/bin/env bash
# Checks that the program holds one copy of the app's libraries: the shared library the host
# loads brings platform, ui and the rest, and the program itself defines none of what that
# library defines. A second copy would give the program its own statics and meta-objects
# beside the library's (two themes, two logs, qobject_cast failing across them).
# usage: check_one_copy.sh PROGRAM SHARED_LIBRARY
set -euo pipefail
program=$1
library=$2

# The strong definitions (code, data, read-only data, zeroed data) of the app's namespaces.
definitions() {
  nm -C --defined-only "$1" |
    awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
    grep 'quillory::' | grep -v 'quillory::host::' | sort -u
}

in_library=$(definitions "$library")
# A library without our symbols would make the comparison below pass for nothing.
for namespace in platform ui filing vendors screen; do
  grep -q "quillory::$namespace::" <<<"$in_library" ||
    { echo "check_one_copy.sh: $library defines nothing of quillory::$namespace" >&2; exit 2; }
done

twice=$(comm -12 <(definitions "$program") <(echo "$in_library"))
if [ -n "$twice" ]; then
  echo "$twice"
  echo "$(wc -l <<<"$twice") definition(s) are both in $(basename "$program") and in $(basename "$library")" >&2
  exit 1
fi
echo "$(basename "$program") holds no copy of what $(basename "$library") defines"
