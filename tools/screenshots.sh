#!/usr/bin/env bash
# Writes PNGs of the main window in typical states, and of the Style
# Programmer, to a folder (default build/dev/screenshots), painted by the
# program's own display code.
#   tools/screenshots.sh [OUT_DIR]
# BUILD_DIR overrides the build folder (default build/dev).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build/dev}"
out="${1:-$build/screenshots}"
cmake --build "$build" --target grooveloom-screenshot >/dev/null
mkdir -p "$out"
shot="$build/grooveloom-screenshot"
samples="$top/data/Samples"
"$shot" "$out/empty.png"
"$shot" "$out/pop-song.png" --session "$samples/Pop Song with Intro, Verse and Chorus.grs" --select 1
"$shot" "$out/jazz-waltz.png" --session "$samples/Jazz Waltz in F.grs"
"$shot" "$out/playing-visualizer.png" --session "$samples/Funk Vamp with Loop.grs" --play 2500 --visualizer 1
"$shot" "$out/playing-matrix.png" --session "$samples/Minor Blues in C.grs" --play 4000 --visualizer 2
"$shot" "$out/wide.png" --wide --session "$samples/Bossa Nova in D Minor.grs" --play 3000 --visualizer 3
"$shot" "$out/scale-2x.png" --scale 2 --session "$samples/Rock Riff with Stops.grs"
pop="$samples/Pop Song with Intro, Verse and Chorus.grs"
for panel in style tempo key chord:1 page:0 point:0; do
  "$shot" "$out/selector-${panel%%:*}.png" --session "$pop" --open "$panel"
done
# The Style Programmer on the bass of one session's style and the drums of another.
"$shot" "$out/programmer-bass.png" --session "$pop" --programmer 1
"$shot" "$out/programmer-drums.png" --session "$samples/Funk Vamp with Loop.grs" --programmer 0
echo "Screenshots in $out:"
ls "$out"
