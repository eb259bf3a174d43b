/*
 * Checks how Options loads, repairs, saves and describes the program's settings, using files
 * written into a TempFolder. Each test builds an Options either from a path, whose constructor
 * reads the file, or with no path. It then compares the OptionValues base with a default
 * OptionValues or with chosen fields. Reading must fall back to defaults on damaged, oversized or
 * foreign files, let legacy keys override newer ones, and clamp or reset out-of-range values.
 * Saving must write a fixed key order and set aside an unreadable file before writing over it.
 */
#include "files/Options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode puts the bytes on disk exactly as given, so tests that build \r\n or \r line ends or
// zero bytes get them unchanged.
void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// Reads in binary mode, so the compared bytes are exactly what save wrote, line ends included.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Options read from `body` inside the options block.
Options optionsFrom(const TempFolder& dir, const std::string& body) {
    // Every call rewrites the same options.cfg in the shared folder, so each loop case starts from
    // its own fresh file. The separator is set after the constructor has read the file, so it
    // cannot affect how values were read, only text produced afterwards.
    const std::string path = dir.file("options.cfg");
    writeFile(path, "<Grooveloom Options>\n" + body + "</Grooveloom Options>\n");
    Options options(path);
    options.setDecimalSeparator('.');
    return options;
}

// Keeps the text before the first '=' of each line; lines without '=', such as the opening and
// closing tags, give no key, so the result is the ordered key list of a saved file.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

}  // namespace

// A path with nothing behind it gives exactly the defaults. The single fields below pin a few
// default values, so a change to OptionValues{} itself is also caught here.
TEST(OptionsTest, FirstStartUsesTheDefaults) {
    TempFolder dir;
    Options options(dir.file("options.cfg"));
    EXPECT_EQ(static_cast<const OptionValues&>(options), OptionValues{});
    EXPECT_EQ(options.midiDevice, -2);
    EXPECT_EQ(options.midiChannels, 9);
    EXPECT_EQ(options.precountWait, -1);
    EXPECT_EQ(options.displayTextColor, 6);
    EXPECT_EQ(options.chordLook, 2);
    EXPECT_TRUE(options.default_rootlessVoicing);
    EXPECT_FALSE(fs::exists(dir.file("options.cfg"))) << "loading never writes";
}

TEST(OptionsTest, WritesAllKeysInOrderAndNoLegacyKeys) {
    Options options;
    options.setDecimalSeparator('.');
    // saveToText renders the values without touching disk, so an Options with no path still gives
    // the full text.
    const std::string text = saveToText(options, Options::fileTag);
    // clang-format off
    const std::vector<std::string> expected = {
        "defaultStyle", "precountMode", "precountSound", "precountWait", "precountVolume", "displayBars",
        "displayBarNumbers", "displayTime", "visualizeNotes", "barNumberFreqIdx", "displayChordNotesInChordSelector",
        "midiDevice", "midiChannels", "flatNotesByDefault", "warnSessionDelete", "hitEscToQuitProgram",
        "altNotation_7s5", "altNotation_m7b5", "closeStyleSelector", "showStyleCategory", "sortStylesBy",
        "showStyleDetails", "closeTempoSelector", "closeKeySelector", "extendedChordSelector", "whiteModel",
        "wideModel", "keyShiftButtons", "displayTextColor", "chordColoring", "biColor", "chordLook", "cursorMode",
        "visualizeMode", "noteVisualizer_keyboard_showC4", "noteVisualizer_keyboard_showVisualTranspose",
        "noteVisualizer_splitNotes_highlightMode", "masterTune_cents", "masterTune_semitones", "visualTranspose",
        "visualTranspose_selector", "chordAudition_modeIdx", "chordAudition_soundIdx", "chordAudition_volume",
        "soundCheckDone", "loopHintShown", "lastSessionFolder", "lastExportFolder", "lastSamplesFolder",
        "exportToMidi_settings", "exportToMidi_normalize", "exportToMidi_silence", "exportToMidi_silenceBars",
        "exportToMidi_precount", "exportToMidi_precountBars", "exportToMidi_format", "exportToText_pages",
        "exportToText_bars", "exportToText_4bars", "exportToText_dots", "default_rootlessVoicing",
        "default_rootlessVoicing_slashChords", "default_rootlessVoicing_noBass", "default_drop2Voicing",
        "default_defaultVoiceLeadingOffset"};
    // clang-format on
    ASSERT_EQ(expected.size(), 65u);
    // Any key beyond the 65 listed, such as rect3D, chordColors, cursorPulse, wideKeyboard or
    // exportToMidi_channelSettings that the reader still accepts, would make this comparison fail,
    // as would any change of order.
    EXPECT_EQ(keysOf(text), expected);
    EXPECT_EQ(text.substr(0, text.find('\n')), "<Grooveloom Options>");
    // The surrounding newlines stop a prefix or suffix from matching: volume 0.5, device -2, and
    // an empty folder written as the bare key and '='.
    EXPECT_NE(text.find("\nprecountVolume=0.5\n"), std::string::npos);
    EXPECT_NE(text.find("\nmidiDevice=-2\n"), std::string::npos);
    EXPECT_NE(text.find("\nlastSessionFolder=\n"), std::string::npos);
}

