#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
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

#ifdef GL_FULL_PROGRAM
namespace {

// An export fills a few megabytes of memory once. The first touch of each
// 4 KB page costs the kernel a fault (several microseconds in a virtual
// machine, more than the export's own work per page), so the heap is grown
// once by 16 MB and the kernel asked to back it with 2 MB pages where it can.
// Without transparent huge pages this only leaves the heap larger.
void growHeapInLargePages() {
    constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // long lists stay on the heap (32 MB is the most)
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    // The heap's free top ends at the break. A block from its start to just
    // below the next large page boundary, kept and never written, puts what
    // is allocated later in large pages (the heap's own bookkeeping stays
    // below the boundary, so no small page is touched above it before the
    // advice). Asking for the block grows the heap by the pad.
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t top = end - mallinfo2().keepcost;
    const std::uintptr_t first = (end + 64 + largePage - 1) & ~(largePage - 1);
    static void* volatile skipped = nullptr;
    skipped = std::malloc(first - top - 48);  // 48: its header and rounding, and the top's header
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(largePage - 1);
    if (skipped != nullptr && last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace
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
    if (!parsed.commandLine.exportPath.empty()) growHeapInLargePages();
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
