/*
 * Turns a track pattern into "key;vel;pos;len" lines and back, clamps a read pattern to its
 * limits, and derives the drum and split-key summaries the renderers use. StyleFile reads with
 * exchange, then keepWithinLimits, then analyse. analyse reads only `notes` and rebuilds every
 * derived list, so it has to run again after the notes change.
 */
#include "styles/StyleArp.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/DrumKeys.h"
#include "model/GrAPoint.h"

namespace {

// The largest velocity among notes with one of `keys`; false when none occurs.
bool loudest(const Llist<StyleNote>& notes, std::initializer_list<int> keys, int& velocity) {
    // `velocity` is written only on a match, so on false the caller's value is left as it was.
    bool found = false;
    for (const StyleNote& note : notes) {
        if (std::find(keys.begin(), keys.end(), note.key) == keys.end()) continue;
        if (!found || note.vel > velocity) velocity = note.vel;
        found = true;
    }
    return found;
}

// The first note in list order that satisfies `match`.
template <class Match>
const StyleNote* firstNote(const Llist<StyleNote>& notes, Match match) {
    for (const StyleNote& note : notes) {
        if (match(note.key)) return &note;
    }
    return nullptr;
}

// A derived hit at step 0, half a step long.
StyleNote hit(int key, int velocity) { return StyleNote{key, velocity, 0, 0.5}; }

// One note per key that occurs, at that key's largest velocity; `fallback`
// when none of the keys occurs.
void collectLoudest(const Llist<StyleNote>& notes, std::initializer_list<int> keys, StyleNote fallback,
                    Llist<StyleNote>& out) {
    out.clear();
    // The output follows the order of `keys`, not the order of the pattern's notes.
    for (int key : keys) {
        int velocity = 0;
        if (loudest(notes, {key}, velocity)) out.add(hit(key, velocity));
    }
    if (out.empty()) out.add(fallback);
}

// The notes on one side of the split key at the earliest position such notes use.
template <class Side>
void collectFirst(const Llist<StyleNote>& notes, Side onSide, Llist<StyleNote>& out) {
    // Two passes: the first finds the smallest step used on this side, and the second keeps every
    // note at that step, so a chord struck there is kept whole.
    bool any = false;
    int first = 0;
    for (const StyleNote& note : notes) {
        if (!onSide(note.key)) continue;
        if (!any || note.pos < first) first = note.pos;
        any = true;
    }
    // `out` is not cleared here; analyse clears it before calling.
    if (!any) return;
    for (const StyleNote& note : notes) {
        if (onSide(note.key) && note.pos == first) out.add(note);
    }
}

}  // namespace

StyleArp::StyleArp() = default;

void StyleArp::exchange() {
    value("length", length);
    value("strumHeight", strumHeight);
    if (isWriting()) {
        // Writing turns the notes into lines and clamps nothing; reading clamps only the strum
        // height and leaves the rest to keepWithinLimits.
        for (const StyleNote& note : notes) lines.add(note.toLine(decimalSeparator()));
        return;
    }
    // A voicing has at most ten voices; anything else in a file is a slip.
    strumHeight = std::clamp(strumHeight, 0, maxStrumHeight);
    notes.clear();
    for (const std::string& line : lines) {
        // Lines without ';' are skipped, so other text inside the block is not taken for notes.
        if (line.find(';') != std::string::npos) notes.add(StyleNote::fromLine(line, decimalSeparator()));
    }
}

bool StyleArp::keepWithinLimits() {
    length = std::clamp(length, 1, maxLength);
    Llist<StyleNote> kept;
    bool capped = false;
    for (const StyleNote& note : notes) {
        // Notes outside the pattern are dropped without counting toward maxNotes or setting the
        // capped flag.
        if (note.pos < 0 || note.pos >= length) continue;
        // Stops at the first note beyond maxNotes; every later note, in range or not, is dropped.
        if (kept.count() >= maxNotes) {
            capped = true;
            break;
        }
        StyleNote n = note;
        n.key = std::clamp(n.key, 0, 127);
        // A note-on of velocity 0 is a note-off; such a note would only send stray note-offs.
        n.vel = std::clamp(n.vel, 1, 127);
        // A NaN or infinite length becomes one step; any other length is clamped, so 40.0 in a
        // 16-step pattern becomes 16.
        n.len = std::isfinite(n.len) ? std::clamp(n.len, 0.0, static_cast<double>(length)) : 1.0;
        kept.add(n);
    }
    notes = std::move(kept);
    notesCapped = capped;
    return capped;
}

