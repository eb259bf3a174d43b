#include "app/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(AppPathsTest, ConfigFolderPrecedence) {
    struct Case {
        const char* name;
        const char* override;
        const char* grooveloomConfigDir;
        const char* xdgConfigHome;
        const char* expected;
    };
    const Case cases[] = {
        {"command line first", "/cli", "/env", "/xdg", "/cli"},
        {"then GROOVELOOM_CONFIG_DIR", "", "/env", "/xdg", "/env"},
        {"then XDG_CONFIG_HOME", "", nullptr, "/xdg", "/xdg/grooveloom"},
        {"an empty XDG_CONFIG_HOME counts as unset", "", "", "", "/home/tester/.config/grooveloom"},
        {"then HOME", "", nullptr, nullptr, "/home/tester/.config/grooveloom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment env;
        env.set("HOME", "/home/tester");
        env.set("GROOVELOOM_CONFIG_DIR", c.grooveloomConfigDir);
        env.set("XDG_CONFIG_HOME", c.xdgConfigHome);
        const AppPaths paths = resolveAppPaths(c.override, "");
        EXPECT_EQ(paths.configDir, c.expected);
        EXPECT_EQ(paths.configFile("options.cfg"), std::string(c.expected) + "/options.cfg");
    }
}

TEST(AppPathsTest, DataFolderPrecedenceAndItsSubfolders) {
    ScopedEnvironment env;
    env.set("GROOVELOOM_DATA_DIR", "/env-data");
    EXPECT_EQ(resolveAppPaths("", "/cli-data").dataDir, "/cli-data");
    const AppPaths fromEnv = resolveAppPaths("", "");
    EXPECT_EQ(fromEnv.dataDir, "/env-data");
    EXPECT_EQ(fromEnv.shippedStylesDir(), "/env-data/Styles");
    EXPECT_EQ(fromEnv.samplesDir(), "/env-data/Samples");
    EXPECT_EQ(fromEnv.helpDir(), "/env-data/Help");

    env.set("GROOVELOOM_DATA_DIR", nullptr);
    // Run from the build tree, the program finds the source tree's data.
    EXPECT_EQ(resolveAppPaths("", "").dataDir, GL_SOURCE_DATA_DIR);
}

TEST(AppPathsTest, UserStylesAndDocuments) {
    ScopedEnvironment env;
    env.set("HOME", "/home/tester");
    env.set("XDG_DATA_HOME", "/xdg-data");
    EXPECT_EQ(resolveAppPaths("", "").userStylesDir, "/xdg-data/grooveloom/Styles");
    env.set("XDG_DATA_HOME", nullptr);
    const AppPaths paths = resolveAppPaths("", "");
    EXPECT_EQ(paths.userStylesDir, "/home/tester/.local/share/grooveloom/Styles");
    EXPECT_FALSE(paths.documentsDir.empty());
}

TEST(AppPathsTest, EnsureDirectoryCreatesParents) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-paths-XXXXXX").string();
    const std::string root = ::mkdtemp(pattern.data());
    EXPECT_TRUE(ensureDirectory(root + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(ensureDirectory(root + "/a/b/c")) << "an existing folder is fine";
    std::filesystem::remove_all(root);
}
