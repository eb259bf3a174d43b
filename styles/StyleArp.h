#pragma once

#include "common/Llist.h"
#include "files/format/TextStream.h"
#include "styles/StyleNote.h"

/// The pattern of one style track: a loop of notes on the style's step grid,
/// stored in the block "arp" of a style file.
///
/// Besides the stored fields it carries values derived from the notes by
/// `analyse`, which the renderers use; they are never written to the file.
class StyleArp : public TextStream {
public:
    /// Highest number of voices a voiced chord part may ask for.
    static constexpr int maxStrumHeight = 10;
    /// The longest pattern in steps (16 bars of the finest grid).
    static constexpr int maxLength = 16 * 4 * 8;
    /// The most notes a pattern keeps; more are dropped when read.
    static constexpr int maxNotes = 8192;

    /// After reading: the length within 1 to `maxLength`, notes on the
    /// pattern (others dropped), keys 0-127, velocities 1-127, at most
    /// `maxNotes` notes. True when notes beyond `maxNotes` were dropped.
    bool keepWithinLimits();

    StyleArp();

    // Stored fields.
    /// Pattern length in steps; the pattern repeats every `length` steps.
    int length = 16;
    /// Voiced chord parts only: voices of the track's extended voicing, 0..10.
    int strumHeight = 0;
    /// The last read dropped notes beyond `maxNotes` (not stored).
    bool notesCapped = false;
    /// The notes, in any order.
    Llist<StyleNote> notes;

    // Values derived by `analyse`.
    /// Drums: one note per kick key (35, 36) present, at its loudest velocity.
    Llist<StyleNote> kickNotes;
    /// Drums: one note per snare key (37-40) present, at its loudest velocity.
    Llist<StyleNote> snareNotes;
    /// Key and velocity of the loudest entry of `snareNotes`.
    int snareKey = 40;
    int snareVelocity = 100;
    /// Drums: loudest velocity among hi-hat (42, 46) and ride (51, 53, 59) notes.
    int hihatVelocity = 80;
    /// Drums: the notes that Drum Break mode plays.
    Llist<StyleNote> breakHits;
    /// Bass and chord parts: the notes below the split key at the earliest
    /// position occupied by such notes.
    Llist<StyleNote> firstLowNotes;
    /// Bass and chord parts: the notes at or above the split key at the
    /// earliest position occupied by such notes.
    Llist<StyleNote> firstHighNotes;

    void exchange() override;

    /// Recomputes the derived values. `trackType` is the owning track's type
    /// (0 drums, 1 bass, 2 and 3 chord parts); `newDrumSet` selects the break
    /// hits of styles numbered 320 and above.
    void analyse(int trackType, bool newDrumSet);

    /// Pattern equality: length, strum height and the notes in list order.
    /// Derived values and scratch lines do not count.
    bool samePattern(const StyleArp& other) const;
    bool operator==(const StyleArp& other) const { return samePattern(other); }
};
