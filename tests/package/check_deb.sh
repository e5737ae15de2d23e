#!/usr/bin/env bash
# check_deb.sh DIST VERSION [--program NAME]... [--depends PACKAGE]...
# Checks the Debian package that scripts/package.sh put in DIST: its control fields, where its
# files go, and that nothing from the build tree, no test and no benchmark is in it. Exits 77
# (skipped) when there is no package of VERSION or no dpkg-deb.
set -euo pipefail
dist=$1
version=$2
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }
shopt -s nullglob
debs=("$dist"/quillory_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "no package quillory_${version} in $dist: skipped"; exit 77; }
deb=${debs[0]}
shift 2
programs=(quillory quillory-scan)
expected=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6pdf6 libqt6svg6 libqcoro6core0
  qt6-translations-l10n fonts-noto-cjk xdg-utils)
while [ $# -ge 2 ]; do
  case "$1" in
    --program) programs+=("$2") ;;
    --depends) expected+=("$2") ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillory ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Linked libraries come from dpkg-shlibdeps; what is loaded at run time is named by hand.
depends=$(field Depends)
for package in "${expected[@]}"; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

mapfile -t files < <(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$')
wanted_files=(./usr/share/applications/quillory.desktop
  ./usr/share/icons/hicolor/scalable/apps/quillory.svg
  ./usr/share/icons/hicolor/48x48/apps/quillory.png
  ./usr/share/icons/hicolor/256x256/apps/quillory.png
  ./usr/share/doc/quillory/copyright)
for program in "${programs[@]}"; do
  wanted_files+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz")
done
for wanted in "${wanted_files[@]}"; do
  printf '%s\n' "${files[@]}" | grep -qxF "$wanted" || fail "missing $wanted"
done
# Every file sits where a Debian system looks for it; nothing else gets in.
allowed='^\./usr/(bin/quillory[a-z-]*|lib/[a-z0-9_-]+/quillory/lib[a-z-]+\.so|share/(applications|icons/hicolor|man/man1|doc/quillory)/.*)$'
for file in "${files[@]}"; do
  grep -Eq "$allowed" <<<"$file" || fail "unexpected file $file"
  case "$file" in
    *test* | *bench* | *CMake* | *.o | *.a | *.h) fail "build or test file $file" ;;
  esac
done

# The programs find the app's library in the package itself, not in the build tree.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in "$root"/usr/bin/*; do
  runpath=$(readelf -d "$program" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
  case "$runpath" in
    "" | '$ORIGIN'/*) ;;
    *) fail "$(basename "$program") has the run path $runpath" ;;
  esac
  if ldd "$program" | grep -q 'not found'; then
    fail "$(basename "$program") misses a library: $(ldd "$program" | grep 'not found')"
  fi
  if ldd "$program" | grep -q 'quillory' &&
    ! ldd "$program" | grep 'quillory' | grep -qF "$root/"; then
    fail "$(basename "$program") loads the app's library from outside the package"
  fi
done
if grep -rlF "$(cd "$(dirname "$0")/../.." && pwd)" "$root" >/dev/null; then
  fail "a file names the source or build tree: $(grep -rlF "$(cd "$(dirname "$0")/../.." && pwd)" "$root")"
fi

[ $failures -eq 0 ] || exit 1
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, ${#files[@]} files, Depends: $depends"