// The folder string holds spaces and an '=', so the reader must split each line at its first '='
// only. The negative ints and fractional doubles check sign and decimal handling.
TEST(OptionsTest, SaveThenLoadKeepsEveryValue) {
    TempFolder dir;
    const std::string path = dir.file("options.cfg");
    Options written(path);
    written.defaultStyle = 12;
    written.precountWait = 3;
    written.precountVolume = 0.25;
    written.midiDevice = -1;
    written.midiChannels = 3;
    written.flatNotesByDefault = false;
    written.chordLook = 3;
    written.masterTune_cents = -30;
    written.masterTune_semitones = 2;
    written.chordAudition_volume = 0.75;
    written.lastSessionFolder = "/home/me/My Songs=new";
    written.exportToMidi_silence = true;
    written.exportToMidi_silenceBars = 3;
    written.exportToMidi_format = 1;
    written.default_defaultVoiceLeadingOffset = -2;
    ASSERT_TRUE(written.save());
    const std::string firstSave = readFile(path);

    Options read(path);
    // Comparing the OptionValues bases checks every field at once, not only the ones set above.
    EXPECT_EQ(static_cast<const OptionValues&>(read), static_cast<const OptionValues&>(written));
    ASSERT_TRUE(read.save());
    EXPECT_EQ(readFile(path), firstSave) << "saving twice writes identical files";
}

// With no path, both save and load report failure instead of touching any file.
TEST(OptionsTest, AnEmptyPathMeansNoFile) {
    Options options;
    EXPECT_TRUE(options.path().empty());
    EXPECT_FALSE(options.save());
    EXPECT_FALSE(options.load());
}

// Without a legacy key the fields keep their defaults (chordLook 2, chordColoring 3, cursorMode 2,
// visualizeMode 0). rect3D true/false gives chordLook 0/1, chordColors true/false gives
// chordColoring 2/0, cursorPulse false/true gives cursorMode 1/2, and wideKeyboard true/false
// gives visualizeMode 1/0. The third case puts rect3D first, so the legacy value must be applied
// after the whole block is read.
TEST(OptionsTest, LegacyKeysOverrideTheirNewerKeys) {
    struct Case {
        const char* name;
        std::string body;
        int chordLook;
        int chordColoring;
        int cursorMode;
        int visualizeMode;
    };
    const Case cases[] = {
        {"rect3D true wins over chordLook 3", "chordLook=3\nrect3D=true\n", 0, 3, 2, 0},
        {"rect3D false", "rect3D=false\n", 1, 3, 2, 0},
        {"legacy key written before the newer one still wins", "rect3D=true\nchordLook=3\n", 0, 3, 2, 0},
        {"chordColors true", "chordColoring=1\nchordColors=true\n", 2, 2, 2, 0},
        {"chordColors false", "chordColors=false\n", 2, 0, 2, 0},
        {"cursorPulse false", "cursorMode=0\ncursorPulse=false\n", 2, 3, 1, 0},
        {"cursorPulse true", "cursorPulse=true\n", 2, 3, 2, 0},
        {"wideKeyboard true", "visualizeMode=3\nwideKeyboard=true\n", 2, 3, 2, 1},
        {"wideKeyboard false", "visualizeMode=3\nwideKeyboard=false\n", 2, 3, 2, 0},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Options options = optionsFrom(dir, c.body);
        EXPECT_EQ(options.chordLook, c.chordLook);
        EXPECT_EQ(options.chordColoring, c.chordColoring);
        EXPECT_EQ(options.cursorMode, c.cursorMode);
        EXPECT_EQ(options.visualizeMode, c.visualizeMode);
    }
}

