#pragma once

// A transport with a recording band for the playback tests: every call the
// sequencer makes is logged, and a manual clock drives time.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/MillisecondClock.h"
#include "files/Options.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrChord.h"
#include "model/GrCore.h"
#include "playback/Accompaniment.h"
#include "playback/ChordPreview.h"
#include "playback/Lmidi.h"
#include "playback/NoteVisualizer.h"
#include "playback/StepControl.h"
#include "styles/ChordVoicing.h"
#include "styles/StyleFile.h"

class FakeBand : public Accompaniment {
public:
    bool capture = false;
    int captureTime = 0;
    int stopAlls = 0;
    int rewinds = 0;
    int voicingRefreshes = 0;
    int levelApplications = 0;
    int processes = 0;
    std::vector<RenderFlags> steps;           ///< flags of every rendered step
    std::vector<TransportRecord> transports;  ///< the transport at every rendered step
    std::vector<std::pair<int, int>> drumNotes;
    std::vector<int> drumVolumes;
    int drumVolumeRestores = 0;

    bool capturing() const override { return capture; }
    int advanceCaptureTime() override { return ++captureTime; }
    void stopAll(bool) override { ++stopAlls; }
    void rewind() override { ++rewinds; }
    void refreshVoicing() override { ++voicingRefreshes; }
    void renderStep(const RenderFlags& flags, const TransportRecord& transport) override {
        steps.push_back(flags);
        transports.push_back(transport);
    }
    void processAll(double) override { ++processes; }
    void applyLevels(bool) override { ++levelApplications; }
    void setDrumChannelVolume(int volume) override { drumVolumes.push_back(volume); }
    void drumNote(int key, int velocity) override { drumNotes.emplace_back(key, velocity); }
    void restoreDrumChannelVolume() override { ++drumVolumeRestores; }
};

/// A view that records the play button's looks, and whose waiting loops
/// advance the manual clock by 2 ms and run the playback step, as the main
/// loop would.
class ManualHost : public TransportView {
public:
    explicit ManualHost(ManualClock& clock) : clock_(clock) {}
    StepControl* transport = nullptr;
    /// Called on every wait pass (e.g. to cancel a precount at some time).
    std::function<void()> onPass;
    int passes = 0;
    std::vector<PlayButtonLook> looks;
    void waitPass() {
        ++passes;
        if (transport != nullptr) transport->step(false, false);
        if (onPass) onPass();
        clock_.advance(2);
    }
    void showPlayButton(PlayButtonLook look) override { looks.push_back(look); }

private:
    ManualClock& clock_;
};

struct PlaybackRig {
    ManualClock clock{5000};
    FakeBand band;
    GrCore core;
    GrAPoint activePoint;
    Options options;
    NoteVisualizer visualizer{clock};
    Lmidi midi;
    ChordTypes types;
    ChordVoicing voicing{types};
    StyleFile style;
    ChordPreview preview{midi, core, voicing, style, visualizer, options, clock};
    ManualHost host{clock};
    StepControl transport{core,  activePoint, band,    [this] { return options.precountSettings(); },
                          clock, visualizer,  preview, [this] { host.waitPass(); }};

    PlaybackRig() {
        host.transport = &transport;
        transport.setView(host);
        for (GrPage& page : core.pages) page.clear();
        setSequence({0});
    }

    /// Puts `bars` bars of one-bar chords (roots 0, 1, 2, ...) on page `page`.
    void fillPage(int page, int bars) {
        for (int i = 0; i < bars; ++i) core.pages[page].addChord(GrChord(i, 0, 0, GrChord::noBass, false, 48));
    }
    void setSequence(std::initializer_list<int> pages) {
        core.pageSequence.clear();
        for (int page : pages) core.pageSequence.add(page);
    }
    /// Runs main-loop passes 2 ms apart for `ms` milliseconds.
    void run(int ms) {
        for (int t = 0; t < ms; t += 2) {
            transport.step(false, false);
            clock.advance(2);
        }
    }
    /// Runs until `count` more steps have been rendered (or the transport stops).
    void runSteps(int count) {
        const std::size_t target = band.steps.size() + static_cast<std::size_t>(count);
        for (int guard = 0; guard < 1000000 && band.steps.size() < target && transport.running(); ++guard) {
            transport.step(false, false);
            clock.advance(2);
        }
    }
};

/// Follows note-ons and note-offs per channel, so tests can see what sounds.
class SoundingNotes {
public:
    void feed(int status, int data1, int data2) {
        const int type = status & 0xF0;
        const int channel = status & 0x0F;
        if (type == 0x90 && data2 > 0) {
            ++sounding_[{channel, data1}];
            ++noteOns;
        } else if (type == 0x90 || type == 0x80) {
            sounding_.erase({channel, data1});
        } else if (type == 0xB0 && data1 == 123) {
            for (auto it = sounding_.begin(); it != sounding_.end();) {
                it = it->first.first == channel ? sounding_.erase(it) : std::next(it);
            }
        }
    }
    bool anySounding() const { return !sounding_.empty(); }
    std::string describe() const {
        std::string text;
        for (const auto& [note, count] : sounding_) {
            text += "ch" + std::to_string(note.first) + ":" + std::to_string(note.second) + " ";
        }
        return text;
    }
    int noteOns = 0;

private:
    std::map<std::pair<int, int>, int> sounding_;
};
