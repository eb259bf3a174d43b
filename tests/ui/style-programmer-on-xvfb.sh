#!/bin/bash
# On an X server (run under xvfb-run): starts the program with empty settings
# and user folders, answers the first-start sound check, opens the Style
# Programmer from the Options menu, closes it with Esc and opens it again
# with its hot key, paints a note in the top row of the grid, presses "S" and
# looks for the saved style file in the user's style folder.
#   style-programmer-on-xvfb.sh PROGRAM DATA_DIR
# Xvfb has no window manager, so the main window is given the keyboard focus
# before each click or key meant for it.
set -u
exe=$1
# shellcheck source=xvfb-helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-helpers.sh"
data=$2
tmp=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
started=$(date +%s%N)
# Progress with the time since the start, so a run that times out shows where it stopped.
step() { echo "$((($(date +%s%N) - started) / 1000000)) ms: $*"; }
# Always says how the program fared, so a log shows why a run failed.
fail() {
    step "FAIL: $*" >&2
    report_program ""
    sed 's/^/  program: /' "$tmp/out.log" >&2
    exit 1
}

shipped_before=$(ls -l "$data/Styles" | md5sum)
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export GROOVELOOM_SCALE=1
"$exe" --config-dir "$tmp/config" --data-dir "$data" >"$tmp/out.log" 2>&1 &
pid=$!
step "started the program"

# The pop-up menu shown now: "ID X Y WIDTH HEIGHT" of a visible window at
# least 40 pixels high that is neither the main window nor the programmer.
shown_menu() {
    local w info
    for w in $(xdotool search --onlyvisible --class grooveloom 2>/dev/null); do
        info=$(xwininfo -id "$w" 2>/dev/null)
        echo "$info" | grep -qE "geometry (987x614|1024x692)\+" && continue
        echo "$info" | awk -v id="$w" '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                        /Width:/ { w = $NF } /Height:/ { h = $NF }
                                        END { if (h >= 40) print id, x, y, w, h }'
    done | head -1
}

# First start: the sound check asks whether a chord was heard; OK closes it.
check=$(wait_for_window 470x271 30) || fail "the sound check did not appear"
click "$check" $((470 - 352 + 52)) $((271 - 48 + 10))
main=$(wait_for_window 987x614 10) || fail "the main window did not appear"
wait_gone "$check" 5 || fail "the sound check stayed open"
step "main window $main"

# The Options menu is the fourth title of the menu bar (y 19..40) at an x
# that depends on the font: clicks from the left, closer together than the
# narrowest title is wide, open the menus one after another (each closed
# again with Esc), and the fourth met is the Options menu.
menus=0 last_x= menu=
for x in $(seq 14 12 260); do
    xdotool windowfocus --sync "$main"
    click "$main" "$x" 30
    # A loaded machine may show the menu late; a click between titles shows none.
    popup=
    for _ in $(seq 15); do
        popup=$(shown_menu)
        [ -n "$popup" ] && break
        sleep 0.1
    done
    [ -n "$popup" ] || continue
    read -r _ px _ _ _ <<<"$popup"
    if [ "$px" != "$last_x" ]; then
        menus=$((menus + 1))
        last_x=$px
    fi
    if [ "$menus" = 4 ]; then
        menu=$popup
        break
    fi
    xdotool key Escape
    read -r popup_id _ <<<"$popup"
    wait_gone "$popup_id" 5 || fail "Esc did not close the menu"
done
[ -n "$menu" ] || fail "clicks on the menu bar did not open the Options menu"
read -r menu_id _ _ _ menu_h <<<"$menu"
step "Options menu $menu_id, $menu_h pixels high"
# "Style Programmer..." is its last row.
click "$menu_id" 40 $((menu_h - 11))
programmer=$(wait_for_window 1024x692 10) || fail "the menu item did not open the Style Programmer"
step "opened from the menu: $programmer"
xdotool windowfocus --sync "$programmer"
xdotool key --window "$programmer" Escape
wait_gone "$programmer" 5 || fail "Esc did not close the Style Programmer"
# Esc in the main window quits: the key must have reached the programmer.
kill -0 "$pid" 2>/dev/null || fail "Esc ended the program instead of closing the Style Programmer"
step "closed with Esc"

xdotool windowfocus --sync "$main"
xdotool key --window "$main" ctrl+e
programmer=$(wait_for_window 1024x692 10) || fail "Ctrl+E did not open the Style Programmer"
step "opened with Ctrl+E"
sleep 0.3
# Column 5 of the top row (key 81), then the "S" button.
click "$programmer" 135 37
click "$programmer" 927 195
saved=
for _ in $(seq 100); do
    saved=$(ls "$XDG_DATA_HOME/grooveloom/Styles/"*.gms 2>/dev/null | head -1)
    [ -n "$saved" ] && break
    sleep 0.1
done
[ -n "$saved" ] || fail "no style was saved in the user's folder"
grep -q '^81;100;5;1$' "$saved" || fail "the saved style lacks the painted note: $saved"
[ "$(ls -l "$data/Styles" | md5sum)" = "$shipped_before" ] || fail "the shipped style folder changed"
step "saved $(basename "$saved") with the new note"
