#include "playback/BandAccompaniment.h"

#include "model/GrCore.h"
#include "playback/Lmidi.h"
#include "styles/Arpeggio.h"
#include "styles/ChordVoicing.h"
#include "styles/Instrument.h"
#include "styles/LevelApplier.h"
#include "styles/StyleFile.h"

namespace {

constexpr int drumChannel = 9;

}  // namespace

BandAccompaniment::BandAccompaniment(Lmidi& midi, GrCore& core, Llist<Instrument>& instruments,
                                     std::vector<Arpeggio>& renderers, ChordVoicing& voicing,
                                     const GrAPoint& activePoint, StyleFile& style, RandomSource& random,
                                     NoteVisualizer& visualizer)
    : midi_(midi),
      core_(core),
      instruments_(instruments),
      renderers_(renderers),
      voicing_(voicing),
      activePoint_(activePoint),
      style_(style),
      random_(random),
      visualizer_(visualizer) {}

bool BandAccompaniment::capturing() const { return midi_.capturing; }

int BandAccompaniment::advanceCaptureTime() { return ++midi_.captureTime; }

int BandAccompaniment::skipQuietPasses(double position, int limit) {
    // A pass before the bound would return at once from `processAll`. The
    // positions are eighths of a step, exact in binary, so the sums are the
    // very positions those passes would have.
    if (!midi_.capturing || !(position + 0.125 < quietUntil_)) return 0;
    int skipped = limit;
    while (!(position + 0.125 * skipped < quietUntil_)) --skipped;
    midi_.captureTime += skipped;
    position_ = position + 0.125 * skipped;
    return skipped;
}

void BandAccompaniment::stopAll(bool onlyIfAudible) { stopAllInstruments(instruments_, onlyIfAudible); }

void BandAccompaniment::rewind() {
    for (Arpeggio& renderer : renderers_) renderer.rewind();
}

void BandAccompaniment::refreshVoicing() {
    VoicingSwitches switches;
    switches.rootlessVoicing = core_.rootlessVoicing;
    switches.rootlessVoicing_slashChords = core_.rootlessVoicing_slashChords;
    switches.drop2Voicing = core_.drop2Voicing;
    voicing_.refresh(core_.currentChord, switches, style_);
}

void BandAccompaniment::renderStep(const RenderFlags& flags, const TransportRecord& transport) {
    position_ = transport.position;
    const RenderContext context{
        transport.styleStep, transport.pageStep, transport.position, activePoint_, core_, style_, voicing_, random_};
    const int count = std::min(static_cast<int>(renderers_.size()), instruments_.count());
    auto instrument = instruments_.begin();
    for (int i = 0; i < count; ++i, ++instrument) {
        renderers_[static_cast<std::size_t>(i)].renderStep(context, *instrument, flags.chordChanged, flags.chordStarts,
                                                           flags.pointStarts, flags.cymbalPoint, flags.lastStepOfChord);
    }
}

void BandAccompaniment::processAll(double position) {
    position_ = position;
    if (midi_.capturing && position < quietUntil_) return;
    // The band is the context of its instruments: each would ask it for this
    // very position, one call per instrument on every eighth of a step.
    const double nextDue = processAllAt(instruments_, position_);
    // Live playback keeps no bound: its passes are few, and any part of the
    // program may reach an instrument between them.
    quietUntil_ = midi_.capturing ? nextDue : -std::numeric_limits<double>::infinity();
}

void BandAccompaniment::setEventTime(std::optional<MidiTime> time) { midi_.setEventTime(time); }

void BandAccompaniment::applyLevels(bool withPrograms) {
    LevelApplier::apply(style_, instruments_, core_.sessionMix, core_.level(midi_.capturing, style_.globalVol),
                        withPrograms);
}

void BandAccompaniment::setDrumChannelVolume(int volume) { midi_.volume(volume, drumChannel); }

void BandAccompaniment::drumNote(int key, int velocity) { midi_.note(key, velocity, drumChannel); }

void BandAccompaniment::restoreDrumChannelVolume() {
    midi_.volume(instruments_.count() > 0 ? instruments_.at(0).volume() : 0, drumChannel);
}

const GrSessionMix& BandAccompaniment::sessionMix() const { return core_.sessionMix; }

void BandAccompaniment::noteStruck(int key, bool, bool instrumentLow) {
    // A file export lights no keys on the display (nor reads the clock per note).
    if (!midi_.capturing) visualizer_.strike(key, instrumentLow);
}

bool BandAccompaniment::holdsKey(int key, bool split, bool bassSide) const {
    for (int i = 0; i <= instruments_.top(); ++i) {
        const Instrument& instrument = instruments_.get(i);
        if (instrument.channel() == drumChannel) continue;
        if (split && instrument.lowVisual != bassSide) continue;
        if (instrument.holdsKey(key)) return true;
    }
    return false;
}
