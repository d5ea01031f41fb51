#!/usr/bin/env bash
# Generates the pictures of _images.
# Usage: tools/data/step_40_images.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?usage: step_40_images.sh DEST}"
python3 "$here/../make_media.py" images "$dest"
