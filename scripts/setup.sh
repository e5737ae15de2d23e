#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quillory needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build git pkg-config clang-format
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  qcoro-qt6-dev nlohmann-json3-dev libgl-dev libqt6sql6-sqlite libssl-dev libxcb1-dev
  # the published registry of invoice issuers comes as zips
  libarchive-dev
  # OCR of scanned PDFs: Tesseract's C++ API and its Japanese and English data
  libtesseract-dev tesseract-ocr-jpn tesseract-ocr-eng
  # a PDF split into its pages without drawing them again
  libqpdf-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev qpdf poppler-utils time xvfb xauth xdotool
  # the real-window tests run under a window manager and keep a screenshot of a failure
  openbox x11-utils imagemagick
  # run time
  fonts-noto-cjk fonts-noto-color-emoji xdg-utils qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup.sh: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
