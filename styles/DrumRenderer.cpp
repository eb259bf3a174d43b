/*
 * Plays one drum track for one step. `step` first settles the cymbals from the arrangement point,
 * the automatic cymbal interval and page starts, and writes the result into the caller's flag.
 * From then on `drumNote` drops every further cymbal on that step. Then, by the point's drum mode,
 * Normal plays the pattern notes of the current pattern step followed by the generated kick, snare
 * and hi-hat variations. Break plays the break hits on chord or point starts, and every other mode
 * plays nothing.
 */
#include "styles/DrumRenderer.h"

#include <algorithm>
#include <initializer_list>

#include "common/RandomSource.h"
#include "model/DrumKeys.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "styles/Arpeggio.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

namespace {

// The automatic and page-start cymbal.
constexpr int crashVelocity = 65;

bool oneOf(int c, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), c) != values.end();
}
// Always gives 0 .. length - 1, even for negative values: wrap(-1, 4) is 3. The length must be
// positive.
int wrap(int value, int length) { return ((value % length) + length) % length; }

// No hit.
constexpr double none = -1.0;

// The first six kick and snare variations are the same plain grid: the bar's
// first sixteenth, every beat, every off-beat, every eighth, beats 1 and 3,
// beats 2 and 4.
double gridHit(int v, int c) {
    switch (v) {
        case 0: return c == 0 ? 1.0 : none;
        case 1: return c % 4 == 0 ? 1.0 : none;
        case 2: return c % 4 == 2 ? 1.0 : none;
        case 3: return c % 2 == 0 ? 1.0 : none;
        case 4: return c % 8 == 0 ? 1.0 : none;
        case 5: return c % 8 == 4 ? 1.0 : none;
        default: return none;
    }
}

}  // namespace

// `cymbalStruck` is the caller's flag and is written by `step`. `pattern` may be null, and then
// the pattern's notes are scanned on every step.
DrumRenderer::DrumRenderer(const RenderContext& context, const StyleTrack& track, Instrument& instrument,
                           bool& cymbalStruck, const Arpeggio* pattern)
    : context_(context), track_(track), instrument_(instrument), cymbalStruck_(cymbalStruck), pattern_(pattern) {}

// The accent comes from the position inside the beat, e.g. c = 5 gives 0.65.
double DrumRenderer::kickSnareAccent(int c) {
    static constexpr double accents[4] = {1.0, 0.65, 0.85, 0.7};
    return accents[wrap(c, 4)];
}

double DrumRenderer::hihatAccent(int c) {
    static constexpr double accents[4] = {1.0, 0.53, 0.77, 0.57};
    return accents[wrap(c, 4)];
}

void DrumRenderer::step(bool chordStarts, bool pointStarts, bool cymbalPoint) {
    // The flag must be cleared before `cymbals` runs. `drumNote` reads it, so last step's value
    // would otherwise block this step's crash. Once set, cymbal notes from the pattern and the
    // variations are dropped.
    cymbalStruck_ = false;
    cymbalStruck_ = cymbals(cymbalPoint);

    const GrAPoint& record = context_.record;
    const DrumMode mode = record.effectiveDrumMode();

    if (mode == DrumMode::Normal) {
        const StyleArp& arp = track_.arp;
        // A zero length is read as sixteen steps so that the wrap never divides by zero.
        const int length = arp.length < 1 ? 16 : arp.length;
        const int p = wrap(context_.styleStep, length);
        if (pattern_ && arp.length >= 1) {
            for (const StyleNote& note : pattern_->stepNotes(p)) patternNote(note);
        } else {
            // An empty length plays as sixteen steps, which no index covers.
            for (const StyleNote& note : arp.notes) {
                if (note.pos == p) patternNote(note);
            }
        }
        variations();
    } else if (mode == DrumMode::Break && (chordStarts || pointStarts)) {
        for (const StyleNote& hit : track_.arp.breakHits) {
            if (record.drumNoteEnabled(hit.key)) drumNote(hit.key, hit.vel);
        }
    }
}

