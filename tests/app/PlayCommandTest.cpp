/*
 * Runs the play command on session files written to a temporary folder, with the device set to
 * none and every MIDI message traced to a text file. Each test reads the trace back as timed
 * status and data values. It then uses sounding to check that no note is left on, whatever ended
 * playback: the song's end, a time limit or a signal to the spawned program. Other tests check how
 * device names are matched and that bad requests end with status 1 and a message on the error
 * stream.
 */
#include "app/PlayCommand.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "files/SessionFile.h"
#include "model/GrCore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One trace record: a time in microseconds, then the status byte and the two data bytes of a MIDI
// message.
struct Line {
    long long micros = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

class PlayCommandTest : public ::testing::Test {
protected:
    fs::path dir;
    AppPaths paths;

    void SetUp() override {
        // The folder name holds the process id and the test name, so parallel runs do not share
        // files; TearDown removes it.
        dir = fs::temp_directory_path() / ("grooveloom-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        paths.configDir = (dir / "config").string();
        paths.dataDir = GL_SOURCE_DATA_DIR;
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A session of `bars` one-bar chords in the style numbered `style`.
    std::string writeSession(int bars, LoopMode loopMode, int tempo, int style = 10) {
        GrCore core;
        core.pages[0].clear();
        for (int i = 0; i < bars; ++i) core.pages[0].addChord(GrChord(i * 5, 0, 0, GrChord::noBass, false, 48));
        core.loopMode = loopMode;
        core.style = style;
        core.setTempo(tempo);
        // Every call writes the same song.grs, so a second call replaces the first session.
        const std::string path = (dir / "song.grs").string();
        EXPECT_TRUE(SessionFile::writeFile(core, path));
        return path;
    }

    CommandLine playLine(const std::string& session) {
        CommandLine line;
        line.play = true;
        line.sessionPath = session;
        // Device none is paired with a trace file, so the tests read from trace.txt what was sent.
        line.device = "none";
        line.traceMidiPath = (dir / "trace.txt").string();
        return line;
    }

    std::vector<Line> readTrace() const {
        std::vector<Line> lines;
        std::ifstream in(dir / "trace.txt");
        Line l;
        while (in >> l.micros >> l.status >> l.data1 >> l.data2) lines.push_back(l);
        return lines;
    }

    // Replays the trace into a map of sounding notes keyed by channel and note. A note-on with
    // velocity above zero adds a note, a note-on with velocity zero removes it, and controller
    // 123, All Notes Off, clears the channel. The remaining notes come back as "channel:note "
    // pairs in key order, so an empty string means silence at the end.
    static std::string sounding(const std::vector<Line>& lines) {
        std::map<std::pair<int, int>, bool> notes;
        for (const Line& l : lines) {
            const int type = l.status & 0xF0;
            const int channel = l.status & 0x0F;
            if (type == 0x90 && l.data2 > 0) notes[{channel, l.data1}] = true;
            if (type == 0x90 && l.data2 == 0) notes.erase({channel, l.data1});
            if (type == 0xB0 && l.data1 == 123) {
                std::erase_if(notes, [channel](const auto& n) { return n.first.first == channel; });
            }
        }
        std::string text;
        for (const auto& n : notes) text += std::to_string(n.first.first) + ":" + std::to_string(n.first.second) + " ";
        return text;
    }
};

TEST_F(PlayCommandTest, RepeatOffPlaysTheSongOnceAndTracesEveryMessage) {
    const std::string session = writeSession(2, LoopMode::RepeatOff, 220);
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runPlayCommand(playLine(session), paths, out, err, PlayEnvironment{}), 0) << err.str();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << "two bars at 220 BPM take about 2.2 s";

    const std::vector<Line> lines = readTrace();
    ASSERT_FALSE(lines.empty());
    int drumNotes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(lines[i].micros, lines[i - 1].micros);
        }
        // Status bytes from 0x80 to 0xEF are channel voice messages, and both data bytes must stay
        // at most 127.
        EXPECT_GE(lines[i].status, 0x80);
        EXPECT_LE(lines[i].status, 0xEF);
        EXPECT_LE(lines[i].data1, 127);
        EXPECT_LE(lines[i].data2, 127);
        // 0x99 is a note-on on MIDI channel 10, the drum channel, so this counts drum hits.
        if (lines[i].status == 0x99 && lines[i].data2 > 0) ++drumNotes;
    }
    EXPECT_GT(drumNotes, 8);
    const long long lastNote = lines.back().micros;
    // The last message must come after 1.5 s, so the song was played through rather than cut
    // short.
    EXPECT_GT(lastNote, 1500000);
    EXPECT_EQ(sounding(lines), "");
}

