/*
 * Checks parseCommandLine on valid argument lists, comparing whole CommandLine values, and on
 * usage errors, matching part of the error text. It then runs the built executable through the
 * shell to check the exit status and both output streams for --help, an unknown option and
 * --version. runProgram redirects stdout and stderr into files in a fresh temporary folder, reads
 * them back with readAll and removes the folder.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    // Stays -1 when the program did not exit normally, for example when a signal ended it.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode in 4096-byte chunks. A file that cannot be opened gives an empty string, so
// a stream the program never wrote compares as "".
std::string readAll(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) text.append(buffer.data(), got);
        std::fclose(file);
    }
    return text;
}

// Runs the built program with fixed arguments (no user input reaches the
// shell) and collects its exit status and both output streams.
ProgramRun runProgram(const std::string& arguments) {
    // A private folder, since the test runner may start tests side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-cli-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    const std::string outPath = dir + "/out.txt";
    const std::string errPath = dir + "/err.txt";
    // The executable and output paths are single-quoted so that spaces survive the shell.
    // arguments is pasted unquoted, so the shell splits it into words. stdin comes from /dev/null
    // so the program cannot wait for input.
    const std::string command =
        std::string("'") + GL_GROOVELOOM_EXE + "' " + arguments + " >'" + outPath + "' 2>'" + errPath + "' </dev/null";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS extracts the exit code, e.g. exit(2)
    // becomes 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    // The error_code overload keeps a failed cleanup from throwing out of the helper.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

}  // namespace

TEST(CommandLineTest, ValidArgumentLists) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        CommandLine expected;
    };
    // Starts from a default CommandLine and applies the lambda, so each expected value differs
    // from the default only in the fields the lambda sets.
    auto with = [](auto change) {
        CommandLine line;
        change(line);
        return line;
    };
    // The rows show that "--name=value" works inline, that "--" ends option parsing, and that
    // --help is accepted without a session. The order of the session and the options does not
    // matter.
    const Case cases[] = {
        {"nothing opens the window", {}, CommandLine{}},
        {"a session", {"song.grs"}, with([](CommandLine& l) { l.sessionPath = "song.grs"; })},
        {"help", {"--help"}, with([](CommandLine& l) { l.help = true; })},
        {"short help", {"-h"}, with([](CommandLine& l) { l.help = true; })},
        {"version", {"--version"}, with([](CommandLine& l) { l.version = true; })},
        {"list devices", {"--list-devices"}, with([](CommandLine& l) { l.listDevices = true; })},
        {"export with every option",
         {"song.grs", "-o", "out.mid", "--midi-format", "1", "--seed", "4294967295", "--style", "3", "--tempo", "220"},
         with([](CommandLine& l) {
             l.sessionPath = "song.grs";
             l.exportPath = "out.mid";
             l.midiFormat = 1;
             // 2^32-1 is the largest accepted seed; the next value, 4294967296, is rejected in
             // UsageErrors.
             l.seed = 4294967295u;
             l.style = 3;
             l.tempo = 220;
         })},
        {"long export with an inline value", {"--export=a b.txt", "s.grs"}, with([](CommandLine& l) {
             l.exportPath = "a b.txt";
             l.sessionPath = "s.grs";
         })},
        {"play with its options",
         {"--play", "s.grs", "--seconds", "2.5", "--device", "none", "--trace-midi", "t.txt", "--tempo=20"},
         with([](CommandLine& l) {
             l.play = true;
             l.sessionPath = "s.grs";
             l.seconds = 2.5;
             l.device = "none";
             l.traceMidiPath = "t.txt";
             l.tempo = 20;
         })},
        {"folders", {"--config-dir", "/c", "--data-dir=/d"}, with([](CommandLine& l) {
             l.configDir = "/c";
             l.dataDir = "/d";
         })},
        {"a session named like an option after --", {"--", "-odd.grs"}, with([](CommandLine& l) {
             l.sessionPath = "-odd.grs";
         })},
        {"help wins over a missing session", {"-o", "x.mid", "--help"}, with([](CommandLine& l) {
             l.exportPath = "x.mid";
             l.help = true;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineResult result = parseCommandLine(c.arguments);
        // An empty error string means parsing succeeded.
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.commandLine, c.expected);
    }
}

TEST(CommandLineTest, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* errorPart;
    };
    // The bounds shown: tempo 20 to 220 with digits only, --midi-format 2 rejected, seed 0 to
    // 2^32-1, seconds a positive number, and a device name that is not blank. Options tied to a
    // mode are rejected without it.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x", "s.grs"}, "unknown option -x"},
        {{"a.grs", "b.grs"}, "only one session file"},
        {{"s.grs", "-o"}, "-o needs a file name"},
        {{"s.grs", "-o", "x.mid", "--midi-format", "2"}, "--midi-format"},
        {{"s.grs", "-o", "x.mid", "--seed", "-1"}, "--seed"},
        {{"s.grs", "-o", "x.mid", "--seed", "4294967296"}, "--seed"},
        {{"s.grs", "-o", "x.mid", "--tempo", "19"}, "--tempo"},
        {{"s.grs", "-o", "x.mid", "--tempo", "221"}, "--tempo"},
        {{"s.grs", "-o", "x.mid", "--tempo", "12x"}, "--tempo"},
        {{"s.grs", "--play", "--seconds", "-1"}, "--seconds"},
        {{"s.grs", "--play", "--seconds", "abc"}, "--seconds"},
        {{"s.grs", "--play", "--seconds", "0"}, "--seconds"},
        {{"s.grs", "--play", "--seconds", "-0.5"}, "--seconds"},
        {{"s.grs", "--play", "--device", " "}, "--device"},
        {{"s.grs", "--play", "-o", "x.mid"}, "-o cannot be combined with --play"},
        {{"s.grs", "--list-devices", "-o", "x.mid"}, "-o cannot be combined with --list-devices"},
        {{"s.grs", "--repeat"}, "work with --play"},
        {{"s.grs", "--tempo", "100"}, "work with -o or --play"},
        {{"s.grs", "--seconds", "1"}, "work with --play"},
        {{"s.grs", "--device", "none"}, "work with --play"},
        {{"-o", "x.mid"}, "needs a session file"},
        {{"--play"}, "needs a session file"},
        {{"--config-dir"}, "--config-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const CommandLineResult result = parseCommandLine(c.arguments);
        // Matched as a substring, so the message may carry more text around it.
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
}

TEST(CommandLineTest, HelpPrintsTheUsageAndSucceeds) {
    const ProgramRun run = runProgram("--help");
    EXPECT_EQ(run.status, 0);
    // Exact equality means help prints the usage and nothing else.
    EXPECT_EQ(run.out, usageText());
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Usage: grooveloom [OPTIONS] [SESSION.grs]"), std::string::npos);
}

TEST(CommandLineTest, AnUnknownOptionPrintsTheUsageToStandardErrorAndExitsWithTwo) {
    const ProgramRun run = runProgram("--no-such-option");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option --no-such-option"), std::string::npos) << run.err;
    // On a usage error the whole usage text follows the message on stderr, while stdout stays
    // empty.
    EXPECT_NE(run.err.find(usageText()), std::string::npos);
}

TEST(CommandLineTest, VersionPrintsTheProgramName) {
    const ProgramRun run = runProgram("--version");
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 returns 0 only when the output starts with the prefix.
    EXPECT_EQ(run.out.rfind("grooveloom ", 0), 0u) << run.out;
}