void DrumRenderer::patternNote(const StyleNote& note) {
    const GrAPoint& record = context_.record;
    if (!record.drumNoteEnabled(note.key)) return;
    // A kick, hi-hat or snare choice above 0 hands that drum to the variation generator, so its
    // pattern notes stay silent.
    if (GrAPoint::isKick(note.key) && record.kickChoice > 0) return;
    if (GrAPoint::isHihat(note.key) && record.hihatChoice > 0) return;
    if (GrAPoint::isSnare(note.key) && record.snareChoice > 0) return;
    // A chosen snare sound replaces the pattern's snare key. The note's own velocity is passed, so
    // the factor 0.0 goes unused.
    if (GrAPoint::isSnare(note.key) && record.snareSoundChoice > 0) {
        snareSound(0.0, note.vel);
    } else {
        drumNote(note.key, note.vel);
    }
}

bool DrumRenderer::cymbals(bool cymbalPoint) {
    const GrAPoint& record = context_.record;
    const GrCore& core = context_.core;
    bool pointStruck = false;
    bool muted = false;
    // A cymbal point whose hit has no note mutes the automatic and page-start crashes for this
    // step.
    if (cymbalPoint && record.fillEnabled) {
        const CymbalHit hit = GrAPoint::cymbalHit(record.cym);
        if (hit.note >= 0) {
            drumNote(hit.note, hit.velocity);
            pointStruck = true;
        } else {
            muted = true;
        }
    }

    bool autoStruck = false;
    if (core.autoCymbal && !pointStruck && !muted) {
        const int n = core.autoCymbal_nthBar != 0 ? core.autoCymbal_nthBar : context_.style.autoCymbal_nthBar;
        // A session interval of 0 falls back to the style's interval. Example: n = 4 on a 16-step
        // bar crashes on style steps 0, 64, 128 and so on.
        if (n > 0 && wrap(context_.styleStep, n * core.stepsPerBar()) == 0) {
            drumNote(DrumKey::crash, crashVelocity);
            autoStruck = true;
        }
    }

    // Not exclusive with the automatic cymbal: on a page start that is also a
    // cymbal bar both strike, and the instrument retriggers the one crash.
    bool pageStruck = false;
    if (core.cymbalOnPageStart && !pointStruck && !muted && context_.pageStep == 0) {
        drumNote(DrumKey::crash, crashVelocity);
        pageStruck = true;
    }
    return pointStruck || autoStruck || pageStruck;
}

void DrumRenderer::drumNote(int key, int velocity) {
    // `cymbalStruck_` is still false while `cymbals` runs, so all of its crashes pass this check.
    if (cymbalStruck_ && GrAPoint::isAnyCymbal(key)) return;
    instrument_.playNote(key, velocity, 0.5, false);
}

void DrumRenderer::variations() {
    const GrAPoint& record = context_.record;
    if (record.kickChoice <= 0 && record.snareChoice <= 0 && record.hihatChoice <= 0) return;

    const int stepsPerBeat = std::max(context_.style.stepsPerBeat, 1);
    const int stepsPerBar = std::max(context_.style.stepsPerBar, 1);
    const int inBar = wrap(context_.styleStep, stepsPerBar);
    const int beat = inBar / stepsPerBeat;
    const int inBeat = inBar % stepsPerBeat;

    // Sixteenth positions inside the beat that this step stands for.
    int positions[2] = {0, 0};
    int count = 0;
    // Each grid is reduced to sixteenth positions. A beat of 8 plays only on even steps. In a
    // triplet beat, step 2 stands for sixteenths 2 and 3. A beat of 6 maps steps 0, 2, 3 and 5 to
    // sixteenths 0 to 3. Any other grid gets no variations at all.
    if (stepsPerBeat == 4) {
        positions[count++] = inBeat;
    } else if (stepsPerBeat == 8) {
        if (inBeat % 2 == 0) positions[count++] = inBeat / 2;
    } else if (stepsPerBeat == 3) {
        if (inBeat == 2) {
            positions[count++] = 2;
            positions[count++] = 3;
        } else {
            positions[count++] = inBeat;
        }
    } else if (stepsPerBeat == 6) {
        if (inBeat == 0) positions[count++] = 0;
        if (inBeat == 2) positions[count++] = 1;
        if (inBeat == 3) positions[count++] = 2;
        if (inBeat == 5) positions[count++] = 3;
    }

    for (int i = 0; i < count; ++i) {
        // Example: three steps per beat, twelve per bar and style step 5 give beat 1 and in-beat
        // step 2, so c is 6 and then 7.
        const int c = positions[i] + 4 * beat;
        if (record.oKick && record.kickChoice > 0) kickVariation(record.kickChoice - 1, c);
        if (record.oSnare && record.snareChoice > 0) snareVariation(record.snareChoice - 1, c);
        if (record.oHihat && record.hihatChoice > 0) hihatVariation(record.hihatChoice - 1, c);
    }
}

