/*
 * Sounds a chord for the user while editing, with playback stopped, on the UI tones channel.
 * `audition` picks the program and volume, refreshes the shared voicing from the core's switches
 * and either strikes notes at once or queues them with due times on the stopwatch. `tick`, called
 * repeatedly by its owner, strikes queued notes once due and ends the audition after 10 seconds.
 * `stop` silences the channel, clears the visualizer and drops the queue.
 */
#include "playback/ChordPreview.h"

#include <algorithm>

#include "files/Options.h"
#include "model/GrChord.h"
#include "model/GrCore.h"
#include "playback/Lmidi.h"
#include "playback/NoteVisualizer.h"
#include "styles/ChordVoicing.h"

ChordPreview::ChordPreview(Lmidi& midi, GrCore& core, ChordVoicing& voicing, const StyleFile& style,
                           NoteVisualizer& visualizer, const Options& options, const MillisecondClock& clock)
    : midi_(midi),
      core_(core),
      voicing_(voicing),
      style_(style),
      visualizer_(visualizer),
      options_(options),
      stopwatch_(clock) {
    takeOptions();
}

void ChordPreview::takeOptions() {
    volume = options_.chordAudition_volume;
    mode = options_.chordAudition_modeIdx;
    sound = options_.chordAudition_soundIdx;
}

int ChordPreview::channel() const { return Lmidi::uiTonesChannel(options_.midiChannels); }

void ChordPreview::audition(const GrChord& chord, bool bass, bool full, bool root, int rootPitch) {
    // The chord becomes current even when nothing is heard.
    core_.currentChord = chord;
    if (mode == Off && !forced) return;
    if (!bass && !full && !root) return;
    // Read before `restart` below, which zeroes the elapsed time this depends on.
    const bool followUpInTime = followUp && stopwatch_.elapsedSeconds() < 0.5;
    stop();
    sounding_ = true;
    stopwatch_.restart();
    followUp = false;

    int program = 0;
    soundLevel_ = 1.0;
    if (sound == ElectricPiano) {
        program = 4;
        soundLevel_ = 0.9;
    } else if (sound == OrchestralHarp) {
        program = 46;
        soundLevel_ = 0.9;
    }
    const int ch = channel();
    midi_.setUiToneProgram(program, ch);
    const double v = std::clamp(volume, 0.0, 1.0);
    // Rises fast at first: volume 0.5 gives 0.75; with master 1 and level 0.9 the channel volume
    // is int(0.9 * 0.75 * 80) = 54.
    const double curve = 1.0 - (1.0 - v) * (1.0 - v);
    const double master = core_.muted ? 0.0 : core_.masterVolume;
    midi_.volume(static_cast<int>(master * soundLevel_ * curve * 80), ch);

    VoicingSwitches switches;
    switches.rootlessVoicing = core_.rootlessVoicing;
    switches.rootlessVoicing_slashChords = core_.rootlessVoicing_slashChords;
    switches.drop2Voicing = core_.drop2Voicing;
    voicing_.refresh(core_.currentChord, switches, style_);

    const bool playChord = full || (root && followUpInTime) || forced;
    if (bass || playChord) strike(voicing_.bassNote(36), 110, true);
    // Folds the root into 60..71: rootPitch -3 gives 1197 % 12 = 9, key 69.
    if (root && !playChord) strike((rootPitch + 1200) % 12 + 60, 100, false);
    if (!playChord) return;
    const bool arpeggio = mode == Arpeggio && !forced;
    const bool strum = sound == OrchestralHarp && !arpeggio;
    int k = 0;
    for (const int key : voicing_.voicedNotes(60, 0)) {
        ++k;
        if (arpeggio || strum) {
            ChordPreviewNote note;
            note.key = key;
            note.velocity = 95;
            // The first note is also delayed: an arpeggio's third note is due at 0.36 s, a strum's
            // at 0.03 s.
            note.due = k * (arpeggio ? 0.12 : 0.01);
            pending_.add(note);
        } else {
            strike(key, 90, false);
        }
    }
}

void ChordPreview::strike(int key, int velocity, bool bassMark) {
    midi_.note(key, velocity, channel());
    visualizer_.strike(key, bassMark);
    changed = true;
}

void ChordPreview::tick() {
    if (!sounding_) return;
    const double now = stopwatch_.elapsedSeconds();
    // No increment on removal: the next note moves into slot i. The note is copied first because
    // removing it frees the slot.
    for (int i = 0; i <= pending_.top();) {
        const ChordPreviewNote note = pending_.get(i);
        if (note.due <= now) {
            strike(note.key, note.velocity, note.bassMark);
            pending_.remove(i);
        } else {
            ++i;
        }
    }
    if (now > 10.0) stop();
}

bool ChordPreview::stop() {
    if (!sounding_) return false;
    midi_.allNotesOff(channel());
    visualizer_.clear();
    changed = true;
    sounding_ = false;
    // Dropping the queue keeps a later tick from striking notes of a silenced audition.
    pending_.clear();
    return true;
}
