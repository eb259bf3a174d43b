#!/usr/bin/env bash
# Whole-process times of the commands a user types: the version line and a
# headless export of a shipped sample. Usage:
#   bench/process_times.sh [path/to/grooveloom] [runs]
# Build Release first (cmake -DCMAKE_BUILD_TYPE=Release). Uses hyperfine when
# it is installed, else a plain loop; both print the median in milliseconds.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$here/build/rel/grooveloom}"
runs="${2:-30}"
sample="$here/data/Samples/Pop Song with Intro, Verse and Chorus.grs"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

[ -x "$exe" ] || { echo "no program at $exe" >&2; exit 1; }

# Each command as an argument vector, no shell in between.
version=("$exe" --version)
export_cmd=("$exe" "$sample" -o "$out/x.mid")

median_ms() {  # runs the given command $runs times, prints the median
    local times=() start end i
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.2f", m/1000}'
}

hyper_median_ms() {  # the same through hyperfine
    local json="$out/h.json" cmd="" arg
    for arg in "$@"; do cmd+="$(printf '%q ' "$arg")"; done
    hyperfine -N --warmup 3 --runs "$runs" --style none --export-json "$json" "$cmd" >/dev/null 2>&1
    python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$json"
}

measure() {
    if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
        hyper_median_ms "$@"
    else
        "$@" >/dev/null 2>&1 || true  # warm the file cache
        median_ms "$@"
    fi
}

"${export_cmd[@]}" >/dev/null || { echo "the export failed" >&2; exit 1; }
printf 'grooveloom --version         median %8s ms\n' "$(measure "${version[@]}")"
printf 'grooveloom <sample> -o x.mid median %8s ms\n' "$(measure "${export_cmd[@]}")"
