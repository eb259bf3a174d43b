/*
 * Sends notes through Lmidi to a real JACK MIDI port and checks what arrives, when RtMidi is built
 * in and jackd is installed. findJackd locates the server binary. DummyJackServer starts it with
 * the dummy backend under a per-process name and waits until it answers. The test then opens an
 * RtMidi JACK input, finds it in Lmidi's device list, plays one note on an Instrument and reads
 * the messages back. Stopping the server mid-test checks that the program keeps running while
 * output to a vanished server is dropped.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/QuietAudioLibraries.h"
#include "platform/audio/SystemMidiDevices.h"
#include "playback/Lmidi.h"
#include "styles/BasicInstrumentContext.h"
#include "styles/Instrument.h"

#if GL_HAVE_RTMIDI
#include <RtMidi.h>
#endif

// The current environment, passed to posix_spawn so that jackd inherits it.
extern char** environ;

// JACK's client library keeps a few small port-connection records it never
// frees; they are not ours to fix, so the leak checker is told to skip them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjack.so\n"; }

namespace {

using namespace std::chrono_literals;

#if GL_HAVE_RTMIDI

// Returns the first regular file named jackd found in PATH, or in /usr/bin:/bin when PATH is
// unset, then in /usr/bin and /usr/sbin; returns empty if there is none.
std::string findJackd() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    folders += ":/usr/bin:/usr/sbin";
    std::size_t from = 0;
    // "<=" lets the segment after the last colon be tried; find returns npos there, which is
    // clamped to the string's size.
    while (from <= folders.size()) {
        const std::size_t colon = std::min(folders.find(':', from), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(from, colon - from)) / "jackd";
        std::error_code error;
        // An empty segment yields a bare "jackd" with an empty parent, so it is skipped instead of
        // being looked up in the working directory. The error_code keeps unreadable folders from
        // throwing.
        if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
        from = colon + 1;
    }
    return {};
}

// A JACK server with the dummy backend under a name of its own, started in
// the background for one test and stopped at its end.
class DummyJackServer {
public:
    bool start(const std::string& jackd) {
        // The pid makes the name unique to this process; JACK_DEFAULT_SERVER makes this process's
        // JACK clients connect to that server.
        name_ = "grooveloom-test-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        std::vector<std::string> args = {jackd,   "-n", name_, "--no-realtime", "-d", "dummy", "-r",
                                         "48000", "-p", "256"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output and errors of jackd go to /dev/null.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawn(&pid_, jackd.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            pid_ = -1;
            return false;
        }
        // Polls for up to 100 × 50 ms = 5 s. On timeout pid_ stays set, so the destructor still
        // stops the process.
        for (int tries = 0; tries < 100; ++tries) {
            if (jackServerRunning()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // SIGTERM first, then up to 100 × 20 ms = 2 s of waiting, then SIGKILL and a blocking wait so
    // the child is reaped.
    ~DummyJackServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int tries = 0; tries < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++tries) {
                std::this_thread::sleep_for(20ms);
            }
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        unsetenv("JACK_DEFAULT_SERVER");
    }

private:
    std::string name_;
    pid_t pid_ = -1;
};

TEST(JackMidiTest, NotesPlayedByAnInstrumentArriveOnAJackInput) {
    const std::string jackd = findJackd();
    if (jackd.empty()) GTEST_SKIP() << "jackd is not installed";
    auto server = std::make_unique<DummyJackServer>();
    ASSERT_TRUE(server->start(jackd)) << "the dummy JACK server did not start";

    // The client gl-receiver with a virtual input port "in", expected in Lmidi's list as
    // gl-receiver:in.
    RtMidiIn receiver(RtMidi::UNIX_JACK, "gl-receiver");
    receiver.openVirtualPort("in");

    SystemMidiDevices devices;
    Lmidi midi(&devices);
    const Llist<std::string> names = midi.deviceNames();
    int port = -1;
    for (int i = 0; i <= names.top(); ++i) {
        // Matched by substring because the listed name may carry more text; the last match wins.
        if (names.get(i).find("gl-receiver:in") != std::string::npos) port = i;
    }
    ASSERT_GE(port, 1) << "the receiver's port is not listed";
    ASSERT_TRUE(midi.open(port));
    EXPECT_EQ(midi.deviceName(), names.get(port));

    BasicInstrumentContext context;
    Instrument bass(1, 0, &midi, &context);
    bass.reset();
    bass.setVolume(1.0, 1.0);
    // A note of length 1.0 due at once. The first process sends the note-on, and the second, at
    // position 1.0, sends its end.
    ASSERT_TRUE(bass.playNote(40, 100, 1.0, true));
    bass.process();
    context.position = 1.0;
    bass.process();

    // The receiver sees the reset's messages, then the note.
    std::vector<std::vector<unsigned char>> received;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    bool gotOff = false;
    // Polls the receiver for up to 5 s, sleeping 5 ms whenever its queue is empty, until the
    // note-off (a note-on with velocity 0) arrives.
    while (!gotOff && std::chrono::steady_clock::now() < deadline) {
        std::vector<unsigned char> message;
        receiver.getMessage(&message);
        if (message.empty()) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        received.push_back(message);
        gotOff = message == std::vector<unsigned char>{0x90, 40, 0};
    }
    ASSERT_TRUE(gotOff) << "received " << received.size() << " messages";
    const std::vector<std::vector<unsigned char>> expected = {
        {0xB0, 7, 0}, {0xC0, 0}, {0xB0, 10, 63}, {0xB0, 7, 127}, {0xB0, 64, 0}, {0x90, 40, 100}, {0x90, 40, 0}};
    EXPECT_EQ(received, expected);

    // A server that goes away leaves the program running, its messages dropped.
    server.reset();
    bass.playNote(41, 100, 1.0, true);
    bass.process();
    bass.stopAll(false);
    midi.close();
    EXPECT_FALSE(midi.isOpen());
}

#endif

}  // namespace
