/*
 * Builds the lists of choices that the option dialogs offer, and loads, checks and saves the
 * program-wide settings. Construction builds the lists first and then loads the file. Loading
 * resets every stored field to its default, reads the file whole and passes the text to the stream
 * layer, which runs `exchange()` to match keys to fields. `repairAfterLoad` then sets fields
 * outside their lists back to their defaults. Saving runs the same `exchange()` in writing mode,
 * so its order of `value` calls is the key order on disk. Legacy keys are only read, and a damaged
 * file is set aside so that `save` does not write defaults over it.
 */
#include "files/Options.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "files/format/AtomicFile.h"

namespace {

// Entries whose values count up from `firstValue`.
OptionChoices indexedChoices(std::initializer_list<const char*> texts, int firstValue = 0) {
    OptionChoices choices;
    int value = firstValue;
    // `value++` gives the first text `firstValue` and counts up: with -1, "Off" is -1, "0.25 sec"
    // is 0 and "2 sec" is 3.
    for (const char* text : texts) choices.add(OptionChoice{text, value++, false});
    return choices;
}

// "+50", "0", "-10": a sign only before positive numbers.
std::string signedText(int value) { return (value > 0 ? "+" : "") + intToText(value); }

// Entries from `high` down to `low` in `step`s; menu groups start at 0 and at -step.
OptionChoices signedChoices(int high, int low, int step) {
    OptionChoices choices;
    // For (50, -50, 10) the entries run +50, +40, ..., 0, -10, ..., -50, eleven in all, with
    // groups starting at 0 and at -10; for (3, -3, 1) the groups start at 0 and -1.
    for (int value = high; value >= low; value -= step) {
        choices.add(OptionChoice{signedText(value), value, value == 0 || value == -step});
    }
    return choices;
}

// A value outside its allowed range is put back to its default.
void keepWithin(int& field, int low, int high, int fallback) {
    // Both bounds are inclusive; a value out of range takes the default, not the nearer bound.
    if (field < low || field > high) field = fallback;
}

}  // namespace

Options::Options(std::string path) : path_(std::move(path)) {
    buildChoices();
    load();
}

void Options::buildChoices() {
    precountModeChoices = indexedChoices({"Off", "1 bar", "2 bars"});
    precountSoundChoices = indexedChoices({"Hi-hat", "Side stick", "Cowbell", "Claves", "Wood block", "Triangle"});
    precountWaitChoices = indexedChoices({"Off", "0.25 sec", "0.5 sec", "1 sec", "2 sec"}, -1);
    barNumberFreqChoices = indexedChoices({"Every bar", "1,3,5,...", "1,5,9,...", "1,9,17,...", "At page start"});

    static constexpr const char* ranges[] = {"1-6,10 ", "2-7,10 ", "3-8,10 ", "4-10 ", "5-11 ",
                                             "6-12 ",   "7-13 ",   "8-14 ",   "9-15 ", "10-16 "};
    static constexpr const char* uiTones[] = {"; 7 ",  "; 8 ",  "; 9 ",  "; 11 ", "; 12 ",
                                              "; 13 ", "; 14 ", "; 15 ", "; 16 ", "; 9 "};
    // The list is cleared before the loop so a second build does not double it; entry `i` joins
    // `ranges[i]` with `uiTones[i]` under value `i`, giving the ten values 0 to 9 that
    // `repairAfterLoad` allows.
    midiChannelsChoices.clear();
    for (int i = 0; i < 10; ++i) {
        midiChannelsChoices.add(OptionChoice{std::string(ranges[i]) + "(music)" + uiTones[i] + "(UI tones)", i, false});
    }

    displayTextColorChoices = indexedChoices({"Pale red", "Sand", "Pastel olive", "Pastel green", "Pastel turquoise",
                                              "Aqua", "Pastel blue", "Pastel violet", "Pastel rose", "Gray"});
    chordColoringChoices = indexedChoices({"Match text", "Alternating", "Spectrum", "Pastel spectrum"});
    chordLookChoices = indexedChoices({"Classic", "Flat", "Arc", "Cool"});
    cursorModeChoices = indexedChoices({"Off", "On", "Pulse"});
    splitNotesHighlightChoices = indexedChoices({"Off", "Chord", "Bass", "On"});
    masterTuneCentsChoices = signedChoices(50, -50, 10);
    masterTuneSemitonesChoices = signedChoices(3, -3, 1);
    visualTransposeChoices =
        indexedChoices({"C (Piano, Guitar, Violin, Flute)", "Db", "D", "Eb (Alto Saxophone, Baritone Saxophone)", "E",
                        "F (English Horn, French Horn)", "Gb", "G (Alto Flute)", "Ab", "A",
                        "Bb (Trumpet, Tenor Saxophone, Clarinet)", "B"});
    chordAuditionModeChoices = indexedChoices({"Off", "Chord", "Arpeggio"});
    chordAuditionSoundChoices = indexedChoices({"Acoustic Piano", "Electric Piano", "Orchestral Harp"});
    exportToMidiSilenceBarsChoices = indexedChoices({"1 bar", "2 bars", "3 bars", "4 bars"}, 1);
    exportToMidiPrecountBarsChoices = indexedChoices({"1 bar", "2 bars"}, 1);
    exportToMidiFormatChoices =
        indexedChoices({"All instruments in one track (format 0)", "Each instrument in a separate track (format 1)"});
}

