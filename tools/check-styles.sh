#!/bin/sh
# Renders every shipped style over a test progression and checks the notes
# and the audio level; see tools/check-styles.py for the options.
# Debian's Python is used because the check reads MIDI files with python3-mido.
exec /usr/bin/python3 "$(dirname "$0")/check-styles.py" "$@"
