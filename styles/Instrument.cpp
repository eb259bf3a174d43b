#include "styles/Instrument.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/GrSessionMix.h"
#include "styles/GeneralMidiNames.h"

namespace {

constexpr int kDrumChannel = 9;

int limit127(int value) { return value < 0 ? 0 : value > 127 ? 127 : value; }

bool validKey(int key) { return key >= 0 && key <= 127; }

// Integer part of a real, limited to 0..127, defined for any input.
int truncateTo127(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 127.0) return 127;
    return static_cast<int>(value);
}

}  // namespace

Instrument::Instrument(int index, int channel, ChannelOutput* output, InstrumentContext* context)
    : index_(index), channel_(channel), output_(output), context_(context) {}

void Instrument::noteOff(int key) {
    if (output_) output_->note(key, 0, channel_);
}

void Instrument::reset() {
    if (!notes.empty() || pedalDown) stopAll(false);
    volume_ = -1;
    setVolume(1.0, 0.0);
    setProgram(0);
    setPan(0.5);
    monophonic = false;
    lowVisual = false;
    retrigger = false;
    pedalDown = false;
    pedalRequest = false;
}

void Instrument::setVolume(double factor, double newLevel) {
    if (newLevel == -1.0) newLevel = level;
    int v = truncateTo127(factor * newLevel * 127.5);
    const int solo = context_ ? context_->soloTrack() : -1;
    if (solo >= 0 && solo != index_) v = 5;
    if (output_) output_->volume(v, channel_);
    level = newLevel;
    const int previous = volume_;
    if (previous == 0 && v > 0) {
        if (output_) output_->sustain(false, channel_);
        retrigger = true;
    }
    if (previous > 0 && v == 0) stopAll(false);
    volume_ = v;
}

void Instrument::setProgram(int newProgram) {
    if (output_) output_->program(newProgram, channel_);
    program = newProgram;
    for (int i = notes.top(); i >= 0; --i) {
        if (!notes.get(i).started) notes.remove(i);
    }
}

void Instrument::setPan(double pan) {
    if (output_) output_->pan(truncateTo127(pan * 127.5), channel_);
}

void Instrument::setChannel(int newChannel) {
    if (newChannel < 0 || newChannel > 15) return;
    stopAll(false);
    channel_ = newChannel;
}

bool Instrument::playNote(int key, int velocity, double length, bool low) {
    if (volume() == 0) return false;
    if (channel_ == kDrumChannel && context_) {
        velocity = context_->sessionMix().drumNoteVelocity(key, velocity);
    }
    // A note-on that could not be sent would leave its note-off stray: a
    // velocity pushed past 127 (by the mix or a damaged style) plays at 127,
    // one at 0 or below plays nothing, and neither does a key off the keyboard.
    if (velocity < 1 || !validKey(key)) return false;
    if (velocity > 127) velocity = 127;
    if (monophonic) endEveryNote();
    InstrumentNote note;
    note.key = key;
    note.velocity = velocity;
    note.start = position();
    note.end = length < 0.0 ? -1.0 : note.start + length;
    note.low = low;
    notes.add(note);
    nextDue_ = std::min(nextDue_, note.start);
    if (context_) context_->noteScheduled();
    return true;
}

void Instrument::stopAll(bool onlyIfAudible) {
    if (onlyIfAudible && volume() == 0) return;
    if (pedalDown) {
        if (output_) output_->sustain(false, channel_);
        pedalDown = false;
        pedalNotes.clear();
    }
    endEveryNote();
}

void Instrument::endEveryNote() {
    // Only a started note sounds: one still to start gets no note-off (an
    // external synthesizer would see it stray). Every key that sounds has its
    // started note in the list until its note-off, so nothing can hang.
    for (const InstrumentNote& note : notes) {
        if (note.started) noteOff(note.key);
    }
    notes.clear();
    nextDue_ = std::numeric_limits<double>::infinity();
}

void Instrument::requestPedal() {
    if (volume() == 0) return;
    pedalRequest = true;
    if (context_) context_->noteScheduled();
}

