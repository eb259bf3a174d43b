#pragma once

#include <optional>
#include <string>
#include <vector>

/// The program's command line, parsed but not yet acted on.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool listDevices = false;
    bool play = false;
    bool keepRepeat = false;        ///< --repeat: the session's repeat mode in --play
    std::string sessionPath;        ///< SESSION.grs, empty when none
    std::string exportPath;         ///< -o FILE
    std::optional<int> midiFormat;  ///< --midi-format 0|1
    std::optional<unsigned> seed;   ///< --seed N
    std::optional<int> style;       ///< --style N
    std::optional<int> tempo;       ///< --tempo BPM
    std::optional<double> seconds;  ///< --seconds S
    std::string device;             ///< --device N|NAME|none
    std::string traceMidiPath;      ///< --trace-midi FILE
    std::string configDir;          ///< --config-dir DIR
    std::string dataDir;            ///< --data-dir DIR

    bool operator==(const CommandLine&) const = default;
};

/// The outcome of parsing: the command line, or a usage error to report.
struct CommandLineResult {
    CommandLine commandLine;
    std::string error;  ///< empty when the arguments were valid
};

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

/// The usage text printed by --help and after a usage error.
std::string usageText();
