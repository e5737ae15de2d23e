#!/usr/bin/env bash
# Checks every quoted #include of the program's code against the layout table in README.md:
# a library includes only its own headers and those of the libraries its row says it may use,
# and no include climbs out of a folder with "..". Prints each offending line; exits 1 if any.
# usage: check_includes.sh SOURCE_DIR
set -euo pipefail
root=${1:-.}
readme=$root/README.md
[ -f "$readme" ] || { echo "check_includes.sh: $readme not found" >&2; exit 2; }

# The layout table's rows: folder | library | what | may use. "all of the above" means every
# library of an earlier row; "the app" the application's shell (the shared library the host
# loads); words that name no folder (Qt modules, Tesseract) are not ours to check.
declare -A allowed=()
folders=()
while IFS=$'\t' read -r folder uses; do
  folders+=("$folder")
  list=""
  uses=${uses//;/,}
  IFS=',' read -ra words <<<"$uses"
  for word in "${words[@]}"; do
    word=$(echo "$word" | sed 's/^ *//; s/ *$//')
    case $word in
      "all of the above") list+=" ${folders[*]}" ;;
      "the app") list+=" shell" ;;
      *) list+=" $word" ;;
    esac
  done
  allowed[$folder]=$list
done < <(awk -F'|' '/^\| `(app\/[a-z]+|host|tools)\/` \|/ {
           f = $2; gsub(/[ `]/, "", f); sub(/\/$/, "", f); sub(/^app\//, "", f);
           print f "\t" $5 }' "$readme")
[ ${#folders[@]} -gt 0 ] || { echo "check_includes.sh: no layout table in $readme" >&2; exit 2; }

# What a library may use, it may use through another: the table lists direct uses only.
changed=yes
while [ $changed = yes ]; do
  changed=no
  for folder in "${folders[@]}"; do
    for use in ${allowed[$folder]}; do
      for further in ${allowed[$use]:-}; do
        case " ${allowed[$folder]} " in
          *" $further "*) ;;
          *) allowed[$folder]+=" $further"; changed=yes ;;
        esac
      done
    done
  done
done

is_layer() {
  local candidate
  for candidate in "${folders[@]}"; do [ "$candidate" = "$1" ] && return 0; done
  return 1
}

problems=0
report() { echo "$1: $2"; problems=$((problems + 1)); }

while IFS= read -r file; do
  relative=${file#"$root"/}
  case $relative in
    app/*) layer=${relative#app/}; layer=${layer%%/*} ;;
    host/*) layer=host ;;
    tools/*) layer=tools ;;
    *) continue ;;
  esac
  while IFS= read -r line; do
    number=${line%%:*}
    included=$(echo "$line" | sed 's/^[0-9]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/')
    if [[ $included == *..* ]]; then
      report "$relative:$number" "\"$included\" climbs out of its folder"
      continue
    fi
    first=${included%%/*}
    [ "$first" = "$included" ] && continue  # a header beside the file, or one the build generates
    is_layer "$first" || continue            # a subfolder of the library itself
    [ "$first" = "$layer" ] && continue
    ok=no
    for use in ${allowed[$layer]:-}; do
      [ "$use" = "$first" ] && ok=yes
    done
    [ $ok = yes ] || report "$relative:$number" "$layer may not include \"$included\""
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$root/app" "$root/host" "$root/tools" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ $problems -gt 0 ]; then
  echo "$problems include(s) break the layout in README.md" >&2
  exit 1
fi
echo "includes follow the layout of ${#folders[@]} folders"