// The legacy exportToMidi_channelSettings sets both flags (0: neither, 1: settings only, 2: both).
// Unlike the display keys above, an explicit newer key beside it wins: 2 with
// exportToMidi_settings=false still gives settings false. An empty body gives the defaults,
// settings true and silence false.
TEST(OptionsTest, LegacyExportChannelSettings) {
    struct Case {
        std::string body;
        bool settings;
        bool silence;
    };
    const Case cases[] = {
        {"exportToMidi_channelSettings=0\n", false, false},
        {"exportToMidi_channelSettings=1\n", true, false},
        {"exportToMidi_channelSettings=2\n", true, true},
        {"exportToMidi_channelSettings=2\nexportToMidi_settings=false\n", false, true},
        {"exportToMidi_channelSettings=0\nexportToMidi_silence=true\n", false, true},
        {"", true, false},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const Options options = optionsFrom(dir, c.body);
        EXPECT_EQ(options.exportToMidi_settings, c.settings);
        EXPECT_EQ(options.exportToMidi_silence, c.silence);
    }
}

// The expected values show two repair rules. Some fields are clamped to the nearest bound: silence
// bars 0 or -5 become 1 and 9 becomes 4, and volumes 7 and -1 become 1.0 and 0.0. Others are
// reset: precountWait 4 becomes -1 and displayTextColor -1 becomes 6, their defaults;
// masterTune_cents 51 and exportToMidi_format 2 become 0. midiDevice 7 and defaultStyle 500 are
// kept as read.
TEST(OptionsTest, OutOfRangeValuesAreRepairedOnLoad) {
    struct Case {
        std::string body;
        // A pointer to member lets each case name the int field it checks; options.*c.field reads
        // that field from the loaded object.
        int OptionValues::*field;
        int expected;
    };
    const Case cases[] = {
        {"exportToMidi_silenceBars=0\n", &OptionValues::exportToMidi_silenceBars, 1},
        {"exportToMidi_silenceBars=-5\n", &OptionValues::exportToMidi_silenceBars, 1},
        {"exportToMidi_silenceBars=4\n", &OptionValues::exportToMidi_silenceBars, 4},
        {"exportToMidi_silenceBars=9\n", &OptionValues::exportToMidi_silenceBars, 4},
        {"midiChannels=10\n", &OptionValues::midiChannels, 9},
        {"midiChannels=0\n", &OptionValues::midiChannels, 0},
        {"displayTextColor=-1\n", &OptionValues::displayTextColor, 6},
        {"precountWait=4\n", &OptionValues::precountWait, -1},
        {"precountWait=3\n", &OptionValues::precountWait, 3},
        {"masterTune_cents=-37\n", &OptionValues::masterTune_cents, -37},
        {"masterTune_cents=51\n", &OptionValues::masterTune_cents, 0},
        {"exportToMidi_format=2\n", &OptionValues::exportToMidi_format, 0},
        {"midiDevice=7\n", &OptionValues::midiDevice, 7},
        {"defaultStyle=500\n", &OptionValues::defaultStyle, 500},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const Options options = optionsFrom(dir, c.body);
        EXPECT_EQ(options.*c.field, c.expected);
    }
    const Options loud = optionsFrom(dir, "precountVolume=7\nchordAudition_volume=-1\n");
    EXPECT_DOUBLE_EQ(loud.precountVolume, 1.0);
    EXPECT_DOUBLE_EQ(loud.chordAudition_volume, 0.0);
}

// The expected texts follow 440 Hz times 2 to the power of (100 × semitones + cents) / 1200, shown
// with two decimals. For example, 10 cents and -1 semitone is -90 cents, and 440 × 2^(-0.075) ≈
// 417.71. The separator only changes the decimal mark.
TEST(OptionsTest, MasterTuneText) {
    struct Case {
        int cents;
        int semitones;
        char separator;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, '.', "440.00 Hz"},    {10, -1, '.', "417.71 Hz"}, {10, -1, ',', "417,71 Hz"}, {0, 1, '.', "466.16 Hz"},
        {-50, -3, '.', "359.46 Hz"}, {40, -1, '.', "425.01 Hz"}, {50, 3, '.', "538.58 Hz"},  {20, 0, '.', "445.11 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cents << " cents " << c.semitones << " semitones");
        Options options;
        options.setDecimalSeparator(c.separator);
        options.masterTune_cents = c.cents;
        options.masterTune_semitones = c.semitones;
        EXPECT_EQ(options.masterTuneText(), c.expected);
    }
}

