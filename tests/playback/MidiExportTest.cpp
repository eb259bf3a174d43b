/*
 * Tests MidiExport, which runs the transport through a capture and hands the captured events to a
 * callback as a RenderedSong. StepBand stands in for the band: it plays one bass note per step on
 * channel 1 and presses the sustain pedal at each bar. The capture times therefore show which
 * steps were rendered. Capture time counts eighths of a step, so a step lasts 8 units and a bar of
 * 16 steps lasts 128. The tests check note timing, the silence and precount before the song,
 * normalized levels, track names, the state restored afterwards, and the MIDI and WAV files
 * written.
 */
#include "playback/MidiExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/Options.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "platform/audio/WavRenderer.h"
#include "playback/Accompaniment.h"
#include "playback/ChordPreview.h"
#include "playback/Lmidi.h"
#include "playback/NoteVisualizer.h"
#include "playback/StepControl.h"
#include "styles/ChordVoicing.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

namespace {

// A band that plays one bass note per step and a sustain pedal at every bar,
// so the captured times show exactly which steps were rendered and when.
class StepBand : public Accompaniment {
public:
    StepBand(Lmidi& midi, GrCore& core) : midi_(midi), core_(core) {}

    // Capture state lives in Lmidi, so the band reports and advances Lmidi's own capture clock.
    bool capturing() const override { return midi_.capturing; }
    int advanceCaptureTime() override { return ++midi_.captureTime; }
    void stopAll(bool) override {
        // A note-on with velocity 0 ends the sounding note on channel 1.
        if (sounding_ >= 0) midi_.note(sounding_, 0, 1);
        sounding_ = -1;
    }
    void rewind() override {}
    void refreshVoicing() override {}
    void renderStep(const RenderFlags&, const TransportRecord& transport) override {
        stopAll(true);
        // The key is 36 plus the step modulo 48, so each step of a short song gets its own key:
        // step 31 plays 67.
        sounding_ = 36 + transport.pageStep % 48;
        midi_.note(sounding_, 100, 1);
        // Steps 0 and 16 start the two bars, so the pedal goes down only there.
        if (transport.pageStep % core_.stepsPerBar() == 0) midi_.sustain(true, 1);
        steps.push_back(transport.pageStep);
    }
    void processAll(double position) override {
        // Positions are recorded only in half-step mode, so the default band leaves `processed`
        // empty.
        if (halfStepWork) processed.push_back(position);
    }
    // With `halfStepWork`, the band has work on every half step only.
    int skipQuietPasses(double position, int limit) override {
        if (!halfStepWork) return 0;
        // Counts the eighth-step passes that fit before the next half-step boundary, capped at
        // `limit`, and moves capture time on by that many. From position 0.0 the boundary is 0.5:
        // 0.125, 0.25 and 0.375 fit, so 3 passes are skipped. 0.5 itself does not fit, so the pass
        // at the boundary still runs.
        const double next = (std::floor(position * 2) + 1) / 2;
        int skipped = 0;
        while (skipped < limit && position + 0.125 * (skipped + 1) < next) ++skipped;
        midi_.captureTime += skipped;
        return skipped;
    }
    void applyLevels(bool withPrograms) override {
        // Records the capture level, so tests can see the level that was in force while exporting.
        levelsApplied.push_back(core_.level(midi_.capturing, 100));
        if (withPrograms) midi_.program(33, 1);
        // Channel volume is 127 scaled by the same level and truncated to an int.
        midi_.volume(static_cast<int>(127 * core_.level(midi_.capturing, 100)), 1);
    }
    void setDrumChannelVolume(int volume) override { midi_.volume(volume, 9); }
    void drumNote(int key, int velocity) override { midi_.note(key, velocity, 9); }
    void restoreDrumChannelVolume() override { midi_.volume(100, 9); }

    std::vector<int> steps;
    std::vector<double> levelsApplied;
    bool halfStepWork = false;
    std::vector<double> processed;

private:
    Lmidi& midi_;
    GrCore& core_;
    int sounding_ = -1;
};

// The Lmidi is never opened, so everything the tests see comes from capture alone.
struct MidiExportTest : ::testing::Test {
    ManualClock clock;
    Lmidi midi;  // no device is ever opened
    GrCore core;
    GrAPoint activePoint;
    Options options;
    StyleFile style;
    ChordTypes types;
    ChordVoicing voicing{types};
    NoteVisualizer visualizer{clock};
    ChordPreview preview{midi, core, voicing, style, visualizer, options, clock};
    StepBand band{midi, core};
    StepControl transport{core, activePoint, band, {}, clock, visualizer, preview, {}};
    Llist<Instrument> instruments;
    MidiExport exporter{midi, core, transport, band, instruments, style};

