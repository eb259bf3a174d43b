#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/FullProgram.h"
#ifdef GL_HAVE_GUI
#include "app/AppPaths.h"
#include "ui/WindowApp.h"
#endif

int main(int argc, char** argv) {
    // Real numbers in settings and sessions use the user's decimal separator.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_CTYPE, "");
    // A file size limit then makes a write fail with an error the program
    // reports, instead of killing it with a half-written temporary file.
    std::signal(SIGXFSZ, SIG_IGN);

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "grooveloom: " << parsed.error << "\n\n" << usageText();
        return 2;
    }
#ifdef GL_FULL_PROGRAM
    // This build is the small front program: the window and the sound live in
    // the full program, beside it in a build tree, in the library folder when
    // installed.
    if (needsFullProgram(parsed.commandLine)) {
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        const std::string full = findFullProgram(self, {GL_FULL_PROGRAM, GL_FULL_PROGRAM_INSTALLED});
        if (full.empty()) {
            std::cerr << "grooveloom: cannot find " << GL_FULL_PROGRAM << " beside " << self
                      << " or in its library folder; reinstall the program\n";
            return 1;
        }
        ::execv(full.c_str(), argv);
        std::cerr << "grooveloom: cannot start " << full << ": " << std::strerror(errno) << "\n";
        return 1;
    }
#endif
#ifdef GL_HAVE_GUI
    // With no export, play or list action the program opens its window.
    const CommandLine& line = parsed.commandLine;
    if (!line.help && !line.version && !line.listDevices && !line.play && line.exportPath.empty()) {
        const AppPaths paths = resolveAppPaths(line.configDir, line.dataDir);
        ensureDirectory(paths.configDir);
        WindowAppSettings settings;
        settings.devices = createSystemMidiDevices();
        settings.soundCheck = true;
        return runWindowApp(line, paths, std::move(settings));
    }
#endif
    return runCommandLine(parsed.commandLine, std::cout, std::cerr);
}