bool DrumRenderer::randomBeat(int c, double p0, double p1, double p2, double p3) {
    const double p[4] = {p0, p1, p2, p3};
    // The probability is picked by the position in the beat, c mod 4.
    return context_.random.below(p[wrap(c, 4)]);
}

void DrumRenderer::kickVariation(int v, int c) {
    const double accent = kickSnareAccent(c);
    double f = gridHit(v, c);
    switch (v) {
        case 6: f = oneOf(c, {0, 10}) ? 1.0 : none; break;
        case 7: f = oneOf(c, {0, 6}) ? 1.0 : none; break;
        case 8: f = oneOf(c, {0, 6, 8}) ? accent : none; break;
        case 9: f = oneOf(c, {0, 8, 10}) ? accent : none; break;
        case 10: f = oneOf(c, {0, 2, 7, 8, 10}) ? accent : none; break;
        case 11: f = oneOf(c, {0, 3, 6, 10}) ? accent : none; break;
        case 12: f = oneOf(c, {0, 3, 11, 14}) ? accent : none; break;
        case 13: f = c % 8 != 4 && randomBeat(c, 0.8, 0.0, 0.5, 0.0) ? accent : none; break;
        case 14: f = c % 8 != 4 && randomBeat(c, 0.8, 0.1, 0.5, 0.15) ? accent : none; break;
        default: break;
    }
    if (f == none) return;
    // The factor scales every kick note of the track. Example: variation 8 at c = 6 gives 0.85, so
    // a kick of velocity 100 plays at 85.
    for (const StyleNote& kick : track_.arp.kickNotes) drumNote(kick.key, static_cast<int>(kick.vel * f));
}

bool DrumRenderer::improv(int c, bool sixteenths, bool variantB) {
    bool g = false;
    // Without sixteenths, only even c can come up, each with chance 0.5. With sixteenths the
    // chance is 0.1 on a beat's first two sixteenths and 0.2 on the others.
    if (!sixteenths) {
        if (c % 2 == 0) g = context_.random.below(0.5);
    } else {
        g = context_.random.below(c % 4 <= 1 ? 0.1 : 0.2);
    }
    // Variant B never plays where c mod 8 is 4. The plain variant always plays there, and
    // elsewhere needs a second draw, which halves its chance.
    if (variantB) return c % 8 == 4 ? false : g;
    if (c % 8 == 4) return true;
    return g && !context_.random.below(0.5);
}

void DrumRenderer::snareVariation(int v, int c) {
    const double accent = kickSnareAccent(c);
    double f = gridHit(v, c);
    switch (v) {
        case 6: f = c == 6 ? 0.85 : c == 12 ? 1.0 : none; break;
        case 7: f = c == 4 ? 1.0 : c == 10 ? 0.85 : none; break;
        case 8: f = c == 4 ? 1.0 : none; break;
        case 9: f = c == 8 ? 1.0 : none; break;
        case 10: f = c == 12 ? 1.0 : none; break;
        case 11: f = c % 8 == 4 || c == 7 ? accent : none; break;
        case 12: f = c % 8 == 4 || c == 9 ? accent : none; break;
        case 13: f = c % 8 == 4 || c == 7 ? accent : oneOf(c, {1, 15}) ? 0.6 * accent : none; break;
        case 14: f = c % 8 == 4 ? accent : oneOf(c, {1, 6, 11, 14}) ? 0.6 * accent : none; break;
        // Variation 15 hits at c = 2, 5, 8, 11 and 14.
        case 15: f = (c + 1) % 3 == 0 ? accent : none; break;
        case 16: f = c % 3 != 2 ? accent : none; break;
        case 17: f = oneOf(c, {1, 3, 4, 6, 8, 9, 11, 13, 14, 15}) ? accent : none; break;
        case 18: f = improv(c, false, false) ? accent : none; break;
        case 19: f = improv(c, false, true) ? accent : none; break;
        case 20: f = improv(c, true, false) ? accent : none; break;
        case 21: f = improv(c, true, true) ? accent : none; break;
        case 22: f = context_.random.below(0.67) && randomBeat(c, 0.5, 0.25, 1.0, 0.7) ? accent : none; break;
        default: break;
    }
    if (f != none) snareSound(f, -1);
}

