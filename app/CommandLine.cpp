/*
 * Turns the argument list into a CommandLine, checks it, and supplies the help text.
 * parseCommandLine walks the arguments once. It sets flags and takes option values either from a
 * `--name=value` form or from the next argument. Numbers pass through parseInt or parseSeconds,
 * which accept only a match of the whole text that lies within range. The first bad argument ends
 * parsing with an error message. After the loop, rules about which options go together are checked
 * in a fixed order, so only the first broken rule is reported; nothing is acted on here.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {

// from_chars must consume the whole text and the number must lie within [low, high], both ends
// included. For --tempo, "120" passes and "120bpm" stops early and fails. "+5", " 5" and "" do not
// parse, and "300" parses but is out of range.
bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last && out >= low && out <= high;
}

// The same whole-text rule applies to a decimal, but the range is open at both ends: "0" fails,
// "0.5" passes, and any value from 1e7 up fails.
bool parseSeconds(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last && out > 0 && out < 1e7;
}

}  // namespace

std::string usageText() {
    return "Usage: grooveloom [OPTIONS] [SESSION.grs]\n"
           "A virtual backing band: plays drums, bass and chords to your chord progressions.\n"
           "\n"
           "With no option the window opens; a session file given opens at start.\n"
           "\n"
           "Options:\n"
           "  -o, --export FILE     write FILE from SESSION and exit (no window, no audio device):\n"
           "                          .mid  Standard MIDI File, with the export settings of the options\n"
           "                          .txt  chord text, with the text export settings of the options\n"
           "                          .grs  the session as the program saves it\n"
           "                          .wav  audio rendered offline by the built-in synthesizer\n"
           "      --midi-format 0|1 override the MIDI file format\n"
           "      --seed N          seed for the accompaniment's random choices\n"
           "      --style N         with -o or --play: apply style N first\n"
           "      --tempo BPM       with -o or --play: set the tempo first (20 to 220)\n"
           "      --play            play SESSION once through with no window, until the song ends\n"
           "                        (or Ctrl+C); cannot be combined with -o\n"
           "      --repeat          with --play: keep the session's repeat mode and loop region\n"
           "                        (the song may then play until stopped)\n"
           "      --seconds S       with --play: stop after S seconds (S greater than 0)\n"
           "      --device N|NAME|none\n"
           "                        with --play: output device as --list-devices shows it (-1 the\n"
           "                        mapper; a part of a name will do; \"none\" discards the messages)\n"
           "      --trace-midi FILE with --play: write every message sent to the device as\n"
           "                        \"<microseconds since start> <status> <data1> <data2>\"\n"
           "      --list-devices    print the output devices, numbered as in the options\n"
           "      --config-dir DIR  settings folder (default: $XDG_CONFIG_HOME/grooveloom)\n"
           "      --data-dir DIR    folder of the shipped styles, samples and help\n"
           "      --version         print the version and exit\n"
           "  -h, --help            print this help and exit\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    // Stores the message and returns a copy of the result, so `return fail(...)` ends parsing at
    // the first error with whatever was set so far.
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only long options split at the first '=': "--tempo=90" gives "--tempo" and "90", while
        // "-o=x" stays whole and is later rejected as an unknown option. A flag such as "--play=x"
        // is read as "--play" and the value is dropped.
        if (argument.rfind("--", 0) == 0) {
            const auto eq = argument.find('=');
            if (eq != std::string::npos) {
                inlineValue = argument.substr(eq + 1);
                argument = argument.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // The inline value wins; otherwise the next argument is taken whatever it looks like, so
        // "-o --play" exports to a file named "--play". Returns false only when the list has run
        // out.
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string value;
        long long number = 0;
        if (argument == "-h" || argument == "--help") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--list-devices") {
            line.listDevices = true;
        } else if (argument == "--play") {
            line.play = true;
        } else if (argument == "--repeat") {
            line.keepRepeat = true;
        } else if (argument == "-o" || argument == "--export") {
            // An empty file name, as from "--export=", is refused just like a missing one.
            if (!takeValue(line.exportPath) || line.exportPath.empty()) return fail(argument + " needs a file name");
        } else if (argument == "--midi-format") {
            if (!takeValue(value) || !parseInt(value, 0, 1, number)) return fail("--midi-format takes 0 or 1");
            line.midiFormat = static_cast<int>(number);
        } else if (argument == "--seed") {
            // The upper bound is the largest 32-bit unsigned value, and the range is checked on
            // the long long before it is narrowed to unsigned.
            if (!takeValue(value) || !parseInt(value, 0, 4294967295LL, number))
                return fail("--seed takes a number from 0 to 4294967295");
            line.seed = static_cast<unsigned>(number);
        } else if (argument == "--style") {
            if (!takeValue(value) || !parseInt(value, 0, 1000000, number)) return fail("--style takes a style number");
            line.style = static_cast<int>(number);
        } else if (argument == "--tempo") {
            if (!takeValue(value) || !parseInt(value, 20, 220, number))
                return fail("--tempo takes a tempo from 20 to 220 BPM");
            line.tempo = static_cast<int>(number);
        } else if (argument == "--seconds") {
            double seconds = 0;
            if (!takeValue(value) || !parseSeconds(value, seconds))
                return fail("--seconds takes a number of seconds greater than 0");
            line.seconds = seconds;
        } else if (argument == "--device") {
            // The device text must hold something other than blanks and tabs; whether it is a
            // number, a name or none is not decided here.
            if (!takeValue(line.device) || line.device.find_first_not_of(" \t") == std::string::npos)
                return fail("--device needs a number, a name or none");
        } else if (argument == "--trace-midi") {
            if (!takeValue(line.traceMidiPath) || line.traceMidiPath.empty())
                return fail("--trace-midi needs a file name");
        } else if (argument == "--config-dir") {
            if (!takeValue(line.configDir) || line.configDir.empty()) return fail("--config-dir needs a folder");
        } else if (argument == "--data-dir") {
            if (!takeValue(line.dataDir) || line.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (argument == "--") {
            // After "--" the next argument becomes the session even if it starts with '-'. Any
            // argument after that is an error, as is one after "--" when a session was already
            // named: "a.grs -- b.grs" fails.
            if (i + 1 < arguments.size() && line.sessionPath.empty()) line.sessionPath = arguments[++i];
            if (i + 1 < arguments.size()) return fail("only one session file can be given");
        } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
            return fail("unknown option " + argument);
        } else {
            if (!line.sessionPath.empty()) return fail("only one session file can be given");
            line.sessionPath = argument;
        }
    }
    // The optionals count as given whenever they hold a value, so "--style 0" alone still fails
    // here.
    if ((line.style || line.tempo) && line.exportPath.empty() && !line.play)
        return fail("--style and --tempo work with -o or --play");
    if ((line.seconds || !line.device.empty() || !line.traceMidiPath.empty() || line.keepRepeat) && !line.play)
        return fail("--seconds, --device, --trace-midi and --repeat work with --play");
    // When both --play and --list-devices come with -o, the message names --play.
    if (!line.exportPath.empty() && (line.play || line.listDevices))
        return fail(std::string("-o cannot be combined with ") + (line.play ? "--play" : "--list-devices"));
    // --help and --version lift the need for a session file, so "--play --help" with no session
    // still parses.
    if ((!line.exportPath.empty() || line.play) && line.sessionPath.empty() && !line.help && !line.version)
        return fail(std::string(line.play ? "--play" : "-o") + " needs a session file");
    return result;
}