void StyleArp::analyse(int trackType, bool newDrumSet) {
    // Every derived value is recomputed from the notes, so a pattern that
    // changed its type never keeps values of its former role.
    kickNotes.clear();
    snareNotes.clear();
    snareKey = DrumKey::electricSnare;
    snareVelocity = 100;
    hihatVelocity = 80;
    breakHits.clear();
    firstLowNotes.clear();
    firstHighNotes.clear();

    if (trackType != 0) {
        // Bass splits at 1000, above every MIDI key, so all its notes land in firstLowNotes; chord
        // types split at 60.
        const int split = trackType == 1 ? 1000 : 60;
        collectFirst(
            notes, [split](int key) { return key >= split; }, firstHighNotes);
        collectFirst(
            notes, [split](int key) { return key < split; }, firstLowNotes);
        return;
    }

    collectLoudest(notes, {DrumKey::acousticBassDrum, DrumKey::bassDrum}, hit(DrumKey::acousticBassDrum, 100),
                   kickNotes);
    collectLoudest(notes, {DrumKey::sideStick, DrumKey::acousticSnare, DrumKey::handClap, DrumKey::electricSnare},
                   hit(DrumKey::electricSnare, 100), snareNotes);
    // Takes the loudest snare entry; on a tie the earlier entry wins, which is the earlier key in
    // the snare key list.
    bool first = true;
    for (const StyleNote& note : snareNotes) {
        if (first || note.vel > snareVelocity) {
            snareVelocity = note.vel;
            snareKey = note.key;
        }
        first = false;
    }
    int velocity = 0;
    if (loudest(notes, {DrumKey::closedHihat, DrumKey::openHihat, DrumKey::ride, DrumKey::rideBell, DrumKey::ride2},
                velocity)) {
        hihatVelocity = velocity;
    }

    if (newDrumSet) {
        // `velocity` is reused across calls, but each call overwrites it only on a match and each
        // use is guarded by that call's result.
        if (loudest(notes, {DrumKey::acousticBassDrum}, velocity)) {
            breakHits.add(hit(DrumKey::acousticBassDrum, velocity));
        }
        if (loudest(notes, {DrumKey::bassDrum}, velocity)) breakHits.add(hit(DrumKey::bassDrum, velocity));
        if (loudest(notes, {DrumKey::closedHihat, DrumKey::openHihat, DrumKey::pedalHihat}, velocity)) {
            // Any closed or open hi-hat makes the hit a closed hi-hat; only pedal hi-hats alone
            // give a pedal hit, at the loudest velocity of the three keys.
            const bool closed = firstNote(notes, [](int key) {
                                    return key == DrumKey::closedHihat || key == DrumKey::openHihat;
                                }) != nullptr;
            breakHits.add(hit(closed ? DrumKey::closedHihat : DrumKey::pedalHihat, velocity));
        }
        const StyleNote* ride = nullptr;
        // The loudest ride note is kept whole, with its own step and length; on a tie the first
        // one wins.
        for (const StyleNote& note : notes) {
            if (GrAPoint::isRide(note.key) && (ride == nullptr || note.vel > ride->vel)) ride = &note;
        }
        if (ride != nullptr) breakHits.add(*ride);
    } else {
        // Older styles keep the first matching note in list order for each group, with its own
        // velocity, step and length, not the loudest.
        const auto keep = [this](auto match) {
            if (const StyleNote* note = firstNote(notes, match)) breakHits.add(*note);
        };
        keep([](int key) { return key == DrumKey::acousticBassDrum; });
        keep([](int key) { return key == DrumKey::bassDrum; });
        keep([](int key) {
            return key == DrumKey::closedHihat || key == DrumKey::pedalHihat || key == DrumKey::openHihat;
        });
        keep([](int key) { return GrAPoint::isRide(key); });
    }
    // Both drum sets also get every step-0 percussion note that is not a cymbal, after the hits
    // above; repeated keys are all kept.
    for (const StyleNote& note : notes) {
        const bool otherPercussion = GrAPoint::isOtherPercussion(note.key) && !GrAPoint::isAnyCymbal(note.key);
        if (note.pos == 0 && otherPercussion) breakHits.add(note);
    }
}

bool StyleArp::samePattern(const StyleArp& other) const {
    return length == other.length && strumHeight == other.strumHeight && notes == other.notes;
}
