/*
 * Exercises the command-line export end to end. Each fixture writes a four-chord session at 100
 * BPM into a fresh temporary folder. Each test then calls runExportCommand with that session and a
 * target path whose extension picks MIDI, session, chord text or audio output. Files are checked
 * with outside tools run through popen (the mido Python library, midicsv and sox), so each one is
 * judged by how another reader sees it. Error cases check the exit status, the text on the error
 * stream, and that no target file is left behind.
 */
#include "app/ExportCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "files/SessionFile.h"
#include "model/GrCore.h"

namespace fs = std::filesystem;

namespace {

// Runs the command through the shell and collects its standard output in 4096-byte reads until end
// of file. If popen fails, the result is an empty string, so every later find check on it fails.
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

std::string readAll(const std::string& path) {
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

// The type, tracks, tempo, track names and note-on count of a MIDI file, as mido reads it.
std::string midoSummary(const std::string& path) {
    // The script is written beside the MIDI file inside the fixture folder, so TearDown removes it
    // too. Note-ons with velocity zero are left out of the count because they act as note-offs.
    // The length is rounded to whole seconds.
    const std::string script = path + ".py";
    std::ofstream(script)
        << "import sys, mido\n"
           "f = mido.MidiFile(sys.argv[1])\n"
           "print('type', f.type, 'tracks', len(f.tracks), 'tpb', f.ticks_per_beat)\n"
           "for t in f.tracks:\n"
           "    for m in t:\n"
           "        if m.type in ('set_tempo', 'time_signature', 'track_name'):\n"
           "            d = m.dict(); d.pop('time'); d.pop('type')\n"
           "            print(m.type, ' '.join(f'{k}={d[k]}' for k in d))\n"
           "print('notes', sum(1 for t in f.tracks for m in t if m.type == 'note_on' and m.velocity))\n"
           "print('seconds', round(f.length))\n";
    // Standard error is merged in, so a missing mido module or an unreadable file shows up in the
    // failure message instead of an empty summary.
    return runCommand("/usr/bin/python3 '" + script + "' '" + path + "' 2>&1");
}

struct ExportCommandTest : ::testing::Test {
    std::string folder;
    AppPaths paths;
    std::string session;

    // Each test gets its own folder under /tmp, with the config and user-style folders inside it.
    // dataDir comes from the GL_SOURCE_DATA_DIR build macro, so styles are read from there.
    void SetUp() override {
        char pattern[] = "/tmp/gl-export-XXXXXX";
        folder = ::mkdtemp(pattern);
        paths.configDir = folder + "/config";
        paths.dataDir = GL_SOURCE_DATA_DIR;
        paths.userStylesDir = folder + "/user-styles";
        paths.documentsDir = folder;
        fs::create_directories(paths.configDir);

        // Eight bars at 100 BPM: C Am F G7, twice.
        GrCore core;
        core.style = 10;
        // At 100 BPM a beat lasts 0.6 s. The eight 4/4 bars are 32 beats, or 19.2 s, which rounds
        // to the 19 seconds checked below. The MIDI tempo is 60,000,000 / 100 = 600000
        // microseconds per beat.
        core.setTempo(100);
        GrPage& page = core.pages[0];
        page.clear();
        for (int root : {0, 9, 5, 7}) page.addChord(GrChord(root, root == 9 ? 1 : 0));
        core.pageSequence.add(0);
        session = folder + "/Song.grs";
        // A fatal failure here stops the test before its body runs, so no test works on a missing
        // session.
        ASSERT_TRUE(SessionFile::writeFile(core, session));
    }
    void TearDown() override { fs::remove_all(folder); }

    // The session and export path always override whatever the caller set in line. Both streams
    // are emptied first, so err holds only this call's report, which some tests compare exactly.
    int run(const std::string& target, CommandLine line = {}) {
        line.sessionPath = session;
        line.exportPath = target;
        out.str("");
        err.str("");
        return runExportCommand(line, paths, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace

TEST_F(ExportCommandTest, MidiFilesInBothFormatsReadBackElsewhere) {
    CommandLine line;
    line.midiFormat = 1;
    // midiFormat 1 gives a multi-track file with a track named Drums. The second export below
    // leaves midiFormat at its default and gets a single-track type 0 file.
    ASSERT_EQ(run(folder + "/song1.mid", line), 0) << err.str();
    const std::string one = midoSummary(folder + "/song1.mid");
    EXPECT_NE(one.find("type 1 tracks"), std::string::npos) << one;
    EXPECT_NE(one.find("tpb 96"), std::string::npos) << one;
    EXPECT_NE(one.find("set_tempo tempo=600000"), std::string::npos) << one;
    EXPECT_NE(one.find("track_name name=Drums"), std::string::npos) << one;
    // This passes unless the count is exactly zero, so the file must hold at least one sounding
    // note.
    EXPECT_EQ(one.find("notes 0\n"), std::string::npos) << one;
    EXPECT_NE(one.find("seconds 19"), std::string::npos) << one;  // 8 bars at 100 BPM, ending with the last step
    EXPECT_TRUE(err.str().empty()) << err.str();

    ASSERT_EQ(run(folder + "/song0.mid"), 0) << err.str();
    const std::string zero = midoSummary(folder + "/song0.mid");
    EXPECT_NE(zero.find("type 0 tracks 1"), std::string::npos) << zero;
    const std::string csv = runCommand("midicsv '" + folder + "/song0.mid' 2>&1");
    // The midicsv header gives format 0, one track and 96 ticks per quarter note, the same
    // division mido reported for the type 1 file.
    EXPECT_NE(csv.find("Header, 0, 1, 96"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Note_on_c, 9,"), std::string::npos) << csv;  // drums on channel 10
    EXPECT_NE(csv.find("End_of_file"), std::string::npos) << csv;
}

TEST_F(ExportCommandTest, TheSameSeedGivesTheSameFile) {
    CommandLine line;
    line.seed = 1234;
    ASSERT_EQ(run(folder + "/a.mid", line), 0);
    ASSERT_EQ(run(folder + "/b.mid", line), 0);
    // Two exports with the same seed must match byte for byte, so the seed alone decides every
    // random choice that reaches the file.
    EXPECT_EQ(readAll(folder + "/a.mid"), readAll(folder + "/b.mid"));
}

TEST_F(ExportCommandTest, StyleAndTempoAreAppliedBeforeWriting) {
    CommandLine line;
    line.style = 70;  // a waltz: the 4/4 pages are converted, answering OK
    line.tempo = 150;
    ASSERT_EQ(run(folder + "/waltz.mid", line), 0) << err.str();
    const std::string summary = midoSummary(folder + "/waltz.mid");
    EXPECT_NE(summary.find("time_signature numerator=3"), std::string::npos) << summary;
    // 150 BPM is 60,000,000 / 150 = 400000 microseconds per beat.
    EXPECT_NE(summary.find("set_tempo tempo=400000"), std::string::npos) << summary;

    // The same overrides reach a session export: the saved text carries style=70 and bpm=150 as
    // whole lines.
    ASSERT_EQ(run(folder + "/waltz.grs", line), 0) << err.str();
    const std::string saved = readAll(folder + "/waltz.grs");
    EXPECT_NE(saved.find("\nstyle=70\n"), std::string::npos);
    EXPECT_NE(saved.find("\nbpm=150\n"), std::string::npos);

    line.style = 999;
    // An unknown style ends the export with status 1 and exactly this one-line message, before any
    // target file is created.
    EXPECT_EQ(run(folder + "/none.mid", line), 1);
    EXPECT_EQ(err.str(), "Music style 999 not found.\n");
    EXPECT_FALSE(fs::exists(folder + "/none.mid"));
}

TEST_F(ExportCommandTest, SessionAndChordTextAreWrittenAsTheProgramSavesThem) {
    ASSERT_EQ(run(folder + "/copy.grs"), 0) << err.str();
    // A plain session export is byte-identical to what SessionFile::writeFile produced in SetUp.
    EXPECT_EQ(readAll(folder + "/copy.grs"), readAll(session));

    ASSERT_EQ(run(folder + "/chords.txt"), 0) << err.str();
    // The chord text names the session file, its folder with a trailing slash, the style's name
    // and the tempo. It then gives the page sequence as one-based numbers, each followed by a
    // space, and a rule of 50 dashes before the pages.
    EXPECT_EQ(readAll(folder + "/chords.txt"), "\nSession: Song.grs\n\nFolder: " + folder +
                                                   "/\n\nStyle: Pop Eights\n\nTempo: 100 BPM\n\n"
                                                   "Page sequence: 1 1 \n\n" +
                                                   std::string(50, '-') +
                                                   "\n\nPage 1:\n\n"
                                                   "| C . . . | Am . . . | F . . . | G . . . |\n\n");
}

TEST_F(ExportCommandTest, FailuresAreReportedAndWriteNothing) {
    // Each case sets up the session file and runs one export. It then checks the status, the start
    // of the error report, a further text inside it, and that the target was not created.
    struct Case {
        const char* name;
        std::string sessionText;  // empty: no session file at all
        std::string target;
        int status;
        std::string firstLine;
        std::string detail = {};  // a further text of the report
    };
    // Status 2 appears only for a target of unknown type; every other failure here gives 1. The
    // binary session string is built with an explicit length of 10 so its embedded zero bytes stay
    // in it.
    const std::vector<Case> cases = {
        {"missing session", "", "/x.mid", 1, "File not found."},
        {"damaged session", "<Grooveloom Session>\nbpm=90\n", "/x.mid", 1, "Failed to open file."},
        {"binary session",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "/x.txt", 1, "Failed to open file."},
        {"unknown type", "keep", "/x.doc", 2, "grooveloom: cannot write"},
        {"unwritable MIDI file", "keep", "/no/such/folder/x.mid", 1, "MIDI export failed.",
         "/no/such/folder/x.mid: cannot create file: No such file or directory"},
        {"unwritable session", "keep", "/no/such/folder/x.grs", 1, "Failed to save file.",
         "/no/such/folder/x.grs: cannot create file: No such file or directory"},
        {"unwritable chord text", "keep", "/no/such/folder/x.txt", 1, "Failed to save file.",
         "/no/such/folder/x.txt: cannot create file: No such file or directory"},
        {"a folder as session", "folder", "/x.mid", 1, "Failed to open file.", "Song.grs: a folder, not a file"},
    };
    const std::string good = readAll(session);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is removed before and after each case, so the missing-session case really
        // has no file and each case starts from nothing.
        fs::remove(session);
        // "keep" rewrites the good session text read before the loop. "folder" puts a directory
        // where the session should be. Any other nonempty text is written as the session itself.
        if (c.sessionText == "keep") {
            std::ofstream(session, std::ios::binary) << good;
        } else if (c.sessionText == "folder") {
            fs::create_directory(session);
        } else if (!c.sessionText.empty()) {
            std::ofstream(session, std::ios::binary) << c.sessionText;
        }
        EXPECT_EQ(run(folder + c.target), c.status);
        // rfind with position 0 can only match at the start, so this checks that the report begins
        // with firstLine.
        EXPECT_EQ(err.str().rfind(c.firstLine, 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.detail), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder + c.target));
        fs::remove(session);
    }
}

TEST_F(ExportCommandTest, ASessionWithValuesAtTheIntegerLimitsExportsWithinItsLimits) {
    // Every field a damaged file could push to the edge of an int, as the
    // arrangement, loop, fade and cymbal arithmetic of playback meet them.
    // Reading keeps them within the model's limits; what is left must export
    // like a valid session, with a note-off for every note-on.
    const std::string big = "2147483647";
    const std::string small = "-2147483648";
    // Damaged entries play as page 0 (sixteen bars); the count itself is tested with the reader.
    const std::string slots = "i=1\ni=" + big + "\ni=1\ni=" + small + "\ni=1\n";
    struct Case {
        const char* name;
        std::string fields;
    };
    // The highest and lowest cases push every top-level number to one int limit. The third case
    // sets only the fade and loop modes.
    const Case cases[] = {
        {"highest", "bpm=" + big + "\nkey=" + big + "\nloopStart=" + big + "\nloopEnd=" + big + "\nloopMode=" + big +
                        "\nloopRegionActive=true\nfadeOutMode=" + big + "\nautoCymbal=true\nautoCymbal_nthBar=" + big +
                        "\ndefaultVoiceLeadingOffset=" + big + "\n"},
        {"lowest", "bpm=" + small + "\nkey=" + small + "\nloopStart=" + small + "\nloopEnd=" + small +
                       "\nloopMode=" + small + "\nloopRegionActive=true\nfadeOutMode=" + small +
                       "\nautoCymbal=true\nautoCymbal_nthBar=" + small + "\ndefaultVoiceLeadingOffset=" + small + "\n"},
        {"fade to the last point", "fadeOutMode=10000\nloopMode=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One arrangement point at position 0 carries all nine per-point fields. They are set to
        // the low limit when the case name starts with 'l' and to the high limit otherwise, and
        // the same point goes onto both pages.
        std::string point = "<apoints>\npos=0\n";
        for (const char* field : {"mDrums", "mBass", "mChords", "cym", "kickChoice", "snareChoice", "hihatChoice",
                                  "snareSoundChoice", "gateChoice"})
            point += std::string(field) + "=" + (c.name[0] == 'l' ? small : big) + "\n";
        point += "</apoints>\n";
        // Page 0's chord has key, variant, bass and length at the high limit and inversion at the
        // low one. Page 1 mirrors it, with a length of 24.
        std::ofstream(session, std::ios::binary)
            << "<Grooveloom Session>\nfileVersion=2.6\nstyle=10\n"
            << c.fields << "<chord page 0>\n"
            << "<chords>\nkey=" << big << "\nvariant=" << big << "\ninversion=" << small << "\nbass=" << big
            << "\nlen=" << big << "\n</chords>\n"
            << point << "</chord page 0>\n<chord page 1>\n<chords>\nkey=" << small << "\nvariant=" << small
            << "\ninversion=" << big << "\nbass=" << small << "\nlen=24\n</chords>\n"
            << point << "</chord page 1>\n<pageSlots>\n"
            << slots << "</pageSlots>\n</Grooveloom Session>\n";
        // Both the MIDI export and the chord text must succeed on whatever values the reader kept.
        ASSERT_EQ(run(folder + "/limits.mid"), 0) << err.str();
        ASSERT_EQ(run(folder + "/limits.txt"), 0) << err.str();
        // Every note-on has its note-off on the same channel and key.
        const std::string csv = runCommand("midicsv '" + folder + "/limits.mid' 2>&1");
        std::istringstream lines(csv);
        std::string line;
        std::map<std::pair<int, int>, int> sounding;
        int notes = 0;
        while (std::getline(lines, line)) {
            int track = 0, time = 0, channel = 0, key = 0, velocity = 0;
            char kind[32] = {};
            // midicsv note lines read as track, time, type, channel, key and velocity. Lines that
            // yield fewer than six fields, such as the header, are skipped.
            if (std::sscanf(line.c_str(), "%d, %d, %31[^,], %d, %d, %d", &track, &time, kind, &channel, &key,
                            &velocity) != 6)
                continue;
            const std::string type = kind;
            // Any six-field line creates a zero entry for its channel and key, which the final
            // check accepts.
            int& count = sounding[std::make_pair(channel, key)];
            if (type == "Note_on_c" && velocity > 0) {
                ++count;
                ++notes;
            } else if (type == "Note_off_c" || type == "Note_on_c") {
                EXPECT_GT(count, 0) << "a note-off without its note-on: " << line;
                --count;
            }
        }
        EXPECT_GT(notes, 0);
        // Any count left above zero is a note-on without its note-off.
        for (const auto& [note, count] : sounding) EXPECT_EQ(count, 0) << note.first << " " << note.second;
    }
}

TEST_F(ExportCommandTest, WithoutAUsableStyleMusicIsAnErrorAndTheSessionKeepsItsStyle) {
    // No style folder at all, or one whose only style cannot be read.
    const std::string brokenData = folder + "/broken";
    fs::create_directories(brokenData + "/Styles");
    // The style file has its header but an entry that is cut short, so it cannot be read as a
    // style.
    std::ofstream(brokenData + "/Styles/010.gms", std::ios::binary) << "<Grooveloom Style File>\nname=cut short";
    for (const std::string& dataDir : {folder + "/no-such-folder", brokenData}) {
        SCOPED_TRACE(dataDir);
        paths.dataDir = dataDir;
        for (const char* type : {"/x.mid", "/x.wav"}) {
            SCOPED_TRACE(type);
            // MIDI and audio exports both need a style. Each one fails with status 1, names the
            // data folder in its message, and writes no file.
            EXPECT_EQ(run(folder + type), 1);
            EXPECT_NE(err.str().find("no usable music style in " + dataDir), std::string::npos) << err.str();
            EXPECT_FALSE(fs::exists(folder + type));
        }
        // A session export needs no style and keeps the session's own style 10.
        ASSERT_EQ(run(folder + "/copy.grs"), 0) << err.str();
        EXPECT_NE(readAll(folder + "/copy.grs").find("\nstyle=10\n"), std::string::npos);
    }
    // err holds only the last run, the successful copy made with the broken folder, so the
    // unreadable style is named even on a run that succeeds.
    EXPECT_NE(err.str().find("010.gms"), std::string::npos) << "the unreadable style is named: " << err.str();
}

TEST_F(ExportCommandTest, TheProgramRendersAudioWithNoDevice) {
#if !GL_HAVE_FLUIDSYNTH
    GTEST_SKIP() << "built without the synthesizer";
#endif
    const std::string wav = folder + "/song.wav";
    // The real executable runs through the shell. The trailing echo prints its exit status,
    // because only the output comes back through popen here.
    const std::string command = std::string("'") + GL_GROOVELOOM_EXE + "' --config-dir '" + paths.configDir +
                                "' --data-dir '" + paths.dataDir + "' --seed 7 -o '" + wav + "' '" + session +
                                "' 2>&1; echo \"status $?\"";
    const std::string output = runCommand(command);
    EXPECT_NE(output.find("status 0"), std::string::npos) << output;
    // The sox stat report gives the peak and RMS amplitude of the rendered file, with 1 as full
    // scale.
    const std::string stat = runCommand("sox '" + wav + "' -n stat 2>&1");
    double maximum = 0;
    double rms = 0;
    std::sscanf(stat.substr(stat.find("Maximum amplitude:")).c_str(), "Maximum amplitude: %lf", &maximum);
    std::sscanf(stat.substr(stat.find("RMS     amplitude:")).c_str(), "RMS     amplitude: %lf", &rms);
    // The RMS floor shows the audio is not near silence, and the peak limit keeps it below 0.95 of
    // full scale.
    EXPECT_GT(rms, 0.02) << stat;
    EXPECT_LT(maximum, 0.95) << stat;
    // The WAV must be 44100 Hz stereo.
    EXPECT_NE(runCommand("soxi '" + wav + "' 2>&1").find("Sample Rate    : 44100"), std::string::npos);
    EXPECT_NE(runCommand("soxi '" + wav + "' 2>&1").find("Channels       : 2"), std::string::npos);

    // With no data folder given, a missing session is still reported as "File not found." with
    // exit status 1.
    const std::string usage =
        runCommand(std::string("'") + GL_GROOVELOOM_EXE + "' --config-dir '" + paths.configDir + "' -o '" + folder +
                   "/x.mid' '" + folder + "/absent.grs' 2>&1; echo \"status $?\"");
    EXPECT_NE(usage.find("File not found."), std::string::npos) << usage;
    EXPECT_NE(usage.find("status 1"), std::string::npos) << usage;
}
