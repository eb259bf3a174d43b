#pragma once

#include <optional>

#include "model/TransportRecord.h"
#include "playback/MidiOutputDevice.h"

/// The five facts the sequencer tells every renderer about a step.
struct RenderFlags {
    bool chordChanged = false;     ///< the chord differs from the previous one
    bool chordStarts = false;      ///< a chord begins exactly on this step
    bool pointStarts = false;      ///< an arranging point begins on this step
    bool cymbalPoint = false;      ///< a point with its cymbal switched on begins here
    bool lastStepOfChord = false;  ///< this is the last step of the current chord

    bool operator==(const RenderFlags&) const = default;
};

/// What the transport and the sequencer drive: the seven instruments and
/// their renderers, the chord voicing and the MIDI engine behind them. The
/// transport only ever talks to the band through this, so its timing logic is
/// tested against a recording fake and the real band plugs in unchanged.
class Accompaniment {
public:
    virtual ~Accompaniment() = default;

    /// True while messages are captured for a file export instead of sent.
    virtual bool capturing() const = 0;
    /// Adds one to the capture time (eighths of a step); returns the new time.
    virtual int advanceCaptureTime() = 0;
    /// While capturing: moves the capture time over as many of the next
    /// `limit` passes as would find the band with nothing to do, the transport
    /// standing an eighth of a step further on each, from `position`. Returns
    /// how many (0 when the band does not know; always 0 when not capturing).
    virtual int skipQuietPasses(double position, int limit) {
        (void)position;
        (void)limit;
        return 0;
    }

    /// Stop-all on every instrument; with `onlyIfAudible` silent ones are skipped.
    virtual void stopAll(bool onlyIfAudible) = 0;
    /// Rewinds every renderer (after a locate).
    virtual void rewind() = 0;
    /// Recomputes the voicing from the session's current chord.
    virtual void refreshVoicing() = 0;
    /// Runs every renderer's step, in track order.
    virtual void renderStep(const RenderFlags& flags, const TransportRecord& transport) = 0;
    /// Lets every instrument send its due note-ons and note-offs at `position`.
    virtual void processAll(double position) = 0;
    /// The moment the messages that follow belong to (none: as soon as possible).
    virtual void setEventTime(std::optional<MidiTime> /*time*/) {}
    /// Sends every part's volume at the session's current level; with
    /// `withPrograms` also programs and pans.
    virtual void applyLevels(bool withPrograms) = 0;

    /// Precount clicks: the drum channel's volume, a drum note (velocity 0
    /// ends it) and the drum part's own volume put back afterwards.
    virtual void setDrumChannelVolume(int volume) = 0;
    virtual void drumNote(int key, int velocity) = 0;
    virtual void restoreDrumChannelVolume() = 0;
};
