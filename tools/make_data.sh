#!/usr/bin/env bash
# Makes the run-time data folder: copies the committed files and generates fonts, pictures and media.
# Usage: tools/make_data.sh [DEST]   (default: data/ beside this script's folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
dest="${1:-$root/data}"
mkdir -p "$dest"
# Committed run-time files (layouts) are copied when the destination is not the source data folder.
if [ "$(cd "$dest" && pwd)" != "$root/data" ]; then
  cp -r "$root/data/." "$dest/"
fi
for step in "$here"/data/step_*.sh; do
  [ -e "$step" ] || continue
  bash "$step" "$dest"
done
echo "data folder ready: $dest"
