#include "styles/Arpeggio.h"

#include "common/RandomSource.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "styles/ChordVoicing.h"
#include "styles/DrumRenderer.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

namespace {

constexpr int tenorSaxProgram = 66;

int wrap(int value, int length) { return ((value % length) + length) % length; }

// Beats (1-4) let through by each gate choice; choice 0 is the style's own.
constexpr int gateBeats[15] = {
    0b1111,                                // style's
    0b0001, 0b0010, 0b0100, 0b1000,        // 1, 2, 3, 4
    0b0011, 0b0101, 0b1001, 0b0110, 0b1010, 0b1100,  // 12, 13, 14, 23, 24, 34
    0b0111, 0b1011, 0b1101,                // 123, 124, 134
    0b1110,                                // 234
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
    lastSectionMode_ = 0;
    lastLayerOn_ = false;
    track_ = StyleTrack{};
    track_.type = StyleTrack::Bass;
    track_.mode = StyleTrack::On;
}

void Arpeggio::load(const StyleTrack& track) {
    loaded_ = true;
    track_ = track;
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

void Arpeggio::renderStep(const RenderContext& context, Instrument& instrument, bool chordChanged, bool chordStarts,
                          bool pointStarts, bool cymbalPoint, bool lastStepOfChord) {
    if (!loaded_) return;
    if (track_.type == StyleTrack::Drums) {
        DrumRenderer drums(context, track_, instrument, cymbalStruck_);
        drums.step(chordStarts, pointStarts, cymbalPoint);
        return;
    }
    pitchedStep(context, instrument, chordChanged, chordStarts, pointStarts, lastStepOfChord);
}

void Arpeggio::pitchedStep(const RenderContext& context, Instrument& instrument, bool a, bool b, bool c,
                           bool last) {
    const StyleArp& arp = track_.arp;
    if (arp.length < 1) return;
    const int p = wrap(context.styleStep, arp.length);
    const int split = track_.splitKey();
    const bool bass = track_.type == StyleTrack::Bass;
    const GrAPoint& record = context.record;

    int m = bass ? record.mBass : record.mChords;
    if (instrument.program == tenorSaxProgram && m == 1) m = 2;

    bool layerOn = true;
    if (!bass) layerOn = track_.abc == 1 ? record.oA : track_.abc == 2 ? record.oB : record.oC;

    bool changed = m != lastSectionMode_ || layerOn != lastLayerOn_;
    lastSectionMode_ = m;
    lastLayerOn_ = layerOn;
    if (instrument.retrigger) {
        instrument.retrigger = false;
        changed = true;
    }
    if (fresh_) {
        fresh_ = false;
        changed = false;
    }

    bool open = true;
    if (track_.type > 1 && track_.mode != StyleTrack::Hit && track_.mode != StyleTrack::Inf) {
        open = gateOpen(record.gateChoice, context.styleStep, context.style.stepsPerBeat, context.style.stepsPerBar);
    }

    const bool b0 = b;
    if (a || changed) {
        instrument.stopAll(true);
        const bool held = track_.mode == StyleTrack::Sus || track_.mode == StyleTrack::Hit ||
                          track_.mode == StyleTrack::Inf;
        if ((m == 0 && held) || m == 1) instrument.requestPedal();
        a = true;
        b = true;
    }
    if (a) lowPlayed_ = false;

    if ((m == 1 || m == 2) && !b && !c) return;
    if (m == 2 && !c && !b0) return;
    if (m == 3 || !layerOn) return;

    notes_.clear();
    if (m == 0 && open) {
        collectNormal(context, p, split, a, b, last);
    } else if (m == 1 || m == 2) {
        collectHeld(context, m, split);
    }
    if (notes_.empty()) return;

    if (!bass) {
        const GrSessionMix& mix = context.core.sessionMix;
        const double layerLevel = track_.abc == 2 ? mix.mixB : track_.abc == 3 ? mix.mixC : mix.mixA;
        if (layerLevel == 0.0) return;
    }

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

void Arpeggio::collectNormal(const RenderContext& context, int p, int split, bool a, bool b, bool last) {
    const StyleArp& arp = track_.arp;
    const int mode = track_.mode;

    if (mode == StyleTrack::On || mode == StyleTrack::Sus) {
        for (const StyleNote& note : arp.notes) {
            if (note.pos == p) notes_.push_back(note);
        }
    } else if ((mode == StyleTrack::Hit && b) || (mode == StyleTrack::Inf && a)) {
        for (const StyleNote& note : arp.notes) {
            if (note.pos == 0) notes_.push_back(note);
        }
    }

    // A sustained part that changes chord on a step without notes still
    // sounds the new chord.
    if (track_.fillSusNotes && a && mode == StyleTrack::Sus && notes_.empty()) {
        for (const StyleNote& note : arp.notes) {
            if (note.pos == 0) notes_.push_back(note);
        }
    }

    // A chord start without a root in the low register within half a beat
    // gets the low notes of the pattern's start, so the bass names the chord.
    if (track_.fillBassNotes && b && mode != StyleTrack::Inf) {
        const int reach = p + context.core.stepsPerBeat() / 2;
        bool fill = true;
        for (const StyleNote& note : arp.notes) {
            if (note.key < split && note.pos >= p && note.pos <= reach) {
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
        notes_.front().key = 48;
    }

    if (track_.type == StyleTrack::VoicedChords && track_.fillEmptyChords &&
        (mode == StyleTrack::On || mode == StyleTrack::Sus)) {
        addEmptyChordHit(context, p, b, last);
    }
}

void Arpeggio::addEmptyChordHit(const RenderContext& context, int p, bool b, bool last) {
    const GrCore& core = context.core;
    const int n = static_cast<int>(context.position + 0.5);
    const int length = core.stepsPerBar() * core.currentChord.len / 48;

    // Pattern notes on a chord's last step would only clip into the next chord.
    if (last) notes_.clear();

    if (b) {
        bool chordNote = false;
        for (const StyleNote& note : track_.arp.notes) {
            if (p <= note.pos && note.pos < p + length && p + length != note.pos + 1 && note.key >= 60 &&
                note.key <= 71) {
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

void Arpeggio::collectHeld(const RenderContext& context, int m, int split) {
    const StyleArp& arp = track_.arp;
    for (const StyleNote& note : arp.firstLowNotes) notes_.push_back(note);
    if (track_.type == StyleTrack::Bass && notes_.size() == 1 && notes_.front().key % 12 != 0) {
        notes_.front().key = 48;
    }

    if (arp.firstHighNotes.count() == 1) {
        const StyleNote& high = arp.firstHighNotes.get(0);
        notes_.push_back(StyleNote{high.key == 60 ? 60 : 72, high.vel, 0, 1.0});
    } else {
        for (const StyleNote& high : arp.firstHighNotes) notes_.push_back(StyleNote{high.key, high.vel, 0, 1.0});
    }

    const int percent = m == 1 ? track_.susVolume : track_.breakVolume;
    if (percent != 100) {
        for (StyleNote& note : notes_) note.vel = static_cast<int>(note.vel * percent * 0.01);
    }

    if (m == 2) {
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

void Arpeggio::playPitched(const RenderContext& context, Instrument& instrument, int key, int velocity,
                           double length, bool low) {
    key += track_.key;
    // Keys are raised into the audible range; a guard against a wildly negative
    // transposition keeps the loop short.
    if (key < 28) key += ((28 - key + 11) / 12) * 12;
    if (track_.type == StyleTrack::Bass && context.core.currentChord.bassOctave) {
        velocity = static_cast<int>(velocity * 0.95);
    }
    instrument.playNote(key, velocity, length, low);
}
