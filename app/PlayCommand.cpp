#include "app/PlayCommand.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/CommandLineSessionHost.h"
#include "app/Grooveloom.h"
#include "files/SessionFile.h"
#include "files/format/TextStream.h"
#include "playback/TraceMidiOutput.h"

namespace {

/// The device list the player hands to the application: it opens one chosen
/// device (or the options' device through the system list) and wraps it in
/// the trace when one is wanted.
class PlayDeviceList : public MidiDeviceList {
public:
    MidiDeviceList* system = nullptr;  ///< null with --device none
    bool discard = false;              ///< --device none
    int chosen = noDevice;             ///< a device chosen on the command line
    std::ostream* trace = nullptr;

    Llist<std::string> names() override { return system != nullptr ? system->names() : Llist<std::string>(); }
    std::unique_ptr<MidiOutputDevice> open(int id) override {
        std::unique_ptr<MidiOutputDevice> device;
        if (discard || system == nullptr) {
            device = createNullMidiDevice();
        } else {
            device = system->open(chosen != noDevice ? chosen : id);
        }
        if (trace == nullptr) return device;
        return std::make_unique<TraceMidiOutput>(std::move(device), *trace);
    }
};

}  // namespace

int findDevice(const std::string& wanted, const Llist<std::string>& names) {
    // Numbered and named as --list-devices shows them: -1 is the mapper.
    if (wanted == "-1" || wanted == mapperName) return -1;
    bool numeric = !wanted.empty();
    for (const char c : wanted) numeric = numeric && c >= '0' && c <= '9';
    if (numeric) {
        const int index = wanted.size() < 6 ? std::stoi(wanted) : -1;
        return index >= 0 && index < names.count() ? index : noDevice;
    }
    for (int i = 0; i < names.count(); ++i) {
        if (names.get(i) == wanted) return i;
    }
    // Part of a name will do, but only a part that says something.
    if (wanted.find_first_not_of(" \t") == std::string::npos) return noDevice;
    for (int i = 0; i < names.count(); ++i) {
        if (names.get(i).find(wanted) != std::string::npos) return i;
    }
    return noDevice;
}

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void onInterrupt(int) { interruptRequested = 1; }

// The signals that end a play as Ctrl+C does: with every note ended and the trace complete.
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

int runPlayCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err,
                   const PlayEnvironment& environment) {
    (void)out;
    PlayDeviceList devices;
    std::unique_ptr<MidiDeviceList> system;
    if (commandLine.device == "none") {
        devices.discard = true;
    } else if (environment.systemDevices) {
        system = environment.systemDevices();
        devices.system = system.get();
    }
    if (!commandLine.device.empty() && !devices.discard) {
        devices.chosen = findDevice(commandLine.device, devices.names());
        if (devices.chosen == noDevice) {
            err << "grooveloom: no MIDI output device \"" << commandLine.device << "\" (see --list-devices)\n";
            return 1;
        }
    }
    std::ofstream traceFile;
    if (!commandLine.traceMidiPath.empty()) {
        traceFile.open(commandLine.traceMidiPath, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            err << "grooveloom: cannot write the MIDI trace " << commandLine.traceMidiPath << "\n";
            return 1;
        }
        devices.trace = &traceFile;
    }

    GrooveloomSetup setup;
    setup.paths = paths;
    setup.devices = &devices;
    setup.saveSettingsOnExit = false;
    Grooveloom app(setup);
    printStartupNotices(app, err);
    if (app.styles.count() == 0) {
        err << noStylesReport(app);
        return 1;
    }
    app.bringUpOutput();
    if (commandLine.seed) app.random.seed(*commandLine.seed);

    // The same flow and reports as the export command.
    CommandLineSessionHost host(app, err);
    SessionFile session(app.core, app.options, app.styles, app.history, host, paths.samplesDir(), paths.documentsDir);
    if (!session.openSession(commandLine.sessionPath)) return 1;
    if (!commandLine.keepRepeat) {
        // Once through, to the end of the song, unless the session's own
        // repeat mode is asked for.
        app.core.loopMode = LoopMode::RepeatOff;
        app.core.loopRegionActive = false;
    }
    if (commandLine.style) {
        if (!app.styles.contains(*commandLine.style)) {
            err << joinLines(SessionFile::styleNotFoundNotice(*commandLine.style));
            return 1;
        }
        // As picking it in the style selector, with the metre question answered OK.
        app.confirmConversion = [](const Llist<std::string>&, bool) { return true; };
        app.applyStyle(*commandLine.style, true, false, true);
    } else {
        app.applyStyle(-1, false, false, false);
    }
    if (commandLine.tempo) app.core.setTempo(*commandLine.tempo);

    app.transport.reset();
    app.transport.startAt(0, true, false);
    app.runHeadless(commandLine.seconds.value_or(0.0), environment.interrupted);
    if (traceFile.is_open()) {
        // A trace cut short is a failure, not a success (a full disk, /dev/full).
        const bool failedBefore = traceFile.fail();
        errno = 0;
        traceFile.flush();
        const int code = errno;
        traceFile.close();
        if (failedBefore || traceFile.fail()) {
            err << "grooveloom: cannot write the MIDI trace " << commandLine.traceMidiPath;
            if (code != 0) err << ": " << std::strerror(code);
            err << "\n";
            return 1;
        }
    }
    return 0;
}

int runPlayCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err) {
    // Steps go out on time only when the loop wakes on time: play above normal
    // priority, as the window program does, where the system allows it (an
    // ordinary user may not raise it; it then stays as it was). A process
    // started higher still keeps its priority.
    constexpr int aboveNormal = -5;
    if (getpriority(PRIO_PROCESS, 0) > aboveNormal) setpriority(PRIO_PROCESS, 0, aboveNormal);
    PlayEnvironment environment;
    environment.systemDevices = [] { return createSystemMidiDevices(); };
    environment.interrupted = [] { return interruptRequested != 0; };
    interruptRequested = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[std::size(stopSignals)]{};
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) ::sigaction(stopSignals[i], &action, &previous[i]);
    const int status = runPlayCommand(commandLine, paths, out, err, environment);
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) ::sigaction(stopSignals[i], &previous[i], nullptr);
    return status;
}
