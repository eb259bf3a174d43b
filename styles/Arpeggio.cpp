#include "styles/Arpeggio.h"

#include <algorithm>

#include "common/RandomSource.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "model/GrPage.h"
#include "styles/ChordVoicing.h"
#include "styles/DrumRenderer.h"
#include "styles/Instrument.h"
#include "styles/LevelApplier.h"
#include "styles/StyleFile.h"

namespace {

constexpr int tenorSaxProgram = 66;
// The C the bass falls back to when its single note is no root.
constexpr int bassRootKey = 48;

int wrap(int value, int length) { return ((value % length) + length) % length; }

// Beats (1-4) let through by each gate choice; choice 0 is the style's own.
constexpr int gateBeats[15] = {
    0b1111,                                          // style's
    0b0001, 0b0010, 0b0100, 0b1000,                  // 1, 2, 3, 4
    0b0011, 0b0101, 0b1001, 0b0110, 0b1010, 0b1100,  // 12, 13, 14, 23, 24, 34
    0b0111, 0b1011, 0b1101,                          // 123, 124, 134
    0b1110,                                          // 234
};

}  // namespace

Arpeggio::Arpeggio(int index) : index_(index) {
    notes_.reserve(reservedNotes);
    reset();
}

void Arpeggio::reset() {
    loaded_ = false;
    fresh_ = true;
    cymbalStruck_ = false;
    lowPlayed_ = false;
    hitStep_ = -1;
    hitLength_ = 0;
    lastSectionMode_ = SectionMode::Normal;
    lastLayerOn_ = false;
    track_ = StyleTrack{};
    track_.type = StyleTrack::Bass;
    track_.mode = StyleTrack::On;
    indexPattern();
}

void Arpeggio::load(const StyleTrack& track) {
    loaded_ = true;
    track_ = track;
    indexPattern();
}

void Arpeggio::indexPattern() {
    const StyleArp& arp = track_.arp;
    const int length = std::max(arp.length, 0);
    stepStart_.assign(static_cast<std::size_t>(length) + 1, 0);
    // A count per step, then the starts, then the notes in pattern order.
    // Notes off the pattern's steps are never played on a step, so they are left out.
    for (const StyleNote& note : arp.notes)
        if (note.pos >= 0 && note.pos < length) ++stepStart_[static_cast<std::size_t>(note.pos) + 1];
    for (int step = 0; step < length; ++step)
        stepStart_[static_cast<std::size_t>(step) + 1] += stepStart_[static_cast<std::size_t>(step)];
    byStep_.resize(static_cast<std::size_t>(stepStart_.back()));
    std::vector<int> next(stepStart_.begin(), stepStart_.end() - 1);
    for (const StyleNote& note : arp.notes)
        if (note.pos >= 0 && note.pos < length)
            byStep_[static_cast<std::size_t>(next[static_cast<std::size_t>(note.pos)]++)] = note;
    quietSteps_ = track_.type != StyleTrack::Drums && arp.length >= 1 &&
                  !(track_.type == StyleTrack::VoicedChords && track_.fillEmptyChords);
}

void Arpeggio::rewind() {
    fresh_ = true;
    hitStep_ = -1;
}

bool Arpeggio::gateOpen(int gateChoice, int styleStep, int stepsPerBeat, int stepsPerBar) {
    if (gateChoice <= 0 || gateChoice >= 15) return true;
    const int beatLength = std::max(stepsPerBeat, 1);
    const int inBar = wrap(styleStep, std::max(stepsPerBar, 1));
    const int beat = inBar / beatLength;  // 0-based; a fifth beat is never in
    if (beat > 3) return false;
    return (gateBeats[gateChoice] >> beat) & 1;
}

void Arpeggio::drumStep(const RenderContext& context, Instrument& instrument, bool chordStarts, bool pointStarts,
                        bool cymbalPoint) {
    DrumRenderer drums(context, track_, instrument, cymbalStruck_, this);
    drums.step(chordStarts, pointStarts, cymbalPoint);
}

