#include "playback/MidiExport.h"

#include <algorithm>
#include <cmath>

#include "files/Options.h"
#include "model/GrCore.h"
#include "playback/Accompaniment.h"
#include "playback/Lmidi.h"
#include "playback/StepControl.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

MidiExportSettings MidiExportSettings::fromOptions(const Options& options) {
    MidiExportSettings settings;
    settings.settings = options.exportToMidi_settings;
    settings.normalize = options.exportToMidi_normalize;
    settings.silence = options.exportToMidi_silence;
    settings.silenceBars = options.exportToMidi_silenceBars;
    settings.precount = options.exportToMidi_precount;
    settings.precountBars = options.exportToMidi_precountBars;
    settings.format = options.exportToMidi_format;
    settings.precountVolume = options.precountVolume;
    settings.precountSound = options.precountSound;
    return settings;
}

MidiExport::MidiExport(Lmidi& midi, GrCore& core, StepControl& transport, Accompaniment& band,
                       Llist<Instrument>& instruments, const StyleFile& style)
    : midi_(midi), core_(core), transport_(transport), band_(band), instruments_(instruments), style_(style) {}

double MidiExport::normalizeFactor(const GrCore& core, const StyleFile& style, const MidiExportSettings& settings) {
    if (!settings.normalize) return 1.0;
    double loudest = 0.0;
    for (const StyleTrack& track : style.tracks) {
        if (track.mode == StyleTrack::Off) continue;
        double level = core.sessionMix.volChords;
        if (track.type == StyleTrack::Drums) level = core.sessionMix.volDrums;
        if (track.type == StyleTrack::Bass) level = core.sessionMix.volBass;
        loudest = std::max(loudest, level);
    }
    if (settings.precount) loudest = std::max(loudest, std::sqrt(std::max(0.0, settings.precountVolume)));
    return loudest > 0.0 ? 1.0 / loudest : 1.0;
}

void MidiExport::capture(const MidiExportSettings& settings) {
    const double precountLevel = std::sqrt(std::max(0.0, settings.precountVolume));
    if (transport_.running()) transport_.togglePlayback();
    transport_.startAt(0, false, false);
    const long long songEighths = static_cast<long long>(core_.songLength()) * 8;
    core_.exportLevelFactor = normalizeFactor(core_, style_, settings);

    midi_.startCapture();
    // Room for the messages of a song at once (about one per eighth of a
    // step): a long list that grows copies itself again and again, and what
    // is reserved but never filled costs nothing.
    midi_.events.setCapacity(static_cast<int>(std::min(songEighths * 2, 1LL << 24)));
    if (settings.settings) band_.applyLevels(true);
    midi_.trackNames.clear();
    for (int i = 0; i <= instruments_.top(); ++i) {
        const Instrument& instrument = instruments_.get(i);
        midi_.trackNames.add({instrument.channel(), instrument.label(false)});
    }

    const int stepsPerBar = core_.stepsPerBar();
    const int stepsPerBeat = core_.stepsPerBeat();
    if (settings.silence && settings.silenceBars > 0) midi_.captureTime += settings.silenceBars * stepsPerBar * 8;
    if (settings.precount) {
        const int clicks = std::max(0, settings.precountBars) * (stepsPerBar / stepsPerBeat);
        const int beat = stepsPerBeat * 8;
        const int half = beat / 2;
        const int key = StepControl::precountKey(settings.precountSound);
        const int velocity = StepControl::precountVelocity(settings.precountSound);
        band_.setDrumChannelVolume(static_cast<int>(core_.level(true, style_.globalVol) * precountLevel * 127));
        for (int i = 0; i < clicks; ++i) {
            band_.drumNote(key, velocity);
            midi_.captureTime += half;
            band_.drumNote(key, 0);
            midi_.captureTime += beat - half;
        }
        band_.restoreDrumChannelVolume();
    }

    const long long end = songEighths + midi_.captureTime;
    transport_.togglePlayback();
    // Nothing edits the page sequence while the song is captured: every step
    // takes it as it is now instead of comparing it again.
    const GrCore::SequenceHold hold(core_);
    while (midi_.captureTime < end - 1) {
        // Every eighth pass is a step; the passes before the next one that
        // would find nothing to do are passed over at once. When fewer than
        // all of them are quiet, the pass after the last quiet one has work.
        const long long nextStep = (midi_.captureTime / 8 + 1) * 8;
        const auto quiet = static_cast<int>(std::min(nextStep, end) - 1 - midi_.captureTime);
        if (quiet > 0 && transport_.skipQuietPasses(quiet) == quiet) continue;
        transport_.step(false, false);
    }

    // Sustain goes down after the notes of its pass; one eighth later keeps
    // it from catching the notes that end on the same step.
    for (MidiEvent& event : midi_.events) {
        if ((event.status & 0xF0) == 0xB0 && event.data1 == 64 && event.data2 >= 64) event.time += 1;
    }
    band_.stopAll(true);
}

bool MidiExport::render(const MidiExportSettings& settings, const std::function<bool(const RenderedSong&)>& write) {
    const LoopMode savedLoopMode = core_.loopMode;
    core_.loopMode = LoopMode::RepeatAll;
    capture(settings);
    midi_.stopCapture();

    RenderedSong song;
    song.events = midi_.events.takeAll();
    for (const ExportingMidi_trackInfo& info : midi_.trackNames) song.trackNames.add({info.channel, info.name});
    song.file.format = settings.format;
    song.file.tempo = core_.tempo();
    song.file.stepsPerBeat = core_.stepsPerBeat();
    song.file.threeBeats = core_.stepsPerBar() / std::max(1, core_.stepsPerBeat()) == 3;
    song.file.triplet = core_.stepsPerBeat() % 3 == 0;
    song.secondsPerEighth = 60.0 / (static_cast<double>(core_.tempo()) * core_.stepsPerBeat() * 8);

    const bool written = write ? write(song) : true;

    if (transport_.running()) transport_.togglePlayback();
    transport_.startAt(0, false, false);
    core_.exportLevelFactor = 1.0;
    if (reapplyStyle) reapplyStyle();
    core_.loopMode = savedLoopMode;
    return written;
}

bool MidiExport::exportFile(const std::string& path, const MidiExportSettings& settings, std::string* error) {
    return render(settings, [&](const RenderedSong& song) {
        return MidiFileExport::write(path, song.events, song.trackNames, song.file, error);
    });
}
