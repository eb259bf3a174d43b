#include "app/AppPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    // An installed program finds its data beside its bin folder; one run from
    // a build tree uses the source tree's data.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "grooveloom";
        if (isDirectory(installed / "Styles")) return installed.string();
    }
    if (isDirectory(GL_SOURCE_DATA_DIR)) return GL_SOURCE_DATA_DIR;
    return GL_INSTALL_DATA_DIR;
}

std::string documentsDir() {
    // xdg-user-dir knows the user's localised documents folder.
    if (std::FILE* pipe = ::popen("xdg-user-dir DOCUMENTS 2>/dev/null", "r")) {
        char buffer[4096] = {};
        const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
        ::pclose(pipe);
        if (got) {
            std::string path(buffer);
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
            if (!path.empty() && isDirectory(path)) return path;
        }
    }
    return homeDir();
}

}  // namespace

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
