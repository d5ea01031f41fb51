#!/usr/bin/env bash
# Generates the clip folders of _videos.
# Usage: tools/data/step_30_videos.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?usage: step_30_videos.sh DEST}"
python3 "$here/../make_media.py" videos "$dest"