void DrumRenderer::snareSound(double f, int velocity) {
    const int choice = context_.record.snareSoundChoice;
    if (choice == 0) {
        for (const StyleNote& snare : track_.arp.snareNotes) drumNote(snare.key, static_cast<int>(snare.vel * f));
        return;
    }
    // A negative velocity means the factor sets it. Example: f 0.85 with snare velocity 100 gives
    // 85, with the clap at 76. Choices outside 1..6 play nothing.
    const int d = velocity >= 0 ? velocity : static_cast<int>(f * track_.arp.snareVelocity);
    const int clap = static_cast<int>(d * 0.9);
    // clang-format off
    switch (choice) {
        case 1: drumNote(DrumKey::electricSnare, d); break;
        case 2: drumNote(DrumKey::acousticSnare, d); break;
        case 3: drumNote(DrumKey::sideStick, d); break;
        case 4: drumNote(DrumKey::electricSnare, d); drumNote(DrumKey::handClap, clap); break;
        case 5: drumNote(DrumKey::acousticSnare, d); drumNote(DrumKey::handClap, clap); break;
        case 6: drumNote(DrumKey::handClap, d); break;
        default: break;
    }
    // clang-format on
}

void DrumRenderer::hihatVariation(int v, int c) {
    constexpr int closed = DrumKey::closedHihat;
    constexpr int openHat = DrumKey::openHihat;
    constexpr int pedal = DrumKey::pedalHihat;
    constexpr int ride = DrumKey::ride;
    constexpr int bell = DrumKey::rideBell;
    constexpr int ride2 = DrumKey::ride2;
    const int h = track_.arp.hihatVelocity;
    const bool even = c % 2 == 0;
    const int e = static_cast<int>(hihatAccent(c) * h);
    // Example with h = 100 at c = 1: e is 53, f is 55, g and k are 75. On even c, f and g are the
    // full h.
    const int f = even ? h : static_cast<int>(h * 0.55);
    const int g = even ? h : static_cast<int>(h * 0.75);
    const int k = static_cast<int>(h * 0.75);
    const bool onBeat = c % 4 == 0;
    const bool offbeat = c % 4 == 2;
    // clang-format off
    switch (v) {
        case 0: if (c == 0) drumNote(closed, h); break;
        case 1: if (onBeat) drumNote(closed, h); break;
        case 2: if (offbeat) drumNote(closed, h); break;
        case 3: if (even) drumNote(closed, e); break;
        case 4: if (even || c == 3) drumNote(closed, e); break;
        case 5: if (even || c == 15) drumNote(closed, e); break;
        case 6: drumNote(closed, e); break;
        case 7: if (oneOf(c, {2, 3, 6, 7, 10, 11, 14, 15})) drumNote(closed, f); break;
        case 8: if (oneOf(c, {2, 3, 6, 10, 11, 14})) drumNote(closed, f); break;
        case 9: if (oneOf(c, {2, 6, 10, 11, 14})) drumNote(closed, f); break;
        case 10: if (oneOf(c, {2, 6, 10, 13, 15})) drumNote(closed, g); break;
        case 11: if (even) drumNote(c == 10 ? openHat : closed, e); break;
        case 12: if (even) drumNote(c == 14 ? openHat : closed, e); break;
        case 13:
            if (onBeat) drumNote(closed, h);
            if (offbeat) drumNote(openHat, e);
            break;
        case 14:
            if (onBeat) drumNote(ride, h);
            if (offbeat) drumNote(pedal, k);
            break;
        case 15:
            if (onBeat) drumNote(bell, h);
            if (offbeat) drumNote(pedal, k);
            break;
        case 16:
            if (onBeat) drumNote(pedal, h);
            if (offbeat) drumNote(ride, h);
            break;
        case 17:
            if (onBeat) drumNote(pedal, h);
            if (offbeat) drumNote(bell, h);
            break;
        case 18:
        // These three ride patterns differ only in the beat stroke (bell for 20) and the off-beat
        // cymbal (ride2 for 19). Each off-beat also adds the pedal.
        case 19:
        case 20:
            if (onBeat) drumNote(v == 20 ? bell : ride, h);
            if (offbeat) {
                drumNote(v == 19 ? ride2 : ride, e);
                drumNote(pedal, k);
            }
            break;
        default: break;
    }
    // clang-format on
}