void Options::setDefaults() {
    // The choice lists, the path and the decimal separator are not settings and stay.
    static_cast<OptionValues&>(*this) = OptionValues{};
}

bool Options::load() {
    setDefaults();
    // A fresh load forgets an earlier damaged file, so a `leftInPlace` from a previous load does
    // not keep blocking `save`.
    damaged = {};
    // With no path the fields keep their defaults, nothing on disk is touched, and `damaged` stays
    // empty.
    if (path_.empty()) return false;
    // A settings file is a few kilobytes; anything far larger is damaged and
    // is not worth the memory and time of reading it line by line.
    constexpr std::size_t largestFile = std::size_t(1) << 20;
    std::string contents;
    ReadResult read = readFileChecked(path_, contents, largestFile);
    if (read.ok() && loadText(contents)) return true;
    // A file that was read but rejected as text gets a reason, so it is kept aside like a file
    // that could not be read.
    if (read.ok()) read = {ReadStatus::unreadable, "not an options file"};
    // A damaged file is kept aside, so saving at exit does not write the
    // defaults over the user's settings.
    if (read.status != ReadStatus::missing) damaged = keepDamagedFile(path_, read.reason);
    return false;
}

bool Options::loadText(std::string_view contents) {
    setDefaults();
    int begin = 0;
    int end = 0;
    // A file cut short reads as defaults: it is damaged, not a choice of the user's.
    if (!loadFromText(*this, fileTag, contents) || !findBlock(lines, fileTag, 0, begin, end)) {
        setDefaults();
        lines.clear();
        return false;
    }
    // The lines are scratch space; a large damaged file need not stay in memory.
    lines.clear();
    // Repair runs only on a successful read; defaults need none.
    repairAfterLoad();
    return true;
}

bool Options::save() {
    // When the damaged file could not be moved aside, writing would replace it, so nothing is
    // written.
    if (path_.empty() || damaged.leftInPlace) return false;
    const bool saved = saveToFile(*this, fileTag, path_);
    // The stream's lines are scratch space and are emptied after writing as after reading.
    lines.clear();
    return saved;
}

