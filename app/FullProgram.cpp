/*
 * Decides whether a command line must be handed to the full program, and finds that program's
 * executable next to the running one.
 */
#include "app/FullProgram.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool needsFullProgram(const CommandLine& commandLine) {
    if (commandLine.help || commandLine.version) return false;
    if (commandLine.play || commandLine.listDevices) return true;
    if (commandLine.exportPath.empty()) return true;  // the window
    // The export's type is its extension, as the export command reads it.
    const std::string& path = commandLine.exportPath;
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // Without an extension the command stays here; the export command then rejects it with status
    // 2.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string type = path.substr(dot + 1);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == "wav";
}

std::string findFullProgram(const std::string& self, const std::vector<std::string>& candidates) {
    const fs::path folder = fs::path(self).parent_path();
    for (const std::string& candidate : candidates) {
        const fs::path path = (folder / candidate).lexically_normal();
        std::error_code ec;
        // Candidates are tried in the given order. A file-system error makes is_regular_file
        // false, and access(X_OK) requires the file to be executable.
        if (fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0) return path.string();
    }
    return {};
}
