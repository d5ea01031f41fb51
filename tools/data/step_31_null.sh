#!/usr/bin/env bash
# Generates interface/null.mov, the empty-cell clip.
# Usage: tools/data/step_31_null.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?usage: step_31_null.sh DEST}"
python3 "$here/../make_media.py" null "$dest"
