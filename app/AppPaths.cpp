#include "app/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDir() {
    std::string home = environment("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string shippedDataDir() {
    // An installed program finds its data in the share folder of its prefix:
    // the front program sits in <prefix>/bin, the full one a level or two
    // deeper in the library folder. One run from a build tree uses the source
    // tree's data.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path prefix = exe.parent_path().parent_path();
        for (int level = 0; level < 3 && !prefix.empty(); ++level, prefix = prefix.parent_path()) {
            const fs::path installed = prefix / "share" / "grooveloom";
            if (isDirectory(installed / "Styles")) return installed.string();
            if (prefix == prefix.parent_path()) break;
        }
    }
    if (isDirectory(GL_SOURCE_DATA_DIR)) return GL_SOURCE_DATA_DIR;
    return GL_INSTALL_DATA_DIR;
}

std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::string contents;
    char buffer[4096];
    // The file is a few lines; a runaway one is cut short rather than read whole.
    while (in && contents.size() < 64 * 1024) {
        in.read(buffer, sizeof buffer);
        contents.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return contents;
}

std::string documentsDir() {
    // Read the user's folder list ourselves: asking a helper program would
    // start a shell and a child process on every start.
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty()) configHome = homeDir() + "/.config";
    const std::string path = documentsDirFromUserDirs(readSmallFile(configHome + "/user-dirs.dirs"), homeDir());
    if (!path.empty() && isDirectory(path)) return path;
    return homeDir();
}

std::string_view trimmedLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// The value of one `NAME=value` line: double quotes with backslash escapes,
// or a bare word ending at a blank or a comment.
std::string shellValue(std::string_view text) {
    std::string value;
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') return value;
            const bool escape = c == '\\' && i + 1 < text.size() &&
                                std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos;
            if (escape) {
                value += text[++i];
            } else {
                value += c;
            }
        }
        return std::string();  // an unclosed quote is no value
    }
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '#' || c == '\r') break;
        value += c;
    }
    return value;
}

}  // namespace

std::string documentsDirFromUserDirs(std::string_view contents, const std::string& home) {
    static constexpr std::string_view key = "XDG_DOCUMENTS_DIR";
    std::string found;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = trimmedLeft(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.substr(0, key.size()) != key) continue;
        line = trimmedLeft(line.substr(key.size()));
        if (line.empty() || line.front() != '=') continue;
        std::string value = shellValue(trimmedLeft(line.substr(1)));
        // Only $HOME is expanded, as the folder list allows nothing else.
        for (const std::string_view name : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
            if (value.compare(0, name.size(), name) == 0 &&
                (value.size() == name.size() || value[name.size()] == '/')) {
                value = home + value.substr(name.size());
                break;
            }
        }
        // Later lines win, as when the file is sourced; relative paths are ignored.
        if (!value.empty() && value.front() == '/') {
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            found = value;
        }
    }
    return found;
}

AppPaths resolveAppPaths(const std::string& configDirOverride, const std::string& dataDirOverride) {
    AppPaths paths;
    paths.configDir = configDirOverride;
    if (paths.configDir.empty()) paths.configDir = environment("GROOVELOOM_CONFIG_DIR");
    if (paths.configDir.empty()) {
        std::string base = environment("XDG_CONFIG_HOME");
        if (base.empty()) base = homeDir() + "/.config";
        paths.configDir = base + "/grooveloom";
    }
    paths.dataDir = dataDirOverride;
    if (paths.dataDir.empty()) paths.dataDir = environment("GROOVELOOM_DATA_DIR");
    if (paths.dataDir.empty()) paths.dataDir = shippedDataDir();

    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty()) dataHome = homeDir() + "/.local/share";
    paths.userStylesDir = dataHome + "/grooveloom/Styles";
    paths.documentsDir = documentsDir();
    return paths;
}

bool ensureDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectory(path);
}