TEST_F(PlayCommandTest, PlaysOnceThroughUnlessTheSessionsRepeatModeIsKept) {
    // Repeat All with an active loop region would play forever.
    GrCore core;
    // One chord under a loop region in Repeat All would loop forever. Without keepRepeat the
    // command must play it once and finish early; with keepRepeat the loop runs into the
    // four-second limit.
    core.pages[0].clear();
    core.pages[0].addChord(GrChord(0, 0, 0, GrChord::noBass, false, 96));
    core.loopMode = LoopMode::RepeatAll;
    core.loopStart = 0;
    core.loopEnd = 0;
    core.loopRegionActive = true;
    core.style = 10;
    core.setTempo(220);
    const std::string session = (dir / "loop.grs").string();
    ASSERT_TRUE(SessionFile::writeFile(core, session));
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "--repeat" : "default");
        CommandLine line = playLine(session);
        line.keepRepeat = keep;
        line.seconds = 4.0;
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runPlayCommand(line, paths, out, err, PlayEnvironment{}), 0) << err.str();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (keep) {
            EXPECT_GE(seconds, 4.0) << "the loop goes on until the time limit";
        } else {
            EXPECT_LT(seconds, 3.5) << "two bars at 220 BPM take about 2.2 s";
        }
        EXPECT_EQ(sounding(readTrace()), "");
    }
}

TEST(FindDeviceTest, NumbersAndNamesAsTheListShowsThem) {
    Llist<std::string> names;
    names.add("Built-in Synthesizer");
    names.add("Port A: Synth Out");
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"1", 1}, {"2", noDevice}, {"-1", -1}, {"Midi Mapper", -1}, {"-2", noDevice},
        {"Port A: Synth Out", 1}, {"Synth Out", 1}, {"Built-in", 0}, {" ", noDevice}, {"  ", noDevice},
        {"nothing", noDevice},
    };
    // clang-format on
    for (const auto& [wanted, index] : cases) {
        SCOPED_TRACE(wanted);
        EXPECT_EQ(findDevice(wanted, names), index);
    }
}

TEST_F(PlayCommandTest, SecondsLimitAStyleChangeAndATempo) {
    const std::string session = writeSession(4, LoopMode::RepeatAll, 120);
    CommandLine line = playLine(session);
    // The one-second limit ends a Repeat All session that would otherwise loop; the three-second
    // bound leaves room for startup and stopping.
    line.seconds = 1.0;
    line.tempo = 200;
    line.style = 70;
    line.seed = 7;
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runPlayCommand(line, paths, out, err, PlayEnvironment{}), 0) << err.str();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(sounding(readTrace()), "");
}

TEST_F(PlayCommandTest, BadRequestsAreReportedWithStatusOne) {
    const std::string session = writeSession(1, LoopMode::RepeatOff, 120);
    struct Case {
        const char* name;
        std::function<void(CommandLine&)> change;
        const char* message;
    };
    // Each case changes one thing in an otherwise good request. /dev/full opens but fails every
    // write with a full-disk error, so that case checks that a failed write is reported, not just
    // a failed open.
    const Case cases[] = {
        {"missing session", [this](CommandLine& l) { l.sessionPath = (dir / "nothing.grs").string(); },
         "File not found."},
        {"unknown device", [](CommandLine& l) { l.device = "No Such Synth"; }, "no MIDI output device"},
        {"unknown style", [](CommandLine& l) { l.style = 999; }, "Music style 999 not found."},
        {"unwritable trace", [this](CommandLine& l) { l.traceMidiPath = (dir / "missing" / "t.txt").string(); },
         "cannot write"},
        {"trace on a full disk", [](CommandLine& l) { l.traceMidiPath = "/dev/full"; },
         "cannot write the MIDI trace /dev/full"},
        {"a folder as session", [this](CommandLine& l) { l.sessionPath = dir.string(); }, "not a file"},
        {"no styles", [this](CommandLine&) { paths.dataDir = (dir / "no-such-folder").string(); },
         "no usable music style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine line = playLine(session);
        c.change(line);
        // A short limit keeps any case that does start playing from running long.
        line.seconds = 0.2;
        PlayEnvironment environment;
        std::ostringstream out, err;
        EXPECT_EQ(runPlayCommand(line, paths, out, err, environment), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // The no-styles case changes the fixture's paths rather than the line, so the data folder
        // is restored after every case.
        paths.dataDir = GL_SOURCE_DATA_DIR;
    }
}

TEST_F(PlayCommandTest, StopSignalsStopTheProgramCleanly) {
    const std::string session = writeSession(4, LoopMode::RepeatAll, 160);
    const std::string trace = (dir / "trace.txt").string();
    const char* argv[] = {GL_GROOVELOOM_EXE,       "--play",      session.c_str(), "--device",         "none",
                          "--trace-midi",          trace.c_str(), "--data-dir",    GL_SOURCE_DATA_DIR, "--config-dir",
                          paths.configDir.c_str(), nullptr};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, GL_GROOVELOOM_EXE, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        // The wait gives the program time to start playing before the signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The program must catch each signal and exit normally with status 0, with the trace
        // flushed and every note ended.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::vector<Line> lines = readTrace();
        EXPECT_FALSE(lines.empty()) << "the trace is flushed";
        EXPECT_EQ(sounding(lines), "");
    }
}

}  // namespace
