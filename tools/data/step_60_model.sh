#!/usr/bin/env bash
# Writes the 3D object _3D/3DObject.3ds and its texture map _3D/3DObject_map.bmp with the project's own generator.
# Usage: tools/data/step_60_model.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?usage: step_60_model.sh DEST}"
generator="$here/../make_3ds.py"
if [ ! -f "$generator" ]; then
  echo "model: $generator not found; _3D/3DObject.3ds skipped" >&2
  exit 0
fi
mkdir -p "$dest/_3D"
python3 "$generator" "$dest/_3D/3DObject.3ds"
echo "model: $dest/_3D/3DObject.3ds"
