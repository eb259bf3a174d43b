// Feeds arbitrary bytes to the options loader. Whatever the file holds, the
// loaded options must stay inside the ranges that the rest of the program
// indexes tables with, and they must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/Options.h"

namespace {

// Aborts the process on a failed check, which a fuzzer reports as a crash for the current input.
void require(bool condition) {
    if (!condition) std::abort();
}

// Passes only when `value` is one of the entries of `choices`; a negative index from `choiceIndex`
// aborts.
void requireChoice(const OptionChoices& choices, int value) { require(Options::choiceIndex(choices, value) >= 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no separator byte to read, so it is skipped.
    if (size == 0) return 0;
    // The low bit of the first byte picks the decimal separator: 0x01 gives ',' and 0x02 gives
    // '.', so both number formats get fuzzed.
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Options options;
    options.setDecimalSeparator(separator);
    // The result is ignored because arbitrary bytes may fail to load; even then, whatever values
    // the options end up holding must pass every range check below.
    options.loadText(text);

    requireChoice(options.precountModeChoices, options.precountMode);
    requireChoice(options.precountSoundChoices, options.precountSound);
    requireChoice(options.precountWaitChoices, options.precountWait);
    requireChoice(options.barNumberFreqChoices, options.barNumberFreqIdx);
    requireChoice(options.midiChannelsChoices, options.midiChannels);
    requireChoice(options.displayTextColorChoices, options.displayTextColor);
    requireChoice(options.chordColoringChoices, options.chordColoring);
    requireChoice(options.chordLookChoices, options.chordLook);
    requireChoice(options.cursorModeChoices, options.cursorMode);
    requireChoice(options.splitNotesHighlightChoices, options.noteVisualizer_splitNotes_highlightMode);
    requireChoice(options.masterTuneSemitonesChoices, options.masterTune_semitones);
    requireChoice(options.visualTransposeChoices, options.visualTranspose);
    requireChoice(options.chordAuditionModeChoices, options.chordAudition_modeIdx);
    requireChoice(options.chordAuditionSoundChoices, options.chordAudition_soundIdx);
    requireChoice(options.exportToMidiSilenceBarsChoices, options.exportToMidi_silenceBars);
    requireChoice(options.exportToMidiPrecountBarsChoices, options.exportToMidi_precountBars);
    requireChoice(options.exportToMidiFormatChoices, options.exportToMidi_format);
    // These fields are checked by numeric range rather than against a choice list.
    require(options.masterTune_cents >= -50 && options.masterTune_cents <= 50);
    require(options.visualizeMode >= 0 && options.visualizeMode <= 4);
    require(options.precountVolume >= 0.0 && options.precountVolume <= 1.0);
    require(options.chordAudition_volume >= 0.0 && options.chordAudition_volume <= 1.0);
    // The text form of the master tune must always be exactly 9 characters, whatever tune values
    // were loaded.
    require(options.masterTuneText().size() == 9);

    // What was loaded saves and loads back to the same values.
    const std::string saved = saveToText(options, Options::fileTag);
    Options reloaded;
    // The same separator must be used for reloading, or the numbers written with it may not read
    // back.
    reloaded.setDecimalSeparator(separator);
    // Saved output must load, and saving the reloaded options must give identical text; this
    // catches values that drift between save and load.
    require(reloaded.loadText(saved));
    require(saveToText(reloaded, Options::fileTag) == saved);
    return 0;
}
