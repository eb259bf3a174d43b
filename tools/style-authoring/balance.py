"""Level trims of drums, bass and chord parts per band style, in decibels.

Measured with tools/check-styles.sh --levels: each part rendered alone on the
sound font the program uses over the first measuring page, RMS level
compared.  The trims move the parts to the middle one of the three (a part
already at full volume cannot rise, and pulls the others down to it), so
that drums, bass and chords sit within 4 dB of each other.  Re-measure and update
after changing a style's instruments, volumes or velocities.

Two styles lean on purpose: the Jazz Ballad's brushes and the Lullaby's toy
percussion stay under the bass and chords, which carry the song; only bass
and chords are balanced there.
"""

# Styles whose drums sit under the band on purpose: the level check compares
# only their bass and chords.
LEANING = {41: "brushes under a ballad", 84: "soft toy percussion under a lullaby"}

# style number: (drums dB, bass dB, chords dB)
TRIMS = {
    10: (0.0, -3.2, -4.6),
    11: (0.0, -4.0, -1.3),
    12: (0.0, -0.3, 2.9),
    13: (0.0, -4.1, 1.0),
    14: (0.0, -4.1, 0.7),
    15: (-1.8, 0.0, 3.5),
    16: (0.0, -2.6, -2.9),
    17: (-1.1, -0.3, 5.7),
    20: (0.0, -3.0, 1.8),
    21: (0.0, -2.6, -1.3),
    22: (0.0, -1.5, 2.8),
    23: (0.0, -2.5, 1.3),
    24: (0.0, -3.0, -0.3),
    25: (0.0, -4.2, -1.8),
    26: (0.0, -2.8, 0.0),
    30: (0.0, -4.6, -1.1),
    31: (0.0, -5.8, -1.2),
    32: (0.0, -3.5, 3.9),
    33: (0.0, -2.3, 2.0),
    40: (0.0, -7.5, 0.0),
    41: (0.0, -5.0, 5.7),
    42: (-0.4, -7.0, 4.8),
    43: (0.0, -7.7, 4.9),
    44: (0.0, -3.8, 2.7),
    45: (0.0, -4.2, 3.5),
    50: (0.0, -5.4, -8.4),
    51: (0.0, -4.6, -7.8),
    52: (0.0, -4.9, 4.4),
    53: (0.0, -2.3, 6.2),
    54: (0.0, -4.9, -6.3),
    55: (0.0, -6.0, -1.4),
    60: (0.0, -1.0, -2.3),
    61: (-3.6, -3.9, 3.2),
    62: (0.0, -7.5, -0.4),
    63: (0.0, -3.6, -3.6),
    64: (0.0, -2.8, 5.8),
    65: (-1.6, -0.5, 5.7),
    66: (0.0, -4.1, 1.3),
    67: (-0.4, -1.7, 6.7),
    68: (0.0, -4.5, 4.9),
    70: (0.0, -2.7, 1.3),
    71: (0.0, -4.3, 0.5),
    72: (0.0, -3.8, 3.3),
    73: (0.0, -3.9, 0.8),
    74: (0.0, -5.0, 1.2),
    75: (0.0, -8.1, -0.5),
    80: (-0.4, 0.0, 4.2),
    81: (0.0, -2.3, 1.2),
    82: (0.0, -4.8, 0.3),
    83: (0.0, -2.4, 0.9),
    84: (0.0, 0.0, 5.8),
}
