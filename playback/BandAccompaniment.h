#pragma once

#include <limits>
#include <vector>

#include "common/Llist.h"
#include "playback/Accompaniment.h"
#include "playback/NoteVisualizer.h"
#include "styles/InstrumentContext.h"

class Arpeggio;
class ChordVoicing;
class GrAPoint;
class GrCore;
class GrSessionMix;
class Instrument;
class Lmidi;
class RandomSource;
class StyleFile;

/// The real band behind the transport: the seven instruments and renderers,
/// the chord voicing and `Lmidi`. It also tells the instruments where the
/// transport stands and passes their pitched note-ons to the visualizer.
class BandAccompaniment : public Accompaniment, public InstrumentContext, public HeldKeys {
public:
    /// Every reference must outlive the band. `style` is the current style
    /// object; its unset pans are filled in when programs are sent.
    BandAccompaniment(Lmidi& midi, GrCore& core, Llist<Instrument>& instruments, std::vector<Arpeggio>& renderers,
                      ChordVoicing& voicing, const GrAPoint& activePoint, StyleFile& style, RandomSource& random,
                      NoteVisualizer& visualizer);

    bool capturing() const override;
    int advanceCaptureTime() override;
    int skipQuietPasses(double position, int limit) override;
    void stopAll(bool onlyIfAudible) override;
    void rewind() override;
    void refreshVoicing() override;
    void renderStep(const RenderFlags& flags, const TransportRecord& transport) override;
    void processAll(double position) override;
    void setEventTime(std::optional<MidiTime> time) override;
    void applyLevels(bool withPrograms) override;
    void setDrumChannelVolume(int volume) override;
    void drumNote(int key, int velocity) override;
    void restoreDrumChannelVolume() override;

    double transportPosition() const override { return position_; }
    const GrSessionMix& sessionMix() const override;
    int soloTrack() const override { return solo; }
    void noteStruck(int key, bool noteLow, bool instrumentLow) override;
    void noteScheduled() override { quietUntil_ = -std::numeric_limits<double>::infinity(); }

    bool holdsKey(int key, bool split, bool bassSide) const override;

    /// The track heard alone while the other instruments are held at volume 5
    /// (set by the style programmer); -1 for none. Takes effect when the
    /// levels are applied next.
    int solo = -1;

private:
    Lmidi& midi_;
    GrCore& core_;
    Llist<Instrument>& instruments_;
    std::vector<Arpeggio>& renderers_;
    ChordVoicing& voicing_;
    const GrAPoint& activePoint_;
    StyleFile& style_;
    RandomSource& random_;
    NoteVisualizer& visualizer_;
    double position_ = 0.0;
    // While an export runs: no instrument has work before this position
    // (they say when a note is scheduled or the pedal asked for), so the
    // eighths between are not walked at all.
    double quietUntil_ = -std::numeric_limits<double>::infinity();
};