void Arpeggio::pitchedStep(const RenderContext& context, Instrument& instrument, bool chordChanged, bool chordStarts,
                           bool pointStarts, bool lastStepOfChord) {
    const StyleArp& arp = track_.arp;
    if (arp.length < 1) return;
    const int patternStep = wrap(context.styleStep, arp.length);
    const int split = track_.splitKey();
    const bool bass = track_.type == StyleTrack::Bass;
    const GrAPoint& record = context.record;

    SectionMode mode = bass ? record.mBass : record.mChords;
    // A tenor sax plays Sustain as Break.
    if (instrument.program == tenorSaxProgram && mode == SectionMode::Sustain) mode = SectionMode::Break;

    const bool layerOn = layerSwitchOn(record, track_);

    bool partChanged = mode != lastSectionMode_ || layerOn != lastLayerOn_;
    lastSectionMode_ = mode;
    lastLayerOn_ = layerOn;
    if (instrument.retrigger) {
        instrument.retrigger = false;
        partChanged = true;
    }
    if (fresh_) {
        fresh_ = false;
        partChanged = false;
    }

    // Most steps of a Normal part start no chord and hold no pattern note:
    // collecting would add nothing (hits and fills wait for a chord start or
    // change, the bass root guard for a note), unless empty chords get hits,
    // whose pending hit is due on a step of its own.
    if (mode == SectionMode::Normal && !chordChanged && !chordStarts && !partChanged &&
        !(track_.type == StyleTrack::VoicedChords && track_.fillEmptyChords)) {
        const auto step = static_cast<std::size_t>(wrap(context.styleStep, arp.length));
        if (step + 1 >= stepStart_.size() || stepStart_[step] == stepStart_[step + 1]) return;
    }

    bool gateOpenNow = true;
    if (track_.type > StyleTrack::Bass && track_.mode != StyleTrack::Hit && track_.mode != StyleTrack::Inf) {
        gateOpenNow =
            gateOpen(record.gateChoice, context.styleStep, context.style.stepsPerBeat, context.style.stepsPerBar);
    }

    // A part change restarts the part as a chord change would; `chordStartedHere`
    // keeps whether a chord really starts on this step.
    const bool chordStartedHere = chordStarts;
    if (chordChanged || partChanged) {
        instrument.stopAll(true);
        const bool held =
            track_.mode == StyleTrack::Sus || track_.mode == StyleTrack::Hit || track_.mode == StyleTrack::Inf;
        if ((mode == SectionMode::Normal && held) || mode == SectionMode::Sustain) instrument.requestPedal();
        chordChanged = true;
        chordStarts = true;
    }
    if (chordChanged) lowPlayed_ = false;

    const bool heldMode = mode == SectionMode::Sustain || mode == SectionMode::Break;
    if (heldMode && !chordStarts && !pointStarts) return;
    if (mode == SectionMode::Break && !pointStarts && !chordStartedHere) return;
    if (mode == SectionMode::Off || !layerOn) return;

    notes_.clear();
    if (mode == SectionMode::Normal && gateOpenNow) {
        collectNormal(context, patternStep, split, chordChanged, chordStarts, lastStepOfChord);
    } else if (heldMode) {
        collectHeld(context, mode, split);
    }
    if (notes_.empty()) return;

    if (LevelApplier::layerFactor(context.core.sessionMix, track_.type, track_.abc) == 0.0) return;

    for (const StyleNote& note : notes_) {
        if (note.key < split) {
            playPitched(context, instrument, context.voicing.bassNote(note.key), note.vel, note.len, true);
            lowPlayed_ = true;
        } else if (track_.type == StyleTrack::MappedChords) {
            playPitched(context, instrument, context.voicing.mappedChordNote(note.key), note.vel, note.len, false);
        } else if (track_.type == StyleTrack::VoicedChords) {
            for (int key : context.voicing.voicedNotes(note.key, index_)) {
                playPitched(context, instrument, key, note.vel, note.len, false);
            }
        }
    }
}

void Arpeggio::collectNormal(const RenderContext& context, int patternStep, int split, bool chordChanged,
                             bool chordStarts, bool lastStepOfChord) {
    const StyleArp& arp = track_.arp;
    const int trackMode = track_.mode;

    if (trackMode == StyleTrack::On || trackMode == StyleTrack::Sus) {
        addStepNotes(patternStep);
    } else if ((trackMode == StyleTrack::Hit && chordStarts) || (trackMode == StyleTrack::Inf && chordChanged)) {
        addStepNotes(0);
    }

    // A sustained part that changes chord on a step without notes still
    // sounds the new chord.
    if (track_.fillSusNotes && chordChanged && trackMode == StyleTrack::Sus && notes_.empty()) addStepNotes(0);

    // A chord start without a root in the low register within half a beat
    // gets the low notes of the pattern's start, so the bass names the chord.
    if (track_.fillBassNotes && chordStarts && trackMode != StyleTrack::Inf) {
        const int reach = patternStep + context.core.stepsPerBeat() / 2;
        bool fill = true;
        for (const StyleNote& note : arp.notes) {
            if (note.key < split && note.pos >= patternStep && note.pos <= reach) {
                fill = note.key % 12 != 0;
                break;
            }
        }
        if (fill) {
            std::erase_if(notes_, [split](const StyleNote& note) { return note.key < split; });
            for (const StyleNote& note : arp.notes) {
                if (note.key < split && note.pos == 0) notes_.push_back(note);
            }
        }
    }

    // The first bass note after a chord change is the root.
    if (!track_.fillBassNotes && track_.type == StyleTrack::Bass && !lowPlayed_ && notes_.size() == 1 &&
        notes_.front().key % 12 != 0) {
        notes_.front().key = bassRootKey;
    }

    if (track_.type == StyleTrack::VoicedChords && track_.fillEmptyChords &&
        (trackMode == StyleTrack::On || trackMode == StyleTrack::Sus)) {
        addEmptyChordHit(context, patternStep, chordStarts, lastStepOfChord);
    }
}

