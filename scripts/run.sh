#!/usr/bin/env bash
# Installs what Quillory needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec "${QUILLORY_BUILD_DIR:-build}/host/quillory" "$@"
