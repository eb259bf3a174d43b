#pragma once

#include <string>
#include <string_view>

#include "common/Llist.h"
#include "files/PrecountSettings.h"
#include "files/format/TextStream.h"

/// One entry of a choice list offered by the option dialogs and menus.
struct OptionChoice {
    std::string text;          ///< shown to the user
    int value = 0;             ///< the stored option value this entry stands for
    bool startsGroup = false;  ///< a menu separator goes before this entry

    bool operator==(const OptionChoice&) const = default;
};

using OptionChoices = Llist<OptionChoice>;

/// The stored settings with their defaults, in the order of the file.
struct OptionValues {
    int defaultStyle = 0;
    int precountMode = 0;
    int precountSound = 0;
    int precountWait = -1;
    double precountVolume = 0.5;
    bool displayBars = true;
    bool displayBarNumbers = true;
    bool displayTime = true;
    bool visualizeNotes = true;
    int barNumberFreqIdx = 2;
    bool displayChordNotesInChordSelector = false;
    int midiDevice = -2;  ///< system device number; -1 the MIDI mapper; -2 none chosen yet
    int midiChannels = 9;
    bool flatNotesByDefault = true;
    bool warnSessionDelete = true;
    bool hitEscToQuitProgram = true;
    bool altNotation_7s5 = true;
    bool altNotation_m7b5 = true;
    bool closeStyleSelector = false;
    int showStyleCategory = 0;
    int sortStylesBy = 0;
    bool showStyleDetails = false;
    bool closeTempoSelector = false;
    bool closeKeySelector = false;
    bool extendedChordSelector = false;
    bool whiteModel = true;
    bool wideModel = false;
    bool keyShiftButtons = true;
    int displayTextColor = 6;
    int chordColoring = 3;
    bool biColor = false;
    int chordLook = 2;
    int cursorMode = 2;
    int visualizeMode = 0;
    bool noteVisualizer_keyboard_showC4 = true;
    bool noteVisualizer_keyboard_showVisualTranspose = true;
    int noteVisualizer_splitNotes_highlightMode = 3;
    int masterTune_cents = 0;      ///< -50 to +50
    int masterTune_semitones = 0;  ///< -3 to +3
    int visualTranspose = 0;       ///< 0 = C ... 11 = B
    bool visualTranspose_selector = false;
    int chordAudition_modeIdx = 1;
    int chordAudition_soundIdx = 0;
    double chordAudition_volume = 0.5;
    bool soundCheckDone = false;
    bool loopHintShown = false;
    std::string lastSessionFolder;
    std::string lastExportFolder;
    std::string lastSamplesFolder;
    /// The sound font of the built-in synthesizer; empty for the system's.
    /// Older versions skip the key.
    std::string soundFont;
    bool exportToMidi_settings = true;
    bool exportToMidi_normalize = true;
    bool exportToMidi_silence = false;
    int exportToMidi_silenceBars = 1;
    bool exportToMidi_precount = false;
    int exportToMidi_precountBars = 1;
    int exportToMidi_format = 0;
    bool exportToText_pages = true;
    bool exportToText_bars = true;
    bool exportToText_4bars = true;
    bool exportToText_dots = true;
    bool default_rootlessVoicing = true;
    bool default_rootlessVoicing_slashChords = false;
    bool default_rootlessVoicing_noBass = false;
    bool default_drop2Voicing = false;
    int default_defaultVoiceLeadingOffset = 0;

    bool operator==(const OptionValues&) const = default;
};

/// The user's program-wide settings, stored in options.cfg.
///
/// Construction sets every default and loads the file at once. The file is
/// written only by `save()`: the application object calls it when the program
/// ends. There is deliberately no saving destructor, so copies and test
/// objects never write a settings file behind anyone's back.
///
/// Values read from a damaged file that lie outside their choice list are put
/// back to their defaults, so code that indexes a table with them is safe.
class Options : public TextStream, public OptionValues {
public:
    /// The tag of the file's only block.
    static constexpr const char* fileTag = "Grooveloom Options";

    /// `path` is the full name of options.cfg; an empty path means no file
    /// (defaults only, and `save()` writes nothing).
    explicit Options(std::string path = {});

    /// Sets every stored field to its default.
    void setDefaults();

    /// Loads the file: defaults first, then the keys found. A file that
    /// cannot be read or is not an options file leaves all defaults.
    /// False when the file could not be used.
    bool load();

    /// The same as `load`, from the contents of a file held in memory.
    bool loadText(std::string_view contents);

    /// Writes keys 1 to 65 to the file (atomically). False when there is no
    /// path, the file cannot be written or a damaged file could not be moved
    /// aside; the old file then stays intact.
    bool save();

    const std::string& path() const { return path_; }

    /// Set when `load` found a file it could not read: moved aside to
    /// "options.cfg.damaged", or left in place, and then `save` writes nothing.
    DamagedFile damaged;

    void exchange() override;

    /// The frequency of A4 after master tune, truncated to 0.01, with two
    /// decimals and the decimal separator of this stream, then " Hz"
    /// (e.g. "440.00 Hz").
    std::string masterTuneText() const;

    /// The text of the entry of `choices` whose value is `value`; empty when none.
    static std::string choiceText(const OptionChoices& choices, int value);
    /// The position of the entry whose value is `value`; -1 when none.
    static int choiceIndex(const OptionChoices& choices, int value);

    /// The four count-in settings, for the transport.
    PrecountSettings precountSettings() const { return {precountMode, precountSound, precountWait, precountVolume}; }

    /// The text of the current precount wait ("Off", "0.25 sec", ...).
    std::string precountWaitText() const { return choiceText(precountWaitChoices, precountWait); }

    // Choice lists for the dialogs; each entry's value is the stored value.
    OptionChoices precountModeChoices;
    OptionChoices precountSoundChoices;
    OptionChoices precountWaitChoices;  ///< values -1 ("Off") to 3 ("2 sec")
    OptionChoices barNumberFreqChoices;
    OptionChoices midiChannelsChoices;
    OptionChoices displayTextColorChoices;
    OptionChoices chordColoringChoices;
    OptionChoices chordLookChoices;
    OptionChoices cursorModeChoices;
    OptionChoices splitNotesHighlightChoices;
    OptionChoices masterTuneCentsChoices;      ///< +50 down to -50 in steps of 10
    OptionChoices masterTuneSemitonesChoices;  ///< +3 down to -3
    OptionChoices visualTransposeChoices;      ///< C to B, with instrument hints
    OptionChoices chordAuditionModeChoices;
    OptionChoices chordAuditionSoundChoices;
    OptionChoices exportToMidiSilenceBarsChoices;   ///< values 1 to 4
    OptionChoices exportToMidiPrecountBarsChoices;  ///< values 1 and 2
    OptionChoices exportToMidiFormatChoices;        ///< values 0 and 1

private:
    void buildChoices();
    void exchangeLegacyKeys();
    void exchangeLegacyExportKey();
    void repairAfterLoad();

    std::string path_;
};
