#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "files/MidiFileExport.h"

class Accompaniment;
class GrCore;
class Instrument;
class Lmidi;
class Options;
class StepControl;
class StyleFile;

/// The export settings of the options that shape a rendered song.
struct MidiExportSettings {
    bool settings = true;   ///< programs, volumes and pans at time 0
    bool normalize = true;  ///< the loudest part reaches full level
    bool silence = false;   ///< leading silence of `silenceBars`
    int silenceBars = 1;
    bool precount = false;  ///< precount clicks of `precountBars` before the song
    int precountBars = 1;
    int format = 0;               ///< 0 one track, otherwise format 1
    double precountVolume = 0.5;  ///< 0..1
    int precountSound = 0;        ///< the precount click, 0..5

    bool operator==(const MidiExportSettings&) const = default;

    static MidiExportSettings fromOptions(const Options& options);
};

/// A whole song rendered offline: the captured messages, the track names and
/// what the file header needs to know.
struct RenderedSong {
    std::vector<MidiFileEvent> events;
    Llist<MidiFileTrackName> trackNames;
    MidiFileSettings file;
    /// Seconds from one capture time unit (an eighth of a step) to the next.
    double secondsPerEighth = 0.0;
};

/// Renders the song by running the real playback machinery faster than real
/// time: `Lmidi` captures every message, the sequencer is stepped in a tight
/// loop so every step of the song is rendered exactly once, and the result
/// goes to a Standard MIDI File (or to any other writer). Capturing does not
/// depend on an open MIDI device.
class MidiExport {
public:
    /// Every reference must outlive the export. `style` is the current style.
    MidiExport(Lmidi& midi, GrCore& core, StepControl& transport, Accompaniment& band, Llist<Instrument>& instruments,
               const StyleFile& style);

    /// Re-applies the session's style after the export (without changing the
    /// tempo), which also brings back the live levels and programs.
    std::function<void()> reapplyStyle;

    /// Renders the song and hands it to `write`; afterwards the transport is
    /// stopped at the song start, the style re-applied and `loopMode` restored.
    /// Returns what `write` returned.
    bool render(const MidiExportSettings& settings, const std::function<bool(const RenderedSong&)>& write);

    /// Renders the song into a MIDI file at `path`; false when the file could
    /// not be written completely (the report to show is
    /// `MidiFileExport::exportFailedReport`, the system's reason in `error`).
    bool exportFile(const std::string& path, const MidiExportSettings& settings, std::string* error = nullptr);

    /// The export level factor: 1 ÷ the largest part level of the style's
    /// tracks in use (and the precount level when it counts), 1 when that is 0.
    static double normalizeFactor(const GrCore& core, const StyleFile& style, const MidiExportSettings& settings);

private:
    void capture(const MidiExportSettings& settings);

    Lmidi& midi_;
    GrCore& core_;
    StepControl& transport_;
    Accompaniment& band_;
    Llist<Instrument>& instruments_;
    const StyleFile& style_;
};

/// Writes a rendered song as a 16-bit stereo WAV file at 44.1 kHz, played by
/// the built-in synthesizer offline (no audio device) and scaled so that it
/// never clips. Defined by the platform layer. False, with a reason in
/// `error`, when the synthesizer cannot run or the file cannot be written.
bool renderSongToWav(const std::string& path, const RenderedSong& song, std::string* error);
