#!/usr/bin/env bash
# The program must start without loading Tesseract or the libraries it pulls in: the OCR engine
# is loaded when the first scan is recognised (app/ocr/tesseract_library.cpp).
# usage: links_no_ocr_engine.sh PROGRAM
set -euo pipefail
program=${1:?usage: links_no_ocr_engine.sh PROGRAM}
loaded=$(ldd "$program")
if grep -E 'libtesseract|liblept' <<<"$loaded"; then
  echo "$program loads the OCR engine at start" >&2
  exit 1
fi
# ldd itself worked: the app's own library is among what it lists.
grep -q 'libquillory-shell' <<<"$loaded"
