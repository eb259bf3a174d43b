/*
 * Checks the standard MIDI file export. It covers the variable-length numbers used for deltas, the
 * tick arithmetic that turns step positions into ticks at 96 per beat, and the byte layout of
 * format 0 and format 1. Format 1 has a tempo track plus one named track for each channel that
 * plays notes. Files written to disk are read back by mido through python3 and by midicsv, and a
 * failed write must keep the old file. exportFailedReport supplies the lines shown after a
 * failure.
 */
#include "files/MidiFileExport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Each byte becomes two hex digits and a space, which fits the 4-byte buffer with its terminator.
// Comparing hex strings makes a mismatch readable.
std::string hex(const std::string& data) {
    std::string out;
    char buffer[4];
    for (unsigned char c : data) {
        std::snprintf(buffer, sizeof buffer, "%02X ", c);
        out += buffer;
    }
    return out;
}

// Captures the standard output of a shell command. It returns an empty string when popen fails.
std::string runCommand(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

// Each message of the file as "track absolute-tick type fields", read by mido.
std::string readWithMido(const std::string& path) {
    const std::string script =
        "import sys, mido\n"
        "f = mido.MidiFile(sys.argv[1])\n"
        "print('type', f.type, 'tpb', f.ticks_per_beat, 'tracks', len(f.tracks))\n"
        "for i, t in enumerate(f.tracks):\n"
        "    now = 0\n"
        "    for m in t:\n"
        "        now += m.time\n"
        "        d = m.dict(); d.pop('time')\n"
        "        print(i, now, ' '.join(f'{k}={d[k]}' for k in sorted(d)))\n";
    const std::string scriptPath = path + ".py";
    std::ofstream(scriptPath) << script;
    return runCommand("/usr/bin/python3 '" + scriptPath + "' '" + path + "' 2>&1");
}

// The first field counts eighths of a step. With 4 steps per beat and 96 ticks per beat, each
// eighth is 3 ticks, so 17 becomes 51 and 400 becomes 1200.
const std::vector<MidiFileEvent> sampleEvents = {
    {0, 0xC9, 0, 0},      // program change: two bytes
    {0, 0xB0, 7, 100},    // control change on channel 1, which plays no note
    {0, 0x99, 36, 100},   // drums first
    {8, 0x91, 40, 90},    // bass at one step: 24 ticks
    {16, 0x99, 36, 0},    // drum note off as velocity 0
    {17, 0xB1, 64, 127},  // sustain moved one eighth later: 51 ticks
    {400, 0x91, 40, 0},   // 1200 ticks: a two-byte delta
};

}  // namespace