void Options::repairAfterLoad() {
    // The silence length is clamped instead of reset: 7 becomes 4 and 0 becomes 1.
    exportToMidi_silenceBars = std::clamp(exportToMidi_silenceBars, 1, 4);

    // Index values outside their lists go back to their defaults: dialogs,
    // colour tables and the channel rule index tables with them.
    const OptionValues d;
    keepWithin(precountMode, 0, 2, d.precountMode);
    keepWithin(precountSound, 0, 5, d.precountSound);
    // -1 to 3 matches the five `precountWaitChoices` values that start at -1.
    keepWithin(precountWait, -1, 3, d.precountWait);
    keepWithin(barNumberFreqIdx, 0, 4, d.barNumberFreqIdx);
    keepWithin(midiChannels, 0, 9, d.midiChannels);
    keepWithin(displayTextColor, 0, 9, d.displayTextColor);
    keepWithin(chordColoring, 0, 3, d.chordColoring);
    keepWithin(chordLook, 0, 3, d.chordLook);
    keepWithin(cursorMode, 0, 2, d.cursorMode);
    keepWithin(visualizeMode, 0, 4, d.visualizeMode);
    keepWithin(noteVisualizer_splitNotes_highlightMode, 0, 3, d.noteVisualizer_splitNotes_highlightMode);
    keepWithin(masterTune_cents, -50, 50, d.masterTune_cents);
    keepWithin(masterTune_semitones, -3, 3, d.masterTune_semitones);
    keepWithin(visualTranspose, 0, 11, d.visualTranspose);
    keepWithin(chordAudition_modeIdx, 0, 2, d.chordAudition_modeIdx);
    keepWithin(chordAudition_soundIdx, 0, 2, d.chordAudition_soundIdx);
    keepWithin(exportToMidi_precountBars, 1, 2, d.exportToMidi_precountBars);
    keepWithin(exportToMidi_format, 0, 1, d.exportToMidi_format);
    // Volumes go through a square root on their way to MIDI.
    precountVolume = std::clamp(precountVolume, 0.0, 1.0);
    chordAudition_volume = std::clamp(chordAudition_volume, 0.0, 1.0);
}

// Reads and writes share this list, so adding a key here adds it to the file in this position; the
// legacy helpers return at once when writing.
void Options::exchange() {
    value("defaultStyle", defaultStyle);
    value("precountMode", precountMode);
    value("precountSound", precountSound);
    value("precountWait", precountWait);
    value("precountVolume", precountVolume);
    value("displayBars", displayBars);
    value("displayBarNumbers", displayBarNumbers);
    value("displayTime", displayTime);
    value("visualizeNotes", visualizeNotes);
    value("barNumberFreqIdx", barNumberFreqIdx);
    value("displayChordNotesInChordSelector", displayChordNotesInChordSelector);
    value("midiDevice", midiDevice);
    value("midiChannels", midiChannels);
    value("flatNotesByDefault", flatNotesByDefault);
    value("warnSessionDelete", warnSessionDelete);
    value("hitEscToQuitProgram", hitEscToQuitProgram);
    value("altNotation_7s5", altNotation_7s5);
    value("altNotation_m7b5", altNotation_m7b5);
    value("closeStyleSelector", closeStyleSelector);
    value("showStyleCategory", showStyleCategory);
    value("sortStylesBy", sortStylesBy);
    value("showStyleDetails", showStyleDetails);
    value("closeTempoSelector", closeTempoSelector);
    value("closeKeySelector", closeKeySelector);
    value("extendedChordSelector", extendedChordSelector);
    value("whiteModel", whiteModel);
    value("wideModel", wideModel);
    value("keyShiftButtons", keyShiftButtons);
    value("displayTextColor", displayTextColor);
    value("chordColoring", chordColoring);
    value("biColor", biColor);
    value("chordLook", chordLook);
    value("cursorMode", cursorMode);
    value("visualizeMode", visualizeMode);
    value("noteVisualizer_keyboard_showC4", noteVisualizer_keyboard_showC4);
    value("noteVisualizer_keyboard_showVisualTranspose", noteVisualizer_keyboard_showVisualTranspose);
    value("noteVisualizer_splitNotes_highlightMode", noteVisualizer_splitNotes_highlightMode);
    // The legacy keys are read right after the keys they replace, so when an old file has both,
    // the old value is the one kept.
    exchangeLegacyKeys();
    value("masterTune_cents", masterTune_cents);
    value("masterTune_semitones", masterTune_semitones);
    value("visualTranspose", visualTranspose);
    value("visualTranspose_selector", visualTranspose_selector);
    value("chordAudition_modeIdx", chordAudition_modeIdx);
    value("chordAudition_soundIdx", chordAudition_soundIdx);
    value("chordAudition_volume", chordAudition_volume);
    value("soundCheckDone", soundCheckDone);
    value("loopHintShown", loopHintShown);
    value("lastSessionFolder", lastSessionFolder);
    value("lastExportFolder", lastExportFolder);
    value("lastSamplesFolder", lastSamplesFolder);
    exchangeLegacyExportKey();
    value("exportToMidi_settings", exportToMidi_settings);
    value("exportToMidi_normalize", exportToMidi_normalize);
    value("exportToMidi_silence", exportToMidi_silence);
    value("exportToMidi_silenceBars", exportToMidi_silenceBars);
    value("exportToMidi_precount", exportToMidi_precount);
    value("exportToMidi_precountBars", exportToMidi_precountBars);
    value("exportToMidi_format", exportToMidi_format);
    value("exportToText_pages", exportToText_pages);
    value("exportToText_bars", exportToText_bars);
    value("exportToText_4bars", exportToText_4bars);
    value("exportToText_dots", exportToText_dots);
    value("default_rootlessVoicing", default_rootlessVoicing);
    value("default_rootlessVoicing_slashChords", default_rootlessVoicing_slashChords);
    value("default_rootlessVoicing_noBass", default_rootlessVoicing_noBass);
    value("default_drop2Voicing", default_drop2Voicing);
    value("default_defaultVoiceLeadingOffset", default_defaultVoiceLeadingOffset);
    // An extra key after the standard ones, written only when a sound font was chosen.
    if (isReading() || !soundFont.empty()) value("soundFont", soundFont);
}