void Instrument::processDue(double p) {
    // One walk over the notes and one pass that drops the ended ones, so a
    // tick costs time in proportion to the notes held however many a damaged
    // style schedules at once. A key sounds once per channel: the started
    // note of each key is remembered, and a new note of that key ends it just
    // before its own note-on.
    std::array<int, keyCount>& sounding = sounding_;
    const int count = notes.count();
    // The notes are walked by pointer: this runs on every tick a note starts or ends.
    InstrumentNote* const all = count > 0 ? &*notes.begin() : nullptr;
    bool starts = false;
    for (int i = 0; i < count && !starts; ++i) starts = !all[i].started && p >= all[i].start;
    if (!starts) {
        endDue(p, all, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const InstrumentNote& note = all[i];
        if (note.started && validKey(note.key)) sounding[static_cast<std::size_t>(note.key)] = i;
    }
    // The marks of the few notes of a usual tick live on the stack, cleared
    // whole in a few stores; a long list uses the kept scratch space.
    std::array<unsigned char, stackMarks> marks{};
    unsigned char* dropped = marks.data();
    if (count > stackMarks) {
        droppedScratch_.assign(static_cast<std::size_t>(count), 0);
        dropped = droppedScratch_.data();
    }
    for (int i = 0; i < count; ++i) {
        if (dropped[i]) continue;
        InstrumentNote& note = all[i];
        if (!note.started && p >= note.start) {
            if (validKey(note.key)) {
                int& older = sounding[static_cast<std::size_t>(note.key)];
                if (older >= 0) {
                    noteOff(note.key);
                    dropped[older] = 1;
                }
                older = i;
            }
            if (output_) output_->note(note.key, note.velocity, channel_);
            note.started = true;
            if (channel_ != kDrumChannel && context_) context_->noteStruck(note.key, note.low, lowVisual);
        }
        if (note.started && note.end != -1.0 && p >= note.end) {
            noteOff(note.key);
            if (pedalDown && !pedalHolds(note.key)) pedalNotes.add(note);
            dropped[i] = 1;
            if (validKey(note.key) && sounding[static_cast<std::size_t>(note.key)] == i)
                sounding[static_cast<std::size_t>(note.key)] = -1;
        }
    }
    // Back to "no note" for the next tick (only the keys of these notes were
    // set), the kept notes moved up, and the next due position found, in one pass.
    int kept = 0;
    double nextDue = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        const InstrumentNote& note = all[i];
        if (validKey(note.key)) sounding[static_cast<std::size_t>(note.key)] = -1;
        if (dropped[i]) continue;
        if (!note.started) {
            nextDue = std::min(nextDue, note.start);
        } else if (note.end != -1.0) {
            nextDue = std::min(nextDue, note.end);
        }
        if (kept != i) all[kept] = note;
        ++kept;
    }
    while (notes.count() > kept) notes.remove(notes.top());
    nextDue_ = nextDue;
}

void Instrument::endDue(double p, InstrumentNote* all, int count) {
    // Without a note to start, no key can sound twice: the due notes end in
    // list order, as the full walk would end them, and the rest move up.
    int kept = 0;
    double nextDue = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        const InstrumentNote& note = all[i];
        if (note.started && note.end != -1.0 && p >= note.end) {
            noteOff(note.key);
            if (pedalDown && !pedalHolds(note.key)) pedalNotes.add(note);
            continue;
        }
        if (!note.started) {
            nextDue = std::min(nextDue, note.start);
        } else if (note.end != -1.0) {
            nextDue = std::min(nextDue, note.end);
        }
        if (kept != i) all[kept] = note;
        ++kept;
    }
    while (notes.count() > kept) notes.remove(notes.top());
    nextDue_ = nextDue;
}

bool Instrument::pedalHolds(int key) const {
    for (const InstrumentNote& held : pedalNotes) {
        if (held.key == key) return true;
    }
    return false;
}

int Instrument::volume() const { return limit127(volume_); }

std::string Instrument::label(bool details) const {
    if (channel_ == kDrumChannel) return "Drums";
    std::string text = generalMidiProgramName(program);
    if (details) {
        text += ", prog=" + std::to_string(program + 1);
        text += ", vol=" + std::to_string(volume());
    }
    return text;
}

bool Instrument::holdsKey(int key) const {
    for (const InstrumentNote& note : notes) {
        if (note.started && note.key == key) return true;
    }
    for (const InstrumentNote& note : pedalNotes) {
        if (note.key == key) return true;
    }
    return false;
}

void processAll(Llist<Instrument>& instruments) {
    for (Instrument& instrument : instruments) instrument.process();
    for (Instrument& instrument : instruments) instrument.applyPedal();
}

double processAllAt(Llist<Instrument>& instruments, double position) {
    // The pedal is asked for on few steps, so the second walk is skipped
    // when no instrument asked (a tick's note work never asks).
    bool pedal = false;
    double nextDue = std::numeric_limits<double>::infinity();
    for (Instrument& instrument : instruments) {
        instrument.processAt(position);
        pedal = pedal || instrument.pedalRequest;
        nextDue = std::min(nextDue, instrument.nextDue());
    }
    if (pedal) {
        for (Instrument& instrument : instruments) instrument.applyPedal();
    }
    return nextDue;
}

void stopAllInstruments(Llist<Instrument>& instruments, bool onlyIfAudible) {
    for (Instrument& instrument : instruments) instrument.stopAll(onlyIfAudible);
}