// Each choice pairs a value with its text and an optional group start. choiceText looks a choice
// up by value and gives an empty string for an unknown one such as 99. choiceIndex gives the
// position in the list instead, so precountWait value 3 sits at position 4.
TEST(OptionsTest, ChoiceTexts) {
    Options options;
    options.precountWait = -1;
    EXPECT_EQ(options.precountWaitText(), "Off");
    options.precountWait = 3;
    EXPECT_EQ(options.precountWaitText(), "2 sec");
    options.precountWait = 1;
    EXPECT_EQ(options.precountWaitText(), "0.5 sec");

    ASSERT_EQ(options.midiChannelsChoices.count(), 10);
    EXPECT_EQ(options.midiChannelsChoices.get(0).text, "1-6,10 (music); 7 (UI tones)");
    EXPECT_EQ(options.midiChannelsChoices.get(3).text, "4-10 (music); 11 (UI tones)");
    EXPECT_EQ(options.midiChannelsChoices.get(9).text, "10-16 (music); 9 (UI tones)");

    std::vector<std::string> cents;
    std::vector<int> centGroups;
    // Groups start at 0 and at -10, which splits the cents into three groups: +50 down to +10, 0
    // alone, and -10 down to -50. The semitone list is split the same way at 0 and -1.
    for (const OptionChoice& c : options.masterTuneCentsChoices) {
        cents.push_back(c.text);
        if (c.startsGroup) centGroups.push_back(c.value);
    }
    EXPECT_EQ(cents,
              (std::vector<std::string>{"+50", "+40", "+30", "+20", "+10", "0", "-10", "-20", "-30", "-40", "-50"}));
    EXPECT_EQ(centGroups, (std::vector<int>{0, -10}));
    std::vector<int> semitoneGroups;
    for (const OptionChoice& c : options.masterTuneSemitonesChoices) {
        if (c.startsGroup) semitoneGroups.push_back(c.value);
    }
    EXPECT_EQ(options.masterTuneSemitonesChoices.count(), 7);
    EXPECT_EQ(Options::choiceText(options.masterTuneSemitonesChoices, 3), "+3");
    EXPECT_EQ(semitoneGroups, (std::vector<int>{0, -1}));

    ASSERT_EQ(options.visualTransposeChoices.count(), 12);
    EXPECT_EQ(options.visualTransposeChoices.get(0).text, "C (Piano, Guitar, Violin, Flute)");
    EXPECT_EQ(options.visualTransposeChoices.get(1).text, "Db");
    EXPECT_EQ(options.visualTransposeChoices.get(3).text, "Eb (Alto Saxophone, Baritone Saxophone)");
    EXPECT_EQ(options.visualTransposeChoices.get(10).text, "Bb (Trumpet, Tenor Saxophone, Clarinet)");

    // A fresh Options has displayTextColor 6 and chordLook 2, so these two look up the texts of
    // the defaults.
    EXPECT_EQ(Options::choiceText(options.displayTextColorChoices, options.displayTextColor), "Pastel blue");
    EXPECT_EQ(Options::choiceText(options.chordLookChoices, options.chordLook), "Arc");
    EXPECT_EQ(Options::choiceText(options.barNumberFreqChoices, 4), "At page start");
    EXPECT_EQ(Options::choiceText(options.exportToMidiSilenceBarsChoices, 4), "4 bars");
    EXPECT_EQ(Options::choiceText(options.exportToMidiFormatChoices, 1),
              "Each instrument in a separate track (format 1)");
    EXPECT_EQ(Options::choiceText(options.precountSoundChoices, 99), "");
    EXPECT_EQ(Options::choiceIndex(options.precountWaitChoices, 3), 4);
}

