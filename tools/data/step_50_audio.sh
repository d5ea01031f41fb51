#!/usr/bin/env bash
# Generates the sound folders of _audio.
# Usage: tools/data/step_50_audio.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?usage: step_50_audio.sh DEST}"
python3 "$here/../make_media.py" audio "$dest"
