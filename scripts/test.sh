#!/usr/bin/env bash
# Installs what Quillory needs, builds it and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The package is built where it can be (as root, with dpkg) so that ctest can check it.
if [ "$(id -u)" -eq 0 ] && command -v dpkg-deb >/dev/null; then
  bash scripts/package.sh
fi
build_dir=${QUILLORY_BUILD_DIR:-build}
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600
