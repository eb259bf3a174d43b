# Shell functions shared by the scripts that drive the program with xdotool
# on an X server. Source this file; the caller keeps the program's process id
# in `pid`. Windows are found by their class and size: SDL also makes 1 × 1
# helper windows of the same class and no name.

# The visible window of the program whose geometry is $1 (e.g. 987x614).
window_of_size() {
    local w
    for w in $(xdotool search --onlyvisible --class grooveloom 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q "geometry $1+"; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

# Waits up to $2 seconds for a window of size $1; fails at once when the
# program has ended.
wait_for_window() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        window_of_size "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds until window $1 is no longer shown.
wait_gone() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
        sleep 0.1
    done
    return 1
}

# Clicks at client pixel ($2, $3) of window $1, with time for the program to
# see the pointer arrive before the press.
click() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.15 click 1 sleep 0.35
}

# Says whether the program still runs or how it ended, so that a failing
# run's log shows why; clears `pid` once the program is reaped.
report_program() {
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        echo "$1the program is still running" >&2
    else
        local status=0
        wait "$pid" 2>/dev/null || status=$?
        echo "$1the program exited with status $status" >&2
        pid=
    fi
}
