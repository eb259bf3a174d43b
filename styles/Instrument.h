#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "styles/ChannelOutput.h"
#include "styles/InstrumentContext.h"
#include "styles/InstrumentNote.h"

/// One output voice of the accompaniment: a MIDI channel with its program,
/// volume and pan, and a small scheduler that turns "play this key now for n
/// steps" into timed note-on and note-off messages. It also owns its
/// channel's sustain pedal, the bass's monophony and the drum velocity mix.
///
/// The seven instruments live in one `Llist<Instrument>` (index = style
/// track index). An instrument without an output or context (default
/// constructed) drops its messages and times notes at position 0.
class Instrument {
public:
    Instrument() = default;
    /// `output` and `context` must outlive the instrument; either may be null.
    Instrument(int index, int channel, ChannelOutput* output, InstrumentContext* context);

    // State read and written by the renderers and the application.
    int program = 0;            ///< last program sent
    double level = 0.0;         ///< last level passed to setVolume
    bool monophonic = false;    ///< a new note first ends (or drops) all others (bass)
    bool lowVisual = false;     ///< default low-register flag for the visualizer
    bool retrigger = false;     ///< volume rose from 0: the renderer restarts its part
    bool pedalDown = false;     ///< sustain pedal (CC 64) is down
    bool pedalRequest = false;  ///< the renderer asked for the pedal this step
    /// Scheduled or sounding, in scheduling order. Changed only by the
    /// methods below, which keep the moment the next one is due.
    Llist<InstrumentNote> notes;
    Llist<InstrumentNote> pedalNotes;  ///< released while the pedal is down, one per key

    /// Volume 0 (CC 7 = 0), program 0, pan centre (CC 10 = 63), all flags off.
    /// Notes still in the list are ended first so that none can hang.
    void reset();

    /// Sets the channel volume to factor x level x 127.5 (0..127); a level of
    /// exactly -1 keeps the stored one. While another track is solo the
    /// volume is 5. Rising from 0 lifts the pedal and sets `retrigger`;
    /// falling to 0 stops every note.
    void setVolume(double factor, double level);

    /// Sends the program change and drops scheduled notes not yet started.
    void setProgram(int program);

    /// Pan from 0.0 (left) to 1.0 (right), sent as CC 10.
    void setPan(double pan);

    /// Moves to channel `channel` (0..15, others ignored), stopping all notes.
    void setChannel(int channel);

    /// Schedules `key` from the current position for `length` steps (a
    /// negative length never ends by itself). On the drum channel the
    /// velocity passes the session's drum mix. False when nothing was
    /// scheduled (volume 0, or a drum class muted).
    bool playNote(int key, int velocity, double length, bool low);

    /// Lifts the pedal, ends every sounding note and drops those not yet
    /// started. With `onlyIfAudible`, an instrument at volume 0 is left alone.
    void stopAll(bool onlyIfAudible);

    /// Asks for the pedal during this step (ignored at volume 0).
    void requestPedal();
    /// Presses the pedal if it was requested; clears the request.
    void applyPedal() {
        if (!pedalRequest) return;
        if (!pedalDown) {
            if (output_) output_->sustain(true, channel_);
            pedalDown = true;
        }
        pedalRequest = false;
    }

    /// Sends the note-ons and note-offs that are due at the current position.
    /// Inline: on most ticks of a song nothing is due.
    void process() {
        if (volume_ <= 0 || nextDue_ == std::numeric_limits<double>::infinity()) return;
        const double p = position();
        if (p >= nextDue_) processDue(p);
    }
    /// As `process`, at `position`: for a caller that knows what the
    /// instrument's context would answer (the band its instruments ask).
    void processAt(double position) {
        // With nothing scheduled the next-due position is infinite.
        if (position >= nextDue_ && volume_ > 0) processDue(position);
    }

    /// No note starts or ends before this position (infinite with none).
    double nextDue() const { return nextDue_; }

    /// The last volume sent, limited to 0..127 (0 before any was sent).
    int volume() const;
    int channel() const { return channel_; }
    int index() const { return index_; }

    /// "Drums" on the drum channel, else the program's General MIDI name;
    /// with details followed by ", prog=" (1-based) and ", vol=".
    std::string label(bool details) const;

    /// Whether the instrument sounds `key` (a started note or a pedal note).
    bool holdsKey(int key) const;

    void setOutput(ChannelOutput* output) { output_ = output; }
    void setContext(InstrumentContext* context) { context_ = context; }

private:
    double position() const { return context_ ? context_->transportPosition() : 0.0; }
    // The work of a tick at which a note starts or ends.
    void processDue(double p);
    // The same for a tick at which no note starts, in one walk.
    void endDue(double p, InstrumentNote* all, int count);
    void noteOff(int key);
    // Sends the note-off of every started note and empties the list.
    void endEveryNote();
    bool pedalHolds(int key) const;

    int index_ = 0;
    int channel_ = 0;
    int volume_ = -1;
    ChannelOutput* output_ = nullptr;
    InstrumentContext* context_ = nullptr;
    // No note starts or ends before this position: most ticks stop there.
    double nextDue_ = std::numeric_limits<double>::infinity();
    // Notes a tick marks as dropped, past the first `stackMarks`.
    static constexpr int stackMarks = 32;
    std::vector<unsigned char> droppedScratch_;
    // The started note of each key during a tick; -1 for none between ticks.
    static constexpr int keyCount = 128;
    std::array<int, keyCount> sounding_ = [] {
        std::array<int, keyCount> none;
        none.fill(-1);
        return none;
    }();  // kept between ticks so a tick allocates nothing
};

/// Process for every instrument in index order, then Apply-pedal for every
/// instrument, so the pedal goes down after all notes of the same pass.
void processAll(Llist<Instrument>& instruments);
/// As `processAll`, at `position`, which must be what every instrument's
/// context gives (the band's own instruments). Returns the earliest position
/// at which one of them has work again, unless a note is scheduled or the
/// pedal asked for before.
double processAllAt(Llist<Instrument>& instruments, double position);

/// Stop-all for every instrument.
void stopAllInstruments(Llist<Instrument>& instruments, bool onlyIfAudible);
