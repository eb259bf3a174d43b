/*
 * Maps C-based pattern notes onto the sounding chord. `refresh` stores the chord and builds its
 * base tones. It inverts them until the top note reaches a target height and may apply drop 2. It
 * also builds a ten-note extended voicing for each voiced chord track. The mapping methods read
 * only that stored state, so they follow the last refresh.
 */
#include "styles/ChordVoicing.h"

#include <algorithm>

#include "model/ChordTypes.h"
#include "styles/StyleFile.h"

namespace {

// Inversion loops stop after this many rounds. Every inversion moves the
// voicing by at least one semitone, so real chords need far fewer; the cap
// only keeps a damaged chord from hanging playback.
constexpr int maxInversionRounds = 256;

int highest(const Llist<int>& notes) { return notes.get(notes.top()); }

}  // namespace

Llist<int> ChordVoicing::extend(const Llist<int>& source) {
    Llist<int> result;
    result.copy(source);
    if (result.empty()) return result;
    // Each added note shares a pitch class with the source, so the classes
    // to look for stay those of the source: one bit each.
    unsigned classes = 0;
    for (int note : result) classes |= 1u << pitchClassOf(note);
    // Example: {0, 4, 7} has the classes C, E and G, and the loop adds 12, 16, 19, 24, 28, 31 and
    // 36 to reach ten notes. Each candidate starts one semitone above the list's last note, so
    // every added note lies above the one before.
    while (result.count() < extendedSize) {
        int candidate = highest(result) + 1;
        while (((classes >> pitchClassOf(candidate)) & 1u) == 0) ++candidate;
        result.add(candidate);
    }
    return result;
}

void ChordVoicing::refresh(const GrChord& chord, const VoicingSwitches& switches, const StyleFile& style) {
    chord_ = chord;
    if (chord_.variant < 0 || chord_.variant >= types_->count()) chord_.variant = 0;
    const ChordTypes& types = *types_;

    // Non-simple chord types and drop 2 voice from the top down. This choice sets the direction of
    // every inversion search below and the register offset at the end.
    topDown_ = !types.isSimpleType(chord_.variant) || switches.drop2Voicing;
    const Llist<int> base = chord_.chordTones(types, switches.rootlessVoicing, switches.rootlessVoicing_slashChords);

    const Llist<int> extended = extend(base);  // the same start for every voiced track
    for (int i = 0; i < trackCount; ++i) {
        Llist<int>& track = trackVoicings_[static_cast<std::size_t>(i)];
        track.clear();
        const StyleTrack& styleTrack = style.tracks.get(i);
        // A track index beyond the style's tracks, or a track that is not a voiced chord track,
        // keeps an empty list, which `voicedNotes` turns into no keys.
        if (i > style.tracks.top() || styleTrack.type != StyleTrack::VoicedChords) continue;
        const int height = std::min(styleTrack.arp.strumHeight, extendedSize);
        if (height <= 0) continue;
        track = extended;
        // Only an empty chord gets here with fewer notes than the height, because `extend` returns
        // at least ten notes for any other chord.
        if (track.count() < height) continue;
        // One inverter for the whole search: the voice is looked at after every step.
        VoicingInverter inverter(&*track.begin(), track.count());
        // The voice at the strum height is steered: upward until it reaches 30, or downward until
        // it is at or below -3. The search also stops when the inverter has no moves left or the
        // round cap is hit.
        const int* const voice = &*track.begin() + (height - 1);
        for (int round = 0; round < maxInversionRounds && inverter.moves(); ++round) {
            if (!topDown_ && *voice < 30) {
                inverter.up();
            } else if (topDown_ && *voice > -3) {
                inverter.down();
            } else {
                break;
            }
        }
        types.invertVoicing(track, chord_.inversion);
    }

    voicing_.copy(base);
    if (!voicing_.empty()) {
        // With drop 2 the top note stops at 33 or above when rising, or at 0 or below when
        // falling. Without it the limits are 30 and -3.
        const int upperLimit = switches.drop2Voicing ? 33 : 30;
        const int lowerLimit = switches.drop2Voicing ? 0 : -3;
        VoicingInverter inverter(&*voicing_.begin(), voicing_.count());
        const int* const top = &*voicing_.begin() + voicing_.top();
        for (int round = 0; round < maxInversionRounds && inverter.moves(); ++round) {
            if (!topDown_ && *top < upperLimit) {
                inverter.up();
            } else if (topDown_ && *top > lowerLimit) {
                inverter.down();
            } else {
                break;
            }
        }
        types.invertVoicing(voicing_, chord_.inversion);
    }

    // The second-highest note drops an octave and moves to the front, e.g. {0, 4, 7, 11} becomes
    // {-5, 0, 4, 11}. Nothing changes if that lower note is already in the voicing.
    if (switches.drop2Voicing && voicing_.count() >= 4) {
        const int secondHighest = voicing_.get(voicing_.top() - 1);
        const int dropped = secondHighest - 12;
        const bool taken = std::find(voicing_.begin(), voicing_.end(), dropped) != voicing_.end();
        if (!taken) {
            voicing_.remove(voicing_.top() - 1);
            voicing_.insert(dropped, 0);
        }
    }

    // Example: a falling voicing whose top stops at -3 sounds that note at 69; a rising one whose
    // top stops at 30 sounds it at 66.
    registerOffset_ = topDown_ ? 72 : 36;
}

const Llist<int>& ChordVoicing::trackVoicing(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= trackCount) return emptyVoicing_;
    return trackVoicings_[static_cast<std::size_t>(trackIndex)];
}

int ChordVoicing::bassNote(int key) const {
    const int effectiveBass = chord_.effectiveBass();
    const int bass = chord_.signedBass() + (chord_.bassOctave ? 12 : 0);
    int result = 0;
    if (effectiveBass == chord_.root) {
        result = types_->mapPatternDegree(key, chord_.variant) + bass;
    } else {
        const int target = key + bass;
        result = target;
        // For a slash chord, key 0 plays the bass itself. Any other key takes the voicing note
        // whose class lies nearest at or above the target. Notes a unison, a semitone or a seventh
        // above the bass are skipped, and ties keep the earlier note.
        if (pitchClassOf(key) != 0) {
            bool found = false;
            int best = 0;
            int bestDistance = 12;
            for (int v : voicing_) {
                const int aboveBass = pitchClassOf(v - effectiveBass);
                if (aboveBass == 0 || aboveBass == 1 || aboveBass == 10 || aboveBass == 11) continue;
                const int distance = pitchClassOf(v - target);
                if (!found || distance < bestDistance) {
                    found = true;
                    best = v;
                    bestDistance = distance;
                }
            }
            // The voicing note of the chosen class, in the octave of the target.
            if (found) result = pitchClassOf(best) + (target / 12) * 12;
        }
    }
    // Results of 64 or more drop one octave, so 65 becomes 53.
    if (result >= 64) result -= 12;
    return result;
}

int ChordVoicing::mappedChordNote(int key) const {
    return types_->mapPatternDegree(key, chord_.variant) + chord_.signedRoot();
}

VoicedKeys ChordVoicing::voicedNotes(int key, int trackIndex) const {
    VoicedKeys out;
    if (voicing_.empty()) return out;
    if (key == 60) {
        for (int note : voicing_) out.add(note + registerOffset_);
    } else if (key >= 72) {
        const Llist<int>& track = trackVoicing(trackIndex);
        const int voice = key - 72;
        if (track.inRange(voice)) out.add(track.get(voice) + registerOffset_);
    }
    return out;
}
