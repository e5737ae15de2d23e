#!/usr/bin/env bash
# Builds the Debian package of Quillory into dist/: a Release build of the programs only, the
# version from CMakeLists.txt and the build number from $QUILLORY_BUILD_NUMBER (default 1).
# Install it with: apt install ./dist/quillory_<version>-<build>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${QUILLORY_PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUILLORY_BUILD_TESTS=OFF \
  -DQUILLORY_BUILD_NUMBER="${QUILLORY_BUILD_NUMBER:-1}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$staging" >/dev/null)
mkdir -p dist
rm -f dist/quillory_*.deb
mv "$staging"/quillory_*.deb dist/
ls dist/quillory_*.deb