void Options::exchangeLegacyKeys() {
    // Keys of older versions: read after their replacements so that they win,
    // and never written.
    if (isWriting()) return;
    bool flag = false;
    // Each legacy key is mapped only when `value` reports it found: rect3D true gives chordLook 0
    // and false gives 1; chordColors true gives 2, false 0; cursorPulse true gives 2, false 1;
    // wideKeyboard true gives 1, false 0.
    if (value("rect3D", flag)) chordLook = flag ? 0 : 1;
    if (value("chordColors", flag)) chordColoring = flag ? 2 : 0;
    if (value("cursorPulse", flag)) cursorMode = flag ? 2 : 1;
    if (value("wideKeyboard", flag)) visualizeMode = flag ? 1 : 0;
}

void Options::exchangeLegacyExportKey() {
    // The old single export setting; the two newer keys read after it win.
    if (isWriting()) return;
    int channelSettings = 0;
    // 0 turns both flags off, 1 turns on only `exportToMidi_settings`, and 2 or more turns on
    // both; the newer keys exchanged after this overwrite them when present.
    if (value("exportToMidi_channelSettings", channelSettings)) {
        exportToMidi_settings = channelSettings >= 1;
        exportToMidi_silence = channelSettings >= 2;
    }
}

std::string Options::masterTuneText() const {
    // One semitone up gives 440 * 2^(100/1200), about 466.1638; truncating to 46616 hundredths
    // shows "466.16 Hz" with '.' as the separator.
    const double frequency = 440.0 * std::pow(2.0, (masterTune_cents + 100.0 * masterTune_semitones) / 1200.0);
    // Truncated to hundredths, then always shown with two decimals.
    const long long hundredths = static_cast<long long>(frequency * 100.0);
    std::string fraction = intToText(static_cast<int>(hundredths % 100));
    // A fraction under ten gets a leading zero: 440.05 Hz is 44005 hundredths, and 5 becomes "05".
    if (fraction.size() < 2) fraction.insert(0, 1, '0');
    return intToText(static_cast<int>(hundredths / 100)) + decimalSeparator() + fraction + " Hz";
}

std::string Options::choiceText(const OptionChoices& choices, int value) {
    const int index = choiceIndex(choices, value);
    // A value with no entry gives an empty text, not an error.
    return index < 0 ? std::string() : choices.get(index).text;
}

int Options::choiceIndex(const OptionChoices& choices, int value) {
    // A linear search up to `top()` inclusive; with duplicate values the first entry wins.
    for (int i = 0; i <= choices.top(); ++i) {
        if (choices.get(i).value == value) return i;
    }
    return -1;
}
