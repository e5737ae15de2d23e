#!/usr/bin/env bash
# Copies the icons the app uses from the Material Symbols SVG package (outlined, weight 400;
# the "-fill" files are the filled forms) into app/ui/icons/, with the package's licence, and
# writes the Qt resource file that lists them. Run it after changing the list below; the
# files it writes are committed, so building needs no network; this script needs npm.
set -euo pipefail
cd "$(dirname "$0")/.."

package=@material-symbols/svg-400
version=0.48.2
# One file per value of ui::Icon (app/ui/icons.h); the names are the package's own.
icons=(
  add
  arrow_back
  arrow_drop_down
  check_circle
  close
  download
  drag_indicator
  edit
  error
  file_open
  fit_screen
  folder-fill
  open_in_full
  picture_as_pdf
  picture_as_pdf-fill
  search
  search_off
  settings
  upload
  zoom_in
)
target=app/ui/icons

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tar -xzf "$work"/*.tgz -C "$work"

mkdir -p "$target"
rm -f "$target"/*.svg
for name in "${icons[@]}"; do
  cp "$work/package/outlined/$name.svg" "$target/$name.svg"
done
cp "$work/package/LICENSE" "$target/LICENSE"

{
  echo "Material Symbols, outlined, weight 400: $package $version."
  echo "Licensed under the Apache License 2.0 (LICENSE). Copied by scripts/update-icons.sh."
} >"$target/SOURCE"

{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/quillory/icons">'
  for name in "${icons[@]}"; do
    echo "  <file>$name.svg</file>"
  done
  echo '</qresource>'
  echo '</RCC>'
} >"$target/icons.qrc"
