#!/usr/bin/env bash
# The largest song a session can hold, exported as MIDI, text and WAV, with
# the wall time and the peak memory of each export (GNU time's "Maximum
# resident set size").
#
#   bench/largest_song.sh [GROOVELOOM] [--dense] [--wav-only] [--tempo BPM]
#
# The song has 36 pages of 16 bars in 4/4 and 80 page slots (1280 bars). By
# default each page has a chord on every beat and an arrangement point on
# every bar; --dense puts a one-tick chord and a point on every one of a
# page's 768 positions instead (the most work a valid session can ask for).
# The tempo defaults to 171 BPM, which makes the song 30 minutes long.
# GL_NO_WAV=1 leaves the WAV export out (it takes minutes).
set -euo pipefail

exe=${1:-build/dev/grooveloom}
[[ $# -gt 0 ]] && shift
dense=0
wavOnly=0
tempo=171
while [[ $# -gt 0 ]]; do
    case $1 in
        --dense) dense=1 ;;
        --wav-only) wavOnly=1 ;;
        --tempo) tempo=$2; shift ;;
        *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

work=$(mktemp -d /tmp/gl-largest-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"

python3 - "$work/song.grs" "$dense" <<'PY'
import sys
path, dense = sys.argv[1], sys.argv[2] == "1"
pageTicks, barTicks = 768, 48
out = ["<Grooveloom Session>", "fileVersion=2.6", "style=10", "bpm=120", "key=0",
       "loopStart=-1", "loopEnd=-1", "loopMode=2", "loopRegionActive=false",
       "autoCymbal=true", "autoCymbal_nthBar=4"]
step = 1 if dense else 12
pointStep = 1 if dense else barTicks
for p in range(36):
    out.append("<chord page %d>" % p)
    for i in range(pageTicks // step):
        root = (i * 5 + p) % 12
        out += ["<chords>", "key=%d" % root, "variant=%d" % ((i + p) % 40), "inversion=%d" % (i % 3),
                "bass=%d" % root, "autoBass=true", "bassOctave=false", "len=%d" % step, "</chords>"]
    for pos in range(0, pageTicks, pointStep):
        k = pos // pointStep
        out += ["<apoints>", "pos=%d" % pos, "arrangeEnabled=true", "fillEnabled=true",
                "mDrums=%d" % (k % 4), "mBass=%d" % (k % 3), "mChords=%d" % (k % 3),
                "oKick=true", "oSnare=true", "oHihat=true", "oPerc=true", "oA=true", "oB=true", "oC=true",
                "cym=%d" % (k % 2), "</apoints>"]
    out.append("pageZoom=8")
    out.append("</chord page %d>" % p)
out.append("<pageSlots>")
out += ["i=%d" % (s % 36) for s in range(80)]
out.append("</pageSlots>")
out.append("</Grooveloom Session>")
open(path, "w").write("\n".join(out) + "\n")
PY

echo "session: $(stat -c %s "$work/song.grs") bytes, tempo $tempo"
types=(mid txt wav)
[[ $wavOnly == 1 ]] && types=(wav)
[[ -n ${GL_NO_WAV:-} ]] && types=(mid txt)
for type in "${types[@]}"; do
    /usr/bin/time -v "$exe" --config-dir "$work/config" --tempo "$tempo" --seed 1 \
        -o "$work/song.$type" "$work/song.grs" 2> "$work/time.txt" >/dev/null || {
        cat "$work/time.txt" >&2; exit 1; }
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    printf '%-4s %10d bytes  wall %8s  peak RSS %7.1f MB\n' "$type" "$(stat -c %s "$work/song.$type")" "$wall" \
        "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')"
done