TEST(MidiFileExportTest, VariableLengthQuantities) {
    // Seven bits go in each byte, most significant first, with the high bit set on every byte but
    // the last. For example 0x80 = 128 = 1×128 + 0, which gives 0x81 0x00.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, bytes({0x00})},
        {0x7F, bytes({0x7F})},
        {0x80, bytes({0x81, 0x00})},
        {0x2000, bytes({0xC0, 0x00})},
        {0x3FFF, bytes({0xFF, 0x7F})},
        {0x4000, bytes({0x81, 0x80, 0x00})},
        {0x0FFFFFFF, bytes({0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(hex(MidiFileExport::variableLength(value)), hex(expected));
    }
}

TEST(MidiFileExportTest, TicksFollowTheStepsPerBeat) {
    // The ticks per step are 96 divided by the steps per beat, and then multiplied by the eighths
    // and divided by 8. For 4 steps a step is 24 ticks, and for 5 steps 96 / 5 truncates to 19.
    EXPECT_EQ(MidiFileExport::ticksOf(8 * 5, 4), 24u * 5);  // a step is 24 ticks
    EXPECT_EQ(MidiFileExport::ticksOf(8, 3), 32u);          // triplet styles: 32 ticks
    EXPECT_EQ(MidiFileExport::ticksOf(1, 4), 3u);           // one eighth of a step
    EXPECT_EQ(MidiFileExport::ticksOf(256, 4), 768u);
    EXPECT_EQ(MidiFileExport::ticksOf(8, 5), 19u * 8 / 8);  // 96 / 5 rounds down first
}

TEST(MidiFileExportTest, FormatZeroIsLaidOutByteForByte) {
    const std::vector<MidiFileEvent> events = {{0, 0xC0, 5, 0}, {8, 0x90, 60, 100}, {16, 0x90, 60, 0}};
    // The settings ask for format 0 at tempo 120 with 4 steps per beat.
    const std::string file = MidiFileExport::build(events, {}, MidiFileSettings{0, 120, 4, false, false});
    // The track length of 19 covers the time-signature and tempo meta events and the end-of-track
    // event. The 3 and two 4s are the program change and two note events, each written with its
    // full status byte. Their deltas of 24 are one step.
    const std::string expected =
        "MThd" + bytes({0, 0, 0, 6, 0, 0, 0, 1, 0, 96}) + "MTrk" + bytes({0, 0, 0, 19 + 3 + 4 + 4}) +
        bytes({0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}) + bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
        bytes({0x00, 0xC0, 5, 24, 0x90, 60, 100, 24, 0x90, 60, 0}) + bytes({0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(hex(file), hex(expected));
}

TEST(MidiFileExportTest, TimeSignatureAndTempoFollowTheStyle) {
    struct Case {
        MidiFileSettings settings;
        std::string signature;
        std::string tempo;
    };
    const std::vector<Case> cases = {
        {{0, 120, 4, false, false}, bytes({4, 2, 0x18, 8}), bytes({0x07, 0xA1, 0x20})},
        {{0, 90, 4, true, false}, bytes({3, 2, 0x18, 8}), bytes({0x0A, 0x2C, 0x2A})},
        {{0, 60, 3, false, true}, bytes({4, 2, 0x18, 12}), bytes({0x0F, 0x42, 0x40})},
        {{0, 5, 4, false, false}, bytes({4, 2, 0x18, 8}), bytes({0x5B, 0x8D, 0x80})},     // clamped to 10
        {{0, 5000, 4, false, false}, bytes({4, 2, 0x18, 8}), bytes({0x00, 0xEA, 0x60})},  // clamped to 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.tempo);
        const std::string file = MidiFileExport::build({}, {}, c.settings);
        // The 14-byte header, the 8-byte track header and the 4 bytes before each meta event's
        // data place the signature at 26. The tempo data lies at 34.
        EXPECT_EQ(hex(file.substr(26, 4)), hex(c.signature));
        EXPECT_EQ(hex(file.substr(34, 3)), hex(c.tempo));
    }
}

TEST(MidiFileExportTest, FormatOneHasATempoTrackAndOneNamedTrackPerPlayingChannel) {
    Llist<MidiFileTrackName> names;
    names.add({9, "Drums"});
    names.add({1, "Acoustic Bass"});
    names.add({1, "Fretless Bass"});  // the last entry of a channel names its track
    names.add({2, "Jazz Guitar"});    // no notes on channel 3: no track
    const std::string file = MidiFileExport::build(sampleEvents, names, MidiFileSettings{1, 120, 4, false, false});
    // Three tracks: the tempo track, drums on channel index 9 and bass on index 1.
    EXPECT_EQ(hex(file.substr(0, 14)), hex("MThd" + bytes({0, 0, 0, 6, 0, 1, 0, 3, 0, 96})));
    EXPECT_EQ(hex(file.substr(14, 8)), hex("MTrk" + bytes({0, 0, 0, 19})));
    // The drum track begins right after the header, the tempo track's header and its 19 bytes.
    const std::size_t drums = 14 + 8 + 19;
    // The drum program change and both drum notes move to this track. The note-off comes 48 ticks
    // after the note-on, since 16 eighths times 3 is 48.
    const std::string drumTrack = "MTrk" + bytes({0, 0, 0, 4 + 3 + 1 + 5 + 3 + 4 + 4}) + bytes({0x00, 0xFF, 0x03, 5}) +
                                  "Drums" + bytes({0x00, 0xC9, 0, 0x00, 0x99, 36, 100, 48, 0x99, 36, 0}) +
                                  bytes({0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(hex(file.substr(drums, drumTrack.size())), hex(drumTrack));
    // The bass deltas are 24, then 27 to reach tick 51, then 0x88 0x7D. That is 8×128 + 125 =
    // 1149, which reaches 1200.
    const std::string bassTrack =
        "MTrk" + bytes({0, 0, 0, 4 + 3 + 1 + 13 + 4 + 4 + 5}) + bytes({0x00, 0xFF, 0x03, 13}) + "Fretless Bass" +
        bytes({24, 0x91, 40, 90, 27, 0xB1, 64, 127, 0x88, 0x7D, 0x91, 40, 0}) + bytes({0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(hex(file.substr(drums + drumTrack.size())), hex(bassTrack));
}

TEST(MidiFileExportTest, AChannelWithoutANameHasNoNameEvent) {
    const std::string file = MidiFileExport::build({{0, 0x92, 60, 1}}, {}, MidiFileSettings{1, 120, 4, false, false});
    // Offset 41 skips the header and the tempo track. With no name given, the track starts
    // directly with the note.
    EXPECT_EQ(hex(file.substr(41)), hex("MTrk" + bytes({0, 0, 0, 8, 0x00, 0x92, 60, 1, 0x00, 0xFF, 0x2F, 0x00})));
}

TEST(MidiFileExportTest, OtherParsersReadBothFormatsBack) {
    TempFolder folder;
    Llist<MidiFileTrackName> names;
    names.add({9, "Drums"});
    names.add({1, "Fretless Bass"});
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const std::string path = folder.file("song" + std::to_string(format) + ".mid");
        // This test needs /usr/bin/python3 with mido and midicsv on the PATH, since both read the
        // written files.
        ASSERT_TRUE(MidiFileExport::write(path, sampleEvents, names, MidiFileSettings{format, 120, 4, false, false}));
        const std::string mido = readWithMido(path);
        if (format == 0) {
            EXPECT_NE(mido.find("type 0 tpb 96 tracks 1"), std::string::npos) << mido;
            EXPECT_NE(mido.find("0 0 channel=9 program=0 type=program_change"), std::string::npos) << mido;
            EXPECT_NE(mido.find("0 51 channel=1 control=64 type=control_change value=127"), std::string::npos) << mido;
            EXPECT_NE(mido.find("0 1200 channel=1 note=40 type=note_on velocity=0"), std::string::npos) << mido;
        } else {
            EXPECT_NE(mido.find("type 1 tpb 96 tracks 3"), std::string::npos) << mido;
            EXPECT_NE(mido.find("1 0 name=Drums type=track_name"), std::string::npos) << mido;
            EXPECT_NE(mido.find("1 48 channel=9 note=36 type=note_on velocity=0"), std::string::npos) << mido;
            EXPECT_NE(mido.find("2 1200 channel=1 note=40 type=note_on velocity=0"), std::string::npos) << mido;
            EXPECT_EQ(mido.find("control=7"), std::string::npos) << mido;  // channel 1 of the wire plays nothing
        }
        EXPECT_NE(mido.find("tempo=500000 type=set_tempo"), std::string::npos) << mido;
        EXPECT_EQ(mido.find("Error"), std::string::npos) << mido;

        const std::string csv = runCommand("midicsv '" + path + "' 2>&1");
        EXPECT_NE(csv.find("Header, " + std::to_string(format) + ", " + std::to_string(format == 0 ? 1 : 3) + ", 96"),
                  std::string::npos)
            << csv;
        EXPECT_NE(csv.find("Time_signature, 4, 2, 24, 8"), std::string::npos) << csv;
        // midicsv shows the channel as written, counting from 0, so this is the bass note-off at
        // tick 1200.
        EXPECT_NE(csv.find(", 1200, Note_on_c, 1, 40, 0"), std::string::npos) << csv;
        EXPECT_NE(csv.find("End_of_file"), std::string::npos) << csv;
    }
}

TEST(MidiFileExportTest, AFileThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    TempFolder folder;
    EXPECT_FALSE(MidiFileExport::write(folder.file("missing/song.mid"), sampleEvents, {}, {}));

    // A full disk: a file-size limit makes the write fail part of the way.
    const std::string path = folder.file("full.mid");
    std::ofstream(path) << "old";
    // 20000 note events take well over the 4096-byte limit set below, so the write fails part of
    // the way.
    std::vector<MidiFileEvent> many(20000, MidiFileEvent{0, 0x90, 60, 100});
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the limit fails the write instead of ending the process.
    // Both the limit and the handler are restored before checking.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = MidiFileExport::write(path, many, {}, {});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    std::ifstream in(path);
    std::stringstream contents;
    contents << in.rdbuf();
    EXPECT_EQ(contents.str(), "old");
    // Only the old file remains in the folder, so no partial file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(MidiFileExportTest, TheFailureReportNamesTheReasons) {
    const Llist<std::string> report = MidiFileExport::exportFailedReport();
    // The report has six lines. The two lines between the heading and the last reason are not
    // checked here.
    ASSERT_EQ(report.count(), 6);
    EXPECT_EQ(report.get(0), "MIDI export failed.");
    EXPECT_EQ(report.get(1), "");
    EXPECT_EQ(report.get(2), "Possible reasons include:");
    EXPECT_EQ(report.get(5), "- Not enough space on the disk or no write access.");
}