    void SetUp() override {
        // Two instruments: drums on channel 9, and the bass on channel 1 with program 33. Track
        // names and program changes come from these.
        instruments.add(Instrument(0, 9, &midi, nullptr));
        instruments.add(Instrument(1, 1, &midi, nullptr));
        instruments.at(1).program = 33;
        core.pages[0].clear();
        // One chord of length 96 on page 0 makes the two-bar, 32-step song that the expected times
        // below are built on.
        core.pages[0].addChord(GrChord(0, 0, 0, GrChord::noBass, false, 96));  // two bars: 32 steps
    }

    RenderedSong render(const MidiExportSettings& settings) {
        RenderedSong result;
        // The callback copies the song and returns true, so the render continues to its end.
        exporter.render(settings, [&](const RenderedSong& song) {
            result = song;
            return true;
        });
        return result;
    }

    static std::vector<std::uint32_t> noteOnTimes(const RenderedSong& song, int channel) {
        std::vector<std::uint32_t> times;
        // Only note-ons with nonzero velocity count, because a velocity-0 note-on ends a note.
        for (const MidiFileEvent& e : song.events)
            if (e.status == 0x90 + channel && e.data2 > 0) times.push_back(e.time);
        return times;
    }
};

MidiExportSettings plain() {
    MidiExportSettings settings;
    // Without settings or normalizing, only the band's note and pedal events are captured. The
    // settings test shows that settings add a program change and volume at time zero.
    settings.settings = false;
    settings.normalize = false;
    return settings;
}

std::string runCommand(const std::string& command) {
    std::string output;
    // Collects the command's whole standard output until end of file. If popen fails, the result
    // is an empty string.
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

}  // namespace

TEST_F(MidiExportTest, EveryStepIsCapturedOnceAtItsTimeWithoutAnOpenDevice) {
    ASSERT_FALSE(midi.isOpen());
    const RenderedSong song = render(plain());
    std::vector<std::uint32_t> expected;
    // Step n starts at n × 8: 0, 8, up to 248 for step 31.
    for (std::uint32_t step = 0; step < 32; ++step) expected.push_back(step * 8);
    EXPECT_EQ(noteOnTimes(song, 1), expected);
    EXPECT_EQ(band.steps.size(), 32u);
    // The last note ends when the song does.
    ASSERT_FALSE(song.events.empty());
    EXPECT_EQ(song.events.back().status, 0x91);
    EXPECT_EQ(song.events.back().data2, 0);
    // The song ends at 32 × 8 = 256, and the last note-off falls one eighth earlier, at 255.
    EXPECT_EQ(song.events.back().time, 255u);
    // Each capture unit is 3 file ticks: 40 units give 120 ticks. With 4 steps per beat and 8
    // units per step, that makes 96 ticks per beat.
    EXPECT_EQ(MidiFileExport::ticksOf(8 * 5, song.file.stepsPerBeat), 24u * 5);
}

TEST_F(MidiExportTest, OnlyThePassesWithWorkAreRun) {
    band.halfStepWork = true;
    render(plain());
    // The start before the capture, every half step of the song, and the
    // relocation after it.
    std::vector<double> expected{0.0};
    for (int half = 0; half < 64; ++half) expected.push_back(half * 0.5);
    expected.push_back(0.0);
    EXPECT_EQ(band.processed, expected);
    EXPECT_EQ(band.steps.size(), 32u);
}

TEST_F(MidiExportTest, SustainDownMovesOneEighthLater) {
    const RenderedSong song = render(plain());
    std::vector<std::uint32_t> pedal;
    for (const MidiFileEvent& e : song.events)
        if (e.status == 0xB1 && e.data1 == 64) pedal.push_back(e.time);
    // The band presses the pedal at 0 and at 128, and both presses are captured one unit later.
    EXPECT_EQ(pedal, (std::vector<std::uint32_t>{1, 129}));
}

TEST_F(MidiExportTest, SilenceAndPrecountComeBeforeTheSong) {
    MidiExportSettings settings = plain();
    settings.silence = true;
    settings.silenceBars = 1;
    settings.precount = true;
    settings.precountBars = 1;
    settings.precountSound = 0;
    const RenderedSong song = render(settings);
    const std::vector<std::uint32_t> clicks = noteOnTimes(song, 9);
    // One bar of silence fills 0 to 127. The precount clicks once per beat, every 32 units, from
    // 128 to 224. Each click ends 16 units, half a beat, after it starts.
    EXPECT_EQ(clicks, (std::vector<std::uint32_t>{128, 160, 192, 224}));
    std::vector<std::uint32_t> clickEnds;
    for (const MidiFileEvent& e : song.events)
        if (e.status == 0x99 && e.data2 == 0) clickEnds.push_back(e.time);
    EXPECT_EQ(clickEnds, (std::vector<std::uint32_t>{144, 176, 208, 240}));
    // The song starts after two bars, at 256 units, which is 256 × 3 = 768 ticks.
    EXPECT_EQ(noteOnTimes(song, 1).front(), 256u);  // 768 ticks
    EXPECT_EQ(noteOnTimes(song, 1).size(), 32u);
    EXPECT_EQ(MidiFileExport::ticksOf(256, 4), 768u);
    // The click volume, set as the silence ends, is the session level times
    // the square root of the precount volume.
    EXPECT_EQ(song.events.front().status, 0xB9);
    EXPECT_EQ(song.events.front().time, 128u);
    EXPECT_EQ(song.events.front().data2, static_cast<int>(core.level(true, 100) * std::sqrt(0.5) * 127));
}

TEST_F(MidiExportTest, SettingsAreCapturedAtTimeZeroWithTheNormalizedLevel) {
    core.sessionMix.volDrums = 0.5;
    core.sessionMix.volBass = 0.8;
    core.sessionMix.volChords = 0.4;
    const int types[] = {StyleTrack::Drums, StyleTrack::Bass, StyleTrack::MappedChords};
    style.tracks.clear();
    for (int type : types) {
        StyleTrack track(type);
        track.mode = StyleTrack::On;
        style.tracks.add(track);
    }
    MidiExportSettings settings;
    settings.settings = true;
    settings.normalize = true;
    // The loudest part is the bass at 0.8, so the factor is 1 / 0.8 = 1.25.
    EXPECT_DOUBLE_EQ(MidiExport::normalizeFactor(core, style, settings), 1.25);
    settings.precount = true;
    settings.precountVolume = 0.81;  // its level 0.9 is louder than every part
    // A precount volume of 0.81 gives a level of √0.81 = 0.9, which beats 0.8, so the factor
    // becomes 1 / 0.9.
    EXPECT_DOUBLE_EQ(MidiExport::normalizeFactor(core, style, settings), 1 / 0.9);
    settings.precount = false;
    settings.normalize = false;
    EXPECT_DOUBLE_EQ(MidiExport::normalizeFactor(core, style, settings), 1.0);

    settings.normalize = true;
    const RenderedSong song = render(settings);
    ASSERT_GE(song.events.size(), 2u);
    // With settings on, applyLevels(true) captures program 33 on channel 1 (0xC1) at time zero,
    // and its volume follows at time zero too.
    EXPECT_EQ(song.events[0], (MidiFileEvent{0, 0xC1, 33, 0}));
    EXPECT_EQ(song.events[1].time, 0u);
    EXPECT_EQ(band.levelsApplied.at(band.levelsApplied.size() - 2), 1.25);  // while exporting
    // The export factor is back to 1.0 once the render returns.
    EXPECT_EQ(core.exportLevelFactor, 1.0);                                 // and afterwards
}

TEST_F(MidiExportTest, TrackNamesTheFileSettingsAndTheRestoredState) {
    core.loopMode = LoopMode::RepeatOff;
    core.setTempo(90);
    bool reapplied = false;
    exporter.reapplyStyle = [&] { reapplied = true; };
    MidiExportSettings settings = plain();
    settings.format = 1;
    const RenderedSong song = render(settings);
    // Format 1 gives one named track per instrument: the drums on channel 9, and program 33 named
    // on channel 1.
    ASSERT_EQ(song.trackNames.count(), 2);
    EXPECT_EQ(song.trackNames.get(0), (MidiFileTrackName{9, "Drums"}));
    EXPECT_EQ(song.trackNames.get(1), (MidiFileTrackName{1, "Electric Bass - Finger"}));
    EXPECT_EQ(song.file, (MidiFileSettings{1, 90, 4, false, false}));
    // A beat at 90 BPM is 60 / 90 s, with 4 steps per beat and 8 eighths per step.
    EXPECT_DOUBLE_EQ(song.secondsPerEighth, 60.0 / (90 * 4 * 8));
    // After the export, the loop mode is as before, the style has been reapplied, capture is off,
    // the event buffer is empty and the transport is stopped at position 0.
    EXPECT_EQ(core.loopMode, LoopMode::RepeatOff);
    EXPECT_TRUE(reapplied);
    EXPECT_FALSE(midi.capturing);
    EXPECT_TRUE(midi.events.empty());
    EXPECT_FALSE(transport.running());
    EXPECT_EQ(transport.absolutePosition(), 0);
}

TEST_F(MidiExportTest, RepeatOffIsExportedAsTheWholeSongOnce) {
    core.loopMode = LoopMode::RepeatOff;
    core.pageSequence.add(0);  // four bars
    const RenderedSong song = render(plain());
    // With page 0 sequenced twice, RepeatOff exports the whole sequence once: 64 steps and so 64
    // note-ons.
    EXPECT_EQ(noteOnTimes(song, 1).size(), 64u);
}

TEST_F(MidiExportTest, TheFileIsWrittenAndFailuresAreReported) {
    char pattern[] = "/tmp/gl-midiexport-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    MidiExportSettings settings = plain();
    settings.format = 1;
    ASSERT_TRUE(exporter.exportFile(folder + "/song.mid", settings));
    // midicsv turns the file into text, which shows format 1, 2 tracks and 96 ticks per beat. The
    // bass track's title is the program name. Step 31 (key 67) comes at 31 × 8 × 3 = 744 ticks.
    const std::string csv = runCommand("midicsv '" + folder + "/song.mid' 2>&1");
    EXPECT_NE(csv.find("0, 0, Header, 1, 2, 96"), std::string::npos) << csv;
    EXPECT_NE(csv.find("2, 0, Title_t, \"Electric Bass - Finger\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("2, 744, Note_on_c, 1, 67, 100"), std::string::npos) << csv;  // step 31
    // Writing into a folder that does not exist fails, and capture is still switched off after the
    // failure.
    EXPECT_FALSE(exporter.exportFile(folder + "/missing/song.mid", settings));
    EXPECT_FALSE(midi.capturing);
    std::filesystem::remove_all(folder);
}

TEST_F(MidiExportTest, TheBuiltInSynthesizerRendersAWavThatDoesNotClip) {
#if !GL_HAVE_FLUIDSYNTH
    GTEST_SKIP() << "built without the synthesizer";
#endif
    if (WavRenderer::findSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    char pattern[] = "/tmp/gl-wav-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string path = folder + "/song.wav";
    MidiExportSettings settings = plain();
    std::string error;
    ASSERT_TRUE(exporter.render(settings, [&](const RenderedSong& song) {
        return renderSongToWav(path, song, &error);
    })) << error;
    std::string header(44, '\0');
    std::ifstream(path, std::ios::binary).read(header.data(), 44);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
    // In the standard 44-byte WAV header, byte 22 holds the channel count. Bytes 24 and 25 are the
    // low half of the little-endian sample rate.
    EXPECT_EQ(static_cast<unsigned char>(header[22]), 2);  // stereo
    EXPECT_EQ(static_cast<unsigned char>(header[24]) | static_cast<unsigned char>(header[25]) << 8, 44100);
    const std::string stat = runCommand("sox '" + path + "' -n stat 2>&1");
    double maximum = 0;
    double rms = 0;
    // sox's stat output is parsed for peak and RMS amplitude. A missing label makes find return
    // npos, and substr would then throw.
    std::sscanf(stat.substr(stat.find("Maximum amplitude:")).c_str(), "Maximum amplitude: %lf", &maximum);
    std::sscanf(stat.substr(stat.find("RMS     amplitude:")).c_str(), "RMS     amplitude: %lf", &rms);
    EXPECT_GT(rms, 0.01) << stat;      // it sounds
    EXPECT_LT(maximum, 0.95) << stat;  // and does not clip
    EXPECT_EQ(stat.find("clipped"), std::string::npos) << stat;
    // Two bars at 120 BPM (the last note ends an eighth of a step early) and
    // two seconds of release.
    double seconds = 0;
    std::sscanf(stat.substr(stat.find("Length (seconds):")).c_str(), "Length (seconds): %lf", &seconds);
    // 32 steps at 120 BPM with 4 steps per beat take 4 s. The last note stops one eighth of a
    // step, 60 / (120 × 32) s, early, and 2 s of release follow.
    EXPECT_NEAR(seconds, 4.0 - 60.0 / (120 * 4 * 8) + 2.0, 0.001);
    std::filesystem::remove_all(folder);
}
