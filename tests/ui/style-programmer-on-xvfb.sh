#!/bin/bash
# On an X server (run under xvfb-run): starts the program with empty settings
# and user folders, opens the Style Programmer with its hot key, paints a note
# in the top row of the grid, presses "S" and looks for the saved style file
# in the user's style folder. Usage: style-programmer-on-xvfb.sh PROGRAM DATA_DIR
set -u
exe=$1
data=$2
tmp=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shipped_before=$(ls -l "$data/Styles" | md5sum)
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
"$exe" --config-dir "$tmp/config" --data-dir "$data" >"$tmp/out.log" 2>&1 &
pid=$!

# Waits for a top-level window titled exactly $1 and prints its id and the
# screen position of its client area ("ID X Y").
wait_for_window() {
    local line=
    for _ in $(seq 200); do
        line=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | head -1)
        if [ -n "$line" ]; then
            # ... 987x614+146+93  +146+93: the last pair is the absolute position.
            echo "$line" | awk '{ split($NF, p, "+"); print $1, p[2], p[3] }'
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

main=$(wait_for_window "Grooveloom") || fail "the main window did not appear: $(cat "$tmp/out.log")"
read -r _ main_x main_y <<<"$main"
sleep 1
# Focus the main window with a click on its display, then the hot key.
xdotool mousemove $((main_x + 400)) $((main_y + 300)) click 1
sleep 0.3
xdotool key ctrl+e
programmer=$(wait_for_window "Style Programmer") || fail "Ctrl+E did not open the Style Programmer"
read -r _ X Y <<<"$programmer"
sleep 0.5
# Column 5 of the top row (key 81), then the "S" button.
xdotool mousemove $((X + 135)) $((Y + 37)) click 1
sleep 0.3
xdotool mousemove $((X + 927)) $((Y + 195)) click 1
for _ in $(seq 50); do
    saved=$(ls "$XDG_DATA_HOME/grooveloom/Styles/"*.gms 2>/dev/null | head -1)
    [ -n "$saved" ] && break
    sleep 0.1
done
[ -n "${saved:-}" ] || fail "no style was saved in the user's folder"
grep -q '^81;100;5;1$' "$saved" || fail "the saved style lacks the painted note: $saved"
[ "$(ls -l "$data/Styles" | md5sum)" = "$shipped_before" ] || fail "the shipped style folder changed"
echo "saved $(basename "$saved") with the new note"
