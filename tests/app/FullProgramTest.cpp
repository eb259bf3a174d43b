/*
 * Checks how work is split between this program and a separate full program. needsFullProgram
 * decides from a parsed CommandLine whether window, device or audio support is needed.
 * findFullProgram picks the first executable candidate path relative to the running program. A
 * small ELF program-header reader tells whether the built executable is dynamically linked, and if
 * it is, the loader's trace lists the libraries it pulls in. A copy of the executable run from an
 * empty folder shows which commands still work with no full program beside it.
 */
#include "app/FullProgram.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// status stays -1 when popen fails or the command does not exit normally.
struct ProcessRun {
    int status = -1;
    std::string output;
};

// Runs a command line of fixed, quoted paths and gives its exit status and
// its output (standard error too).
ProcessRun run(const std::string& command) {
    ProcessRun result;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
        const int status = ::pclose(pipe);
        // pclose returns a wait status. Only a normal exit is decoded into its exit code; a death
        // by signal is left as -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// Creates a fresh /tmp folder on construction and removes it with its contents on destruction. The
// error_code overload of remove_all keeps a failure from throwing out of the destructor.
struct TempFolder {
    std::string path;
    TempFolder() {
        char pattern[] = "/tmp/gl-fullprogram-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Builds a CommandLine from its defaults plus one change, so each case below lists only what it
// sets. The captureless lambdas convert to the function pointer.
CommandLine line(void (*change)(CommandLine&)) {
    CommandLine commandLine;
    change(commandLine);
    return commandLine;
}

TEST(FullProgramTest, OnlyTheWindowTheDevicesAndAudioNeedTheFullProgram) {
    struct Case {
        const char* name;
        CommandLine commandLine;
        bool full;
    };
    // Among exports, only a path whose last component ends in .wav, in any letter case, needs the
    // full program. A file named just .wav counts; a folder named a.wav does not. Help and version
    // never need it, while every case here without an export path, help or version does.
    const Case cases[] = {
        {"window", line([](CommandLine&) {}), true},
        {"window with a session", line([](CommandLine& l) { l.sessionPath = "a.grs"; }), true},
        {"help", line([](CommandLine& l) { l.help = true; }), false},
        {"version", line([](CommandLine& l) { l.version = true; }), false},
        {"list devices", line([](CommandLine& l) { l.listDevices = true; }), true},
        {"play", line([](CommandLine& l) { l.play = true; }), true},
        {"play with no device", line([](CommandLine& l) {
             l.play = true;
             l.device = "none";
         }),
         true},
        {"midi", line([](CommandLine& l) { l.exportPath = "out/x.mid"; }), false},
        {"midi, long extension", line([](CommandLine& l) { l.exportPath = "x.MIDI"; }), false},
        {"chord text", line([](CommandLine& l) { l.exportPath = "x.txt"; }), false},
        {"session", line([](CommandLine& l) { l.exportPath = "x.grs"; }), false},
        {"unknown type", line([](CommandLine& l) { l.exportPath = "x.ogg"; }), false},
        {"no extension", line([](CommandLine& l) { l.exportPath = "wav"; }), false},
        {"dot in the folder only", line([](CommandLine& l) { l.exportPath = "a.wav/x"; }), false},
        {"audio", line([](CommandLine& l) { l.exportPath = "x.wav"; }), true},
        {"audio, capitals", line([](CommandLine& l) { l.exportPath = "dir/X.WaV"; }), true},
        {"audio, dot file", line([](CommandLine& l) { l.exportPath = "dir/.wav"; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(needsFullProgram(c.commandLine), c.full);
    }
}

TEST(FullProgramTest, FindsTheFirstExecutableCandidateBesideOrBelowTheRunningProgram) {
    TempFolder temp;
    const std::string bin = temp.path + "/bin";
    const std::string lib = temp.path + "/libexec/grooveloom";
    fs::create_directories(bin);
    fs::create_directories(lib);
    fs::create_directories(bin + "/folder-not-file");
    auto makeFile = [](const std::string& path, bool executable) {
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
    };
    makeFile(bin + "/not-executable", false);
    makeFile(lib + "/full", true);
    makeFile(bin + "/full", true);
    const std::string self = bin + "/grooveloom";

    // Candidates are resolved against self's folder and tried in order. bin/full wins while it is
    // listed first, and a missing first entry falls through to the libexec copy. Neither a
    // non-executable file nor a directory is accepted.
    EXPECT_EQ(findFullProgram(self, {"full", "../libexec/grooveloom/full"}), bin + "/full");
    EXPECT_EQ(findFullProgram(self, {"missing", "../libexec/grooveloom/full"}), lib + "/full");
    EXPECT_EQ(findFullProgram(self, {"not-executable", "folder-not-file"}), "");
    // With no usable candidate, or an empty list, the result is an empty string.
    EXPECT_EQ(findFullProgram(self, {}), "");
}

// The program headers of an executable: whether it names a dynamic loader
// and whether it has a dynamic section (a static program has neither).
struct LinkKind {
    bool interpreter = false;
    bool dynamic = false;
};

std::optional<LinkKind> linkKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    // A short read, or a file that is not 64-bit ELF, gives nullopt, which fails the has_value
    // check below.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    LinkKind kind;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Program header i lies at e_phoff + i × e_phentsize. With e_phoff 64 and 56-byte entries,
        // for example, header 2 starts at 64 + 112 = 176.
        in.seekg(static_cast<std::streamoff>(header.e_phoff + static_cast<std::uint64_t>(i) * header.e_phentsize));
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) return std::nullopt;
        // The flags accumulate over every header, so a single PT_INTERP or PT_DYNAMIC segment
        // anywhere sets them.
        kind.interpreter = kind.interpreter || segment.p_type == PT_INTERP;
        kind.dynamic = kind.dynamic || segment.p_type == PT_DYNAMIC;
    }
    return kind;
}

// A static program loads no library at all; for a dynamic one the loader
// lists what it loads at start when LD_TRACE_LOADED_OBJECTS is set, and runs
// nothing of the program.
TEST(FullProgramTest, HeadlessCommandsLoadNoWindowOrSoundLibraries) {
    const std::optional<LinkKind> kind = linkKind(GL_GROOVELOOM_EXE);
    ASSERT_TRUE(kind.has_value());
    // No interpreter means a static program. It must then also lack a dynamic section, and there
    // is nothing to trace.
    if (!kind->interpreter) {
        EXPECT_FALSE(kind->dynamic) << "a program without a loader cannot bind libraries";
        return;
    }
    const ProcessRun loaded = run("LD_TRACE_LOADED_OBJECTS=1 '" + std::string(GL_GROOVELOOM_EXE) + "'");
    ASSERT_EQ(loaded.status, 0) << loaded.output;
    // The libc check proves the loader really printed its list, so a missing library below does
    // not merely reflect empty output.
    ASSERT_NE(loaded.output.find("libc.so"), std::string::npos) << loaded.output;
    for (const char* library : {"libSDL2", "libfluidsynth", "librtmidi", "libfreetype", "libasound", "libpulse",
                                "libjack", "libX11", "libpng"}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(loaded.output.find(library), std::string::npos) << loaded.output;
    }
}

TEST(FullProgramTest, WithoutTheFullProgramHeadlessCommandsStillRunAndTheOthersSaySoClearly) {
    const fs::path exe = GL_GROOVELOOM_EXE;
    // The check looks for grooveloom-full beside the built executable; without it the test is
    // skipped.
    if (!fs::exists(exe.parent_path() / "grooveloom-full")) GTEST_SKIP() << "this build has no full program";
    TempFolder temp;
    const std::string alone = temp.path + "/grooveloom";
    // The copy sits alone in a fresh folder, so no full program can be found beside it.
    fs::copy_file(exe, alone);

    const ProcessRun version = run("'" + alone + "' --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("grooveloom ", 0), 0u) << version.output;

    // Listing devices needs the full program, so the lone copy exits with status 1 and names the
    // program it could not find.
    const ProcessRun devices = run("'" + alone + "' --list-devices");
    EXPECT_EQ(devices.status, 1);
    EXPECT_NE(devices.output.find("cannot find grooveloom-full"), std::string::npos) << devices.output;
}

}  // namespace
