#!/usr/bin/env bash
# Exports every shipped sample and the 576-bar benchmark session with two
# builds and compares the files byte for byte: MIDI formats 0 and 1, the chord
# text and the session, each with and without a fixed seed. Run it before and
# after a change to the export path:
#
#   bench/export_identity.sh REFERENCE_BUILD_DIR [BUILD_DIR]
#
# BUILD_DIR defaults to build/rel. Prints one line per difference and the
# totals; the exit status is 1 when any file differs or an export fails.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
[[ $# -ge 1 ]] || { echo "usage: $0 REFERENCE_BUILD_DIR [BUILD_DIR]" >&2; exit 2; }
reference="$1/grooveloom"
candidate="${2:-$here/build/rel}/grooveloom"
for exe in "$reference" "$candidate"; do
    [[ -x $exe ]] || { echo "no program at $exe" >&2; exit 2; }
done

work="$(mktemp -d /tmp/gl-identity-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Fresh settings, so that both builds export with the defaults.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME" "$work/a" "$work/b"

sessions=("$here"/data/Samples/*.grs)
python3 "$here/bench/song576.py" "$work/song576.grs" "$work/song576.mma"
sessions+=("$work/song576.grs")

compared=0
differ=0
for session in "${sessions[@]}"; do
    name="$(basename "$session" .grs)"
    for seed in none 7; do
        seeded=()
        [[ $seed == none ]] || seeded=(--seed "$seed")
        for kind in f0.mid f1.mid txt grs; do
            options=("${seeded[@]}")
            case $kind in
                f0.mid) options+=(--midi-format 0) ;;
                f1.mid) options+=(--midi-format 1) ;;
            esac
            file="$name.$seed.$kind"
            for side in a b; do
                exe="$reference"
                [[ $side == a ]] || exe="$candidate"
                if ! "$exe" "${options[@]}" -o "$work/$side/$file" "$session" >"$work/$side.log" 2>&1; then
                    echo "export failed ($side): $file: $(head -c 300 "$work/$side.log")"
                    differ=$((differ + 1))
                fi
            done
            compared=$((compared + 1))
            if ! cmp -s "$work/a/$file" "$work/b/$file"; then
                echo "differs: $file"
                differ=$((differ + 1))
            fi
        done
    done
done
echo "$compared exports compared, $differ differ"
[[ $differ == 0 ]]
