#include "app/PlayCommand.h"

#include <csignal>
#include <fstream>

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
    int chosen = -1000;                ///< a device chosen on the command line
    std::ostream* trace = nullptr;

    Llist<std::string> names() override { return system != nullptr ? system->names() : Llist<std::string>(); }
    std::unique_ptr<MidiOutputDevice> open(int id) override {
        std::unique_ptr<MidiOutputDevice> device;
        if (discard || system == nullptr) {
            device = createNullMidiDevice();
        } else {
            device = system->open(chosen != -1000 ? chosen : id);
        }
        if (trace == nullptr) return device;
        return std::make_unique<TraceMidiOutput>(std::move(device), *trace);
    }
};

/// The device index named by --device: a number, else a name (exact, then
/// contained); -1 when nothing matches.
int findDevice(const std::string& wanted, const Llist<std::string>& names) {
    bool numeric = !wanted.empty();
    for (const char c : wanted) numeric = numeric && c >= '0' && c <= '9';
    if (numeric) {
        const int index = wanted.size() < 6 ? std::stoi(wanted) : -1;
        return index >= 0 && index < names.count() ? index : -1;
    }
    for (int i = 0; i < names.count(); ++i) {
        if (names.get(i) == wanted) return i;
    }
    for (int i = 0; i < names.count(); ++i) {
        if (names.get(i).find(wanted) != std::string::npos) return i;
    }
    return -1;
}

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void onInterrupt(int) { interruptRequested = 1; }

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
        if (devices.chosen < 0) {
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
    app.bringUpOutput();
    if (commandLine.seed) app.random.seed(*commandLine.seed);

    std::string version;
    if (!SessionFile::readFile(app.core, commandLine.sessionPath, version)) {
        std::ifstream probe(commandLine.sessionPath);
        err << joinLines(probe ? SessionFile::openFailedReport() : SessionFile::fileNotFoundReport());
        return 1;
    }
    if (commandLine.style) {
        if (!app.styles.contains(*commandLine.style)) {
            err << "grooveloom: no style numbered " << *commandLine.style << "\n";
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
    return 0;
}

int runPlayCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err) {
    PlayEnvironment environment;
    environment.systemDevices = [] { return createSystemMidiDevices(); };
    environment.interrupted = [] { return interruptRequested != 0; };
    interruptRequested = 0;
    const auto previous = std::signal(SIGINT, onInterrupt);
    const int status = runPlayCommand(commandLine, paths, out, err, environment);
    std::signal(SIGINT, previous);
    return status;
}
