#pragma once

#include <vector>

#include "common/RandomSource.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "styles/Arpeggio.h"
#include "styles/BasicInstrumentContext.h"
#include "styles/ChordVoicing.h"
#include "styles/Instrument.h"
#include "styles/LevelApplier.h"
#include "styles/StyleFile.h"
#include "tests/styles/RecordingChannelOutput.h"

/// A note-on heard during one step.
struct HeardNote {
    int track = 0;
    int key = 0;
    int velocity = 0;
    bool operator==(const HeardNote&) const = default;
};

/// The seven renderers with real instruments on a recording output, driven
/// one step at a time the way the sequencer drives them.
class RenderHarness {
public:
    RenderHarness() {
        style.tracks.clear();
        for (int i = 0; i < 7; ++i) style.tracks.add(StyleTrack(i == 0 ? 0 : 1));
        for (int i = 0; i < 7; ++i) {
            instruments.add(Instrument(i, i == 0 ? 9 : i - 1, &output, &context));
            renderers.emplace_back(i);
        }
    }

    /// Applies the style as the application does: reset, load, levels with programs.
    void applyStyle() {
        style.analyse();
        for (int i = 0; i < 7; ++i) {
            instruments.at(i).reset();
            renderers[static_cast<std::size_t>(i)].reset();
        }
        for (int i = 0; i < 7; ++i) {
            const StyleTrack& track = style.tracks.get(i);
            if (track.mode == StyleTrack::Off) continue;
            instruments.at(i).monophonic = track.type == StyleTrack::Bass;
            instruments.at(i).lowVisual = track.type == StyleTrack::Bass;
            renderers[static_cast<std::size_t>(i)].load(track);
        }
        core.setStepsPerBeat(style.stepsPerBeat);
        core.setStepsPerBar(style.stepsPerBar);
        LevelApplier::apply(style, instruments, core.sessionMix, 1.0, true);
    }

    /// Makes `chord` the sounding chord and refreshes the voicing.
    void setChord(const GrChord& chord) {
        core.currentChord = chord;
        voicing.refresh(
            chord, VoicingSwitches{core.rootlessVoicing, core.rootlessVoicing_slashChords, core.drop2Voicing}, style);
    }

    /// Rewinds every renderer and the step counters, as a locate does.
    void locate(int step) {
        styleStep = step;
        pageStep = step;
        position = step;
        for (Arpeggio& renderer : renderers) renderer.rewind();
    }

    /// One step of all seven renderers, then the instruments' timed work; the
    /// notes that started during the step.
    std::vector<HeardNote> step(bool chordChanged = false, bool chordStarts = false, bool pointStarts = false,
                                bool cymbalPoint = false, bool lastStepOfChord = false) {
        output.clear();
        context.position = position;
        const RenderContext renderContext{styleStep, pageStep, position, record, core, style, voicing, random};
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            renderers[i].renderStep(renderContext, instruments.at(static_cast<int>(i)), chordChanged, chordStarts,
                                    pointStarts, cymbalPoint, lastStepOfChord);
        }
        processAll(instruments);
        std::vector<HeardNote> heard;
        for (const RecordingChannelOutput::Message& message : output.messages) {
            if ((message.status & 0xF0) != 0x90 || message.data2 == 0) continue;
            heard.push_back(HeardNote{trackOfChannel(message.status & 0x0F), message.data1, message.data2});
        }
        ++styleStep;
        ++pageStep;
        position += 1.0;
        return heard;
    }

    /// The heard notes of one track.
    static std::vector<int> keysOf(const std::vector<HeardNote>& heard, int track) {
        std::vector<int> keys;
        for (const HeardNote& note : heard) {
            if (note.track == track) keys.push_back(note.key);
        }
        return keys;
    }

    static int trackOfChannel(int channel) { return channel == 9 ? 0 : channel + 1; }

    ChordTypes types;
    GrCore core;
    StyleFile style;
    ChordVoicing voicing{types};
    RandomSource random{1};
    GrAPoint record;
    RecordingChannelOutput output;
    BasicInstrumentContext context;
    Llist<Instrument> instruments;
    std::vector<Arpeggio> renderers;
    int styleStep = 0;
    int pageStep = 0;
    double position = 0.0;
};
