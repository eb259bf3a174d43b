/*
 * Acts on a parsed command line in a fixed order: help, version and the device list each return at
 * once. Otherwise the folders are resolved and --play or -o runs; any other case reports an error
 * and returns 1.
 */
#include "app/Commands.h"

#include "app/AppPaths.h"
#include "app/ExportCommand.h"
#include "app/ListDevices.h"
#include "app/PlayCommand.h"

#ifndef GL_VERSION
// The version that --version prints when the build defines none.
#define GL_VERSION "0.0.0"
#endif

int runCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    if (commandLine.help) {
        out << usageText();
        return 0;
    }
    if (commandLine.version) {
        out << "grooveloom " << GL_VERSION << "\n";
        return 0;
    }
    if (commandLine.listDevices) return listSystemDevices(out);
    const AppPaths paths = resolveAppPaths(commandLine.configDir, commandLine.dataDir);
    (void)paths;
    if (commandLine.play) return runPlayCommand(commandLine, paths, out, err);
    if (!commandLine.exportPath.empty()) return runExportCommand(commandLine, paths, out, err);
    err << "grooveloom: this build has no window yet; see --help for what it can do\n";
    return 1;
}
