#pragma once

#include <string>
#include <string_view>

/// The folders the program reads and writes, resolved once at start.
struct AppPaths {
    std::string configDir;      ///< settings files (options.cfg and friends)
    std::string dataDir;        ///< shipped Styles/, Samples/, Help/
    std::string userStylesDir;  ///< styles saved by the user
    std::string documentsDir;   ///< where file dialogs start

    std::string configFile(const std::string& name) const { return configDir + "/" + name; }
    std::string shippedStylesDir() const { return dataDir + "/Styles"; }
    std::string samplesDir() const { return dataDir + "/Samples"; }
    std::string helpDir() const { return dataDir + "/Help"; }
};

/// Resolves the folders from the command line's overrides (empty when not
/// given), then the environment (GROOVELOOM_CONFIG_DIR, GROOVELOOM_DATA_DIR,
/// XDG_CONFIG_HOME, XDG_DATA_HOME, HOME), then the install or source tree.
AppPaths resolveAppPaths(const std::string& configDirOverride, const std::string& dataDirOverride);

/// Creates a folder and its parents; true when it exists afterwards.
bool ensureDirectory(const std::string& path);

/// The documents folder named by the contents of a user-dirs.dirs file
/// (its XDG_DOCUMENTS_DIR line, quoted or bare, "$HOME" expanded to `home`);
/// empty when the file names none or only a relative path.
std::string documentsDirFromUserDirs(std::string_view contents, const std::string& home);
