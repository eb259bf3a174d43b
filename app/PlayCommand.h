#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "playback/MidiDeviceList.h"

/// What `grooveloom --play` needs from outside: the system's devices (made
/// on demand, since opening them may start a synthesizer) and whether Ctrl+C
/// was pressed. Tests replace both.
struct PlayEnvironment {
    std::function<std::unique_ptr<MidiDeviceList>()> systemDevices;
    std::function<bool()> interrupted;
};

/// What `findDevice` answers when nothing matches.
constexpr int noDevice = -1000;
/// The name --list-devices shows for device -1.
constexpr const char* mapperName = "Midi Mapper";

/// The device index named by --device, numbered and named as --list-devices
/// shows them: a number (-1 the mapper), else a whole name, else a part of a
/// name that is not only blanks; `noDevice` when nothing matches.
int findDevice(const std::string& wanted, const Llist<std::string>& names);

/// `grooveloom --play SESSION.grs`: plays the session with its style (or
/// --style, --tempo, --seed) on the chosen device until the song ends, the
/// time limit passes or the user interrupts; optionally traces every message.
/// Returns the exit status: 0, 1 on a failure reported on `err`.
int runPlayCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err,
                   const PlayEnvironment& environment);

/// The same with the system's devices and Ctrl+C handled (SIGINT, SIGTERM,
/// SIGHUP and SIGQUIT end the play cleanly, with every note ended).
int runPlayCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err);