std::span<const StyleNote> Arpeggio::stepNotes(int patternStep) const {
    if (patternStep < 0 || patternStep + 1 >= static_cast<int>(stepStart_.size())) return {};
    const auto first = static_cast<std::size_t>(stepStart_[static_cast<std::size_t>(patternStep)]);
    const auto last = static_cast<std::size_t>(stepStart_[static_cast<std::size_t>(patternStep) + 1]);
    return std::span<const StyleNote>(byStep_).subspan(first, last - first);
}

void Arpeggio::addStepNotes(int patternStep) {
    // Most steps of most tracks hold no note.
    for (const StyleNote& note : stepNotes(patternStep)) notes_.push_back(note);
}

void Arpeggio::addEmptyChordHit(const RenderContext& context, int patternStep, bool chordStarts, bool lastStepOfChord) {
    const GrCore& core = context.core;
    const int n = static_cast<int>(context.position + 0.5);
    const int length = core.stepsPerBar() * core.currentChord.len / GrPage::ticksPerBar;

    // Pattern notes on a chord's last step would only clip into the next chord.
    if (lastStepOfChord) notes_.clear();

    if (chordStarts) {
        bool chordNote = false;
        for (const StyleNote& note : track_.arp.notes) {
            const bool withinChord =
                patternStep <= note.pos && note.pos < patternStep + length && patternStep + length != note.pos + 1;
            if (withinChord && note.key >= 60 && note.key <= 71) {
                chordNote = true;
                break;
            }
        }
        if (!chordNote) {
            const int beat = core.stepsPerBeat();
            const int d = beat % 3 == 0 ? 3 : 4;
            int delay = 0;
            if (context.random.below(0.5)) delay = context.random.below(0.5) ? 2 : d;
            delay = std::max(std::min(delay, length - d), 0);
            hitLength_ = length - delay;
            if ((delay > 0 || length == beat) && context.random.below(0.333)) hitLength_ = 1;
            hitStep_ = n + delay;
        }
    }

    if (hitStep_ == n) notes_.push_back(StyleNote{60, 90, 0, static_cast<double>(hitLength_)});
}

void Arpeggio::collectHeld(const RenderContext& context, SectionMode mode, int split) {
    const StyleArp& arp = track_.arp;
    for (const StyleNote& note : arp.firstLowNotes) notes_.push_back(note);
    if (track_.type == StyleTrack::Bass && notes_.size() == 1 && notes_.front().key % 12 != 0) {
        notes_.front().key = bassRootKey;
    }

    if (arp.firstHighNotes.count() == 1) {
        const StyleNote& high = arp.firstHighNotes.get(0);
        notes_.push_back(StyleNote{high.key == 60 ? 60 : 72, high.vel, 0, 1.0});
    } else {
        for (const StyleNote& high : arp.firstHighNotes) notes_.push_back(StyleNote{high.key, high.vel, 0, 1.0});
    }

    const int percent = mode == SectionMode::Sustain ? track_.susVolume : track_.breakVolume;
    if (percent != 100) {
        for (StyleNote& note : notes_) note.vel = static_cast<int>(note.vel * percent * 0.01);
    }

    if (mode == SectionMode::Break) {
        const int beat = context.core.stepsPerBeat();
        for (StyleNote& note : notes_) {
            if (track_.breakLength >= 1) {
                note.len = track_.breakLength;
            } else {
                note.len = beat * (note.key < split ? 1.25 : 1.0);
            }
        }
    }
    for (StyleNote& note : notes_) note.vel = std::min(note.vel, 127);
}

void Arpeggio::playPitched(const RenderContext& context, Instrument& instrument, int key, int velocity, double length,
                           bool low) {
    key += track_.key;
    // Keys are raised into the audible range; a guard against a wildly negative
    // transposition keeps the loop short.
    if (key < 28) key += ((28 - key + 11) / 12) * 12;
    if (track_.type == StyleTrack::Bass && context.core.currentChord.bassOctave) {
        velocity = static_cast<int>(velocity * 0.95);
    }
    instrument.playNote(key, velocity, length, low);
}
