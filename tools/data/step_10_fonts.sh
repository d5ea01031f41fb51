#!/usr/bin/env bash
# Copies the nine font files from Debian font packages under the names the program loads.
# Usage: tools/data/step_10_fonts.sh DEST
set -euo pipefail
dest="${1:?usage: step_10_fonts.sh DEST}"
mkdir -p "$dest"
dv=/usr/share/fonts/truetype/dejavu
lib=/usr/share/fonts/truetype/liberation2
# target name | candidate faces, best first (package in brackets)
fonts=(
  "verdana.ttf|$dv/DejaVuSans.ttf"                                   # fonts-dejavu-core
  "arial.ttf|$lib/LiberationSans-Regular.ttf|$dv/DejaVuSans.ttf"     # fonts-liberation2
  "ariblk.ttf|$dv/DejaVuSans-Bold.ttf|$lib/LiberationSans-Bold.ttf"  # fonts-dejavu-core
  "asimov.ttf|/usr/share/fonts/opentype/jura/Jura-Bold.otf|$dv/DejaVuSans-Bold.ttf"                        # fonts-jura
  "goodtime.ttf|/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf|$dv/DejaVuSans-Bold.ttf"   # fonts-league-spartan
  "greek.ttf|/usr/share/fonts/opentype/neohellenic/GFSNeohellenic.otf|$dv/DejaVuSerif.ttf"                # fonts-gfs-neohellenic
  "steppes.ttf|/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|$dv/DejaVuSans.ttf"                 # fonts-comfortaa
  "timesbd.ttf|$lib/LiberationSerif-Bold.ttf|$dv/DejaVuSerif-Bold.ttf"                                    # fonts-liberation2
  "automat.ttf|$dv/DejaVuSansCondensed.ttf|$dv/DejaVuSansMono.ttf"                                        # fonts-dejavu-extra
)
for entry in "${fonts[@]}"; do
  IFS='|' read -r -a parts <<< "$entry"
  name="${parts[0]}"
  chosen=""
  for candidate in "${parts[@]:1}"; do
    if [ -f "$candidate" ]; then chosen="$candidate"; break; fi
  done
  if [ -z "$chosen" ]; then
    echo "fonts: no face found for $name (run tools/install_deps.sh)" >&2
    exit 1
  fi
  if [ "$chosen" != "${parts[1]}" ]; then
    echo "fonts: $name falls back to $chosen (run tools/install_deps.sh for the intended face)" >&2
  fi
  cp -f "$chosen" "$dest/$name"
done
echo "fonts: 9 files in $dest"
