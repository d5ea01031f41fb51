#!/usr/bin/env bash
# Renders the interface pictures from their SVG sources in tools/interface/ into DEST/interface/.
# The two layer outlines keep their alpha channel (their inside is transparent); every other
# picture is drawn with blending off, so it is written opaque, as three-channel RGB.
# Usage: tools/data/step_20_interface.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(dirname "$here")/interface"
dest="${1:?usage: step_20_interface.sh DEST}"
out="$dest/interface"
for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "interface: $tool not found (run tools/install_deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"

render() {  # render SOURCE.svg OUTDIR
  local svg="$1" outdir="$2" name
  name="$(basename "$svg" .svg)"
  case "$name" in
    layerOutlineA|layerOutlineB)
      rsvg-convert "$svg" -o "$outdir/$name.png" ;;
    *)
      rsvg-convert -b '#0d1016' "$svg" | convert png:- -alpha off -type TrueColor "PNG24:$outdir/$name.png" ;;
  esac
}
export -f render

count=$(ls "$src"/*.svg | wc -l)
printf '%s\0' "$src"/*.svg | xargs -0 -P "$(nproc)" -I{} bash -c 'render "$1" "$2"' _ {} "$out"
echo "interface: $count pictures in $out"
