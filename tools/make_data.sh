#!/usr/bin/env bash
# Makes the run-time data folder: copies the committed files and generates fonts, pictures and media.
# Usage: tools/make_data.sh [DEST]   (default: data/ beside this script's folder)
# Every step can also be run on its own: tools/data/step_*.sh DEST. Running again regenerates.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
dest="${1:-$root/data}"
mkdir -p "$dest"
# The source data folder's own files (the layouts) are copied when the destination is elsewhere;
# generated files that may lie in the source folder (ignored by git) are not.
if [ "$(cd "$dest" && pwd)" != "$root/data" ]; then
  if files="$(cd "$root" && git ls-files --cached --others --exclude-standard -- data 2>/dev/null)" && [ -n "$files" ]; then
    while IFS= read -r f; do
      [ -f "$root/$f" ] || continue
      rel="${f#data/}"
      mkdir -p "$dest/$(dirname "$rel")"
      cp -f "$root/$f" "$dest/$rel"
    done <<< "$files"
  else
    cp -f "$root"/data/*.xml "$dest/" 2>/dev/null || true
  fi
fi
for step in "$here"/data/step_*.sh; do
  [ -e "$step" ] || continue
  bash "$step" "$dest"
done
echo "data folder ready: $dest"