TEST(OptionsTest, DamagedFilesGiveTheDefaults) {
    // The fixed seed makes the random bytes the same on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"empty", ""},
        {"binary", binary},
        {"binary after the opening line", "<Grooveloom Options>\n" + binary},
        {"another program's file", "<Grooveloom Session>\nmidiDevice=4\n</Grooveloom Session>\n"},
        {"truncated", "<Grooveloom Opt"},
        {"garbage values",
         "<Grooveloom Options>\nmidiChannels=abc\nprecountVolume=xyz\nchordLook=\n"
         "midiDevice\n=\n==\n</Grooveloom Options>\n"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("options.cfg");
        writeFile(path, c.contents);
        Options options(path);
        // Every case expects the defaults except the last, whose tags are intact, so its lines are
        // read. The lines "midiDevice", "=" and "==" set nothing, so midiDevice keeps -2.
        OptionValues expected;
        if (std::string(c.name) == "garbage values") {
            // Unparsable numbers read as 0 (and floats as 1.0), which are valid here.
            expected.midiChannels = 0;
            expected.precountVolume = 1.0;
            expected.chordLook = 0;
        }
        EXPECT_EQ(static_cast<const OptionValues&>(options), expected);
    }
    // A folder in place of the file is unreadable, not a crash.
    fs::create_directory(dir.file("folder.cfg"));
    Options fromFolder(dir.file("folder.cfg"));
    EXPECT_EQ(static_cast<const OptionValues&>(fromFolder), OptionValues{});
}

// saveToText writes '\n' only, and each pass rewrites every '\n' as the tested ending. A reader
// splitting only on '\n' would keep a '\r' in the folder or see one long line. An empty
// damaged.notice shows the file was accepted rather than replaced by defaults.
TEST(OptionsTest, LineEndsOfEveryKindRead) {
    Options written;
    written.midiChannels = 3;
    written.lastSessionFolder = "/home/me/songs";
    const std::string text = saveToText(written, Options::fileTag);
    TempFolder dir;
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        std::string converted;
        for (char c : text) converted += c == '\n' ? std::string(ending) : std::string(1, c);
        writeFile(dir.file("options.cfg"), converted);
        Options options(dir.file("options.cfg"));
        EXPECT_EQ(options.midiChannels, 3);
        EXPECT_EQ(options.lastSessionFolder, "/home/me/songs");
        EXPECT_EQ(options.damaged.notice, "");
    }
}

// A file that is not a complete options block sets damaged.notice, naming the path with ".damaged"
// appended. The next save must leave the original bytes under that name before writing the new
// file. "cut short" holds a valid line but no closing tag, and still counts as unreadable.
TEST(OptionsTest, AnUnreadableFileIsKeptAsideBeforeSavingOverIt) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"binary", std::string("\0\x01\xff", 3)},
        {"cut short", "<Grooveloom Options>\nmidiChannels=3\n"},
        {"another file", "<Grooveloom Session>\n</Grooveloom Session>\n"},
    };
    TempFolder dir;
    const std::string path = dir.file("options.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.contents);
        Options options(path);
        EXPECT_NE(options.damaged.notice.find(path + ".damaged"), std::string::npos) << options.damaged.notice;
        EXPECT_TRUE(options.save());
        std::ifstream kept(path + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.contents);
    }
    fs::remove(path);
    const Options first(path);
    EXPECT_EQ(first.damaged.notice, "") << "a first start has nothing to keep";
}

// 50u << 20 is 52,428,800 bytes. Each chunk is 1024 lines of "a=1\n", 4096 bytes, written until
// that size is reached. midiDevice=3 comes only after the chunks, so getting the defaults shows
// the oversized file is rejected whole rather than read up to some point.
TEST(OptionsTest, FiftyMegabyteFilesGiveTheDefaults) {
    const std::size_t size = 50u << 20;
    TempFolder dir;
    const std::string path = dir.file("options.cfg");
    {
        std::string chunk;
        for (int i = 0; i < 1024; ++i) chunk += "a=1\n";
        std::ofstream out(path, std::ios::binary);
        out << "<Grooveloom Options>\n";
        for (std::size_t written = 0; written < size; written += chunk.size()) out << chunk;
        out << "midiDevice=3\n</Grooveloom Options>\n";
    }
    const Options fromLines(path);
    EXPECT_EQ(static_cast<const OptionValues&>(fromLines), OptionValues{});

    // A file of zero bytes, as a crash of the file system may leave behind.
    fs::remove(path);
    writeFile(path, "");
    // resize_file extends the empty file with zero bytes up to the same 50 MiB.
    fs::resize_file(path, size);
    const Options fromZeros(path);
    EXPECT_EQ(static_cast<const OptionValues&>(fromZeros), OptionValues{});
}
