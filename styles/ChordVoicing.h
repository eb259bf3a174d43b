#pragma once

#include <array>

#include "common/Llist.h"
#include "model/GrChord.h"

class ChordTypes;
class StyleFile;

/// Up to ten keys produced for one pattern note; a fixed array, so mapping a
/// note never allocates.
struct VoicedKeys {
    static constexpr int capacity = 10;
    std::array<int, capacity> keys{};
    int count = 0;

    void add(int key) {
        if (count < capacity) keys[static_cast<std::size_t>(count++)] = key;
    }
    const int* begin() const { return keys.data(); }
    const int* end() const { return keys.data() + count; }
};

/// The voicing switches of the session that change how chords are voiced.
struct VoicingSwitches {
    bool rootlessVoicing = false;
    bool rootlessVoicing_slashChords = false;
    bool drop2Voicing = false;
};

/// Turns C-major style patterns into the pitches of the sounding chord. It
/// keeps the current chord's voicing, an extended voicing for each voiced
/// chord track, and maps pattern notes through them.
///
/// Values are semitones relative to C of the pattern scale; the absolute key
/// of a voicing note is the note plus `registerOffset`.
class ChordVoicing {
public:
    static constexpr int trackCount = 7;
    static constexpr int extendedSize = 10;

    explicit ChordVoicing(const ChordTypes& types) : types_(&types) {}

    /// Recomputes the voicing and the track voicings for `chord`. Called on
    /// every chord change before the renderers run, and before a chord is
    /// auditioned.
    void refresh(const GrChord& chord, const VoicingSwitches& switches, const StyleFile& style);

    /// The key for a low pattern note (bass tracks, and keys below the split
    /// on chord tracks).
    int bassNote(int key) const;
    /// The key for a pattern note of a mapped chord track (type 2).
    int mappedChordNote(int key) const;
    /// The keys for a pattern key of a voiced chord track (type 3): 60 is the
    /// whole chord, 72 + n the voice n of the track's extended voicing.
    VoicedKeys voicedNotes(int key, int trackIndex) const;

    const Llist<int>& voicing() const { return voicing_; }
    const Llist<int>& trackVoicing(int trackIndex) const;
    bool topDown() const { return topDown_; }
    int registerOffset() const { return registerOffset_; }
    /// The chord of the last refresh.
    const GrChord& chord() const { return chord_; }

    /// Copies `source` and appends chord tones upward until it holds ten notes.
    static Llist<int> extend(const Llist<int>& source);

private:
    const ChordTypes* types_;
    GrChord chord_;
    Llist<int> voicing_;
    std::array<Llist<int>, trackCount> trackVoicings_;
    Llist<int> emptyVoicing_;
    bool topDown_ = false;
    int registerOffset_ = 36;
};
