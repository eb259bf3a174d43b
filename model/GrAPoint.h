#pragma once

#include <string>

#include "files/format/TextStream.h"

/// How the drums play from an arrangement point on.
enum class DrumMode { Normal = 0, Break = 1, Off = 2 };

/// How the bass or the chords play from an arrangement point on.
enum class SectionMode { Normal = 0, Sustain = 1, Break = 2, Off = 3 };

/// The General MIDI note and velocity a cymbal type strikes; note -1 for none.
struct CymbalHit {
    int note = -1;
    int velocity = 0;

    bool operator==(const CymbalHit&) const = default;
};

/// An arrangement point: from its tick position on a page it sets how the
/// drums, bass and chords play, which drum parts and chord layers sound, and
/// which cymbal is struck on the point.
class GrAPoint : public TextStream {
public:
    /// Number of ready-made arrangement presets.
    static constexpr int presetCount = 19;

    explicit GrAPoint(int pos = 0);

    /// Position on the page in ticks (48 per bar).
    int pos = 0;
    /// Position before the last conversion to 3/4 (not stored).
    int prePos = 0;
    /// Position right after that conversion (not stored).
    int postPos = 0;
    /// The section modes and part switches of this point take effect.
    bool arrangeEnabled = true;
    /// The cymbal of this point is struck.
    bool fillEnabled = true;
    /// Stored as its number. Reading a file puts a value outside the
    /// enumerators back to Normal (`keepWithinLimits`); the drums play any
    /// other stray value as Normal too (`effectiveDrumMode`).
    DrumMode mDrums = DrumMode::Normal;
    SectionMode mBass = SectionMode::Normal;
    SectionMode mChords = SectionMode::Normal;
    bool oKick = true;
    bool oSnare = true;
    bool oHihat = true;
    bool oPerc = true;
    bool oA = true;
    bool oB = true;
    bool oC = true;
    // Indexes into the choice lists of GrAPointChoices (0 = the style's own);
    // stored only when not 0.
    int kickChoice = 0;
    int snareChoice = 0;
    int snareSoundChoice = 0;
    int hihatChoice = 0;
    int gateChoice = 0;
    /// Cymbal type: 0 Mute, 1 Crash, ... 7 China (see `cymbalHit`).
    int cym = 1;

    /// The drum mode as played: a value outside the enumerators plays like Normal.
    DrumMode effectiveDrumMode() const;

    /// False when `note` belongs to a drum part that this point switches off.
    bool drumNoteEnabled(int note) const;

    /// Whether section 0 (drums), 1 (bass) or 2 (chords) plays as by default;
    /// any other value asks about all three.
    bool isDefault(int section) const;

    /// Label of preset `preset` (0-18; "" outside). With `mark`, "#" comes
    /// first when this point's modes and switches already equal the preset's.
    std::string presetLabel(int preset, bool mark) const;
    /// Whether the three modes and seven switches equal those of `preset`.
    bool matchesPreset(int preset) const;
    /// Sets the cymbal switch, modes, switches and cymbal of `preset`; the
    /// position, the arrange switch and the choices stay. Ignored outside 0-18.
    void applyPreset(int preset);

    /// The note and velocity struck by cymbal type `cym`; Mute gives note -1.
    static CymbalHit cymbalHit(int cym);

    /// Puts the modes and variation choices back within their ranges; a value
    /// read from a damaged file may be any integer.
    void keepWithinLimits();

    // Drum note classes (General MIDI percussion keys).
    static bool isKick(int note);
    static bool isSnare(int note);
    /// Hi-hats and rides: the notes switched by the [h] part.
    static bool isHihat(int note);
    static bool isRide(int note);
    /// Every note that is neither kick, snare nor hi-hat.
    static bool isOtherPercussion(int note);
    static bool isCrash(int note);
    static bool isSplash(int note);
    static bool isChina(int note);
    static bool isCrashFamily(int note);
    static bool isAnyCymbal(int note);

    void exchange() override;

    /// Every field except the scratch lines of the text stream.
    bool operator==(const GrAPoint& other) const;

private:
    /// Exchanges a mode as its stored number.
    template <typename Mode>
    void modeValue(std::string_view key, Mode& mode);
    void optionalChoice(std::string_view key, int& choice);
};
