/*
 * Checks how resolveAppPaths picks the config, data, user-style and documents folders from
 * command-line overrides, environment variables and HOME, and how documentsDirFromUserDirs reads
 * the text of an XDG user-dirs file. Each test changes variables through ScopedEnvironment, which
 * puts them back when it leaves scope, so looped cases and later tests do not see each other's
 * settings. Tests that touch the disk work in a private folder made by mkdtemp and remove it at
 * their end.
 */
#include "app/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // The old value is recorded before anything changes, and a null value unsets the variable.
    // Setting one name twice records two entries: the first holds the value from before the test,
    // the second the value from the first set.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Reverse order matters when a name was set more than once. Example: HOME was "/h", then set
    // to "/a" and then "/b", so the saved entries are "/h" and "/a". Restoring "/a" first and "/h"
    // last leaves the value from before the test.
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
    // Each entry holds a name and its prior value. nullopt means the variable was unset, so the
    // destructor unsets it rather than setting it to an empty string.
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
    // The columns are the override, GROOVELOOM_CONFIG_DIR, XDG_CONFIG_HOME (nullptr unsets it) and
    // the expected folder. An empty override or an empty variable falls through to the next
    // source. Only the XDG and HOME fallbacks get "grooveloom" appended.
    const Case cases[] = {
        {"command line first", "/cli", "/env", "/xdg", "/cli"},
        {"then GROOVELOOM_CONFIG_DIR", "", "/env", "/xdg", "/env"},
        {"then XDG_CONFIG_HOME", "", nullptr, "/xdg", "/xdg/grooveloom"},
        {"an empty XDG_CONFIG_HOME counts as unset", "", "", "", "/home/tester/.config/grooveloom"},
        {"then HOME", "", nullptr, nullptr, "/home/tester/.config/grooveloom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case's variables are restored before the next case
        // sets its own.
        ScopedEnvironment env;
        env.set("HOME", "/home/tester");
        env.set("GROOVELOOM_CONFIG_DIR", c.grooveloomConfigDir);
        env.set("XDG_CONFIG_HOME", c.xdgConfigHome);
        const AppPaths paths = resolveAppPaths(c.override, "");
        EXPECT_EQ(paths.configDir, c.expected);
        // configFile joins the folder and the name with a single slash.
        EXPECT_EQ(paths.configFile("options.cfg"), std::string(c.expected) + "/options.cfg");
    }
}

TEST(AppPathsTest, DataFolderPrecedenceAndItsSubfolders) {
    ScopedEnvironment env;
    env.set("GROOVELOOM_DATA_DIR", "/env-data");
    // The command-line data folder wins even while GROOVELOOM_DATA_DIR is set.
    EXPECT_EQ(resolveAppPaths("", "/cli-data").dataDir, "/cli-data");
    const AppPaths fromEnv = resolveAppPaths("", "");
    EXPECT_EQ(fromEnv.dataDir, "/env-data");
    EXPECT_EQ(fromEnv.shippedStylesDir(), "/env-data/Styles");
    EXPECT_EQ(fromEnv.samplesDir(), "/env-data/Samples");
    EXPECT_EQ(fromEnv.helpDir(), "/env-data/Help");

    // With the variable unset, resolution falls back to the build-time GL_SOURCE_DATA_DIR.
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
    // Only non-emptiness is checked, because XDG_CONFIG_HOME keeps whatever value the test
    // runner's environment has.
    EXPECT_FALSE(paths.documentsDir.empty());
}

TEST(AppPathsTest, DocumentsFolderFromTheUserDirsFile) {
    struct Case {
        const char* name;
        const char* contents;
        const char* expected;
    };
    // The rows fix these parsing rules: $HOME and ${HOME} expand, a trailing slash is dropped,
    // backslashes escape, blanks and CR are ignored, and # outside quotes starts a comment. The
    // last assignment wins. Anything not absolute, or with an unclosed quote, gives "". Example:
    // "$HOMEX/a" stays literal, is relative, and so yields "".
    const Case cases[] = {
        {"quoted with $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/tester/Documents"},
        {"braced ${HOME}", "XDG_DOCUMENTS_DIR=\"${HOME}/Dokumente\"\n", "/home/tester/Dokumente"},
        {"absolute, blanks, CR line end", "  XDG_DOCUMENTS_DIR = \"/data/My Docs/\"\r\n", "/data/My Docs"},
        {"bare word with a trailing comment", "XDG_DOCUMENTS_DIR=$HOME/Docs # mine\n", "/home/tester/Docs"},
        {"escaped quote and dollar", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\\$c\"", "/home/tester/a\"b$c"},
        {"among other folders and comments",
         "# written by a tool\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n#XDG_DOCUMENTS_DIR=\"$HOME/old\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "/home/tester/Papers"},
        {"the last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/tester/b"},
        {"just $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/tester"},
        {"other variables stay literal, so the path is relative", "XDG_DOCUMENTS_DIR=\"$HOMEX/a\"", ""},
        {"a relative path is ignored", "XDG_DOCUMENTS_DIR=\"Documents\"", ""},
        {"an unclosed quote is ignored", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", ""},
        {"a longer name is another variable", "XDG_DOCUMENTS_DIRS=\"/x\"\n", ""},
        {"no documents line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Home is passed in, so parsing needs no environment or file.
        EXPECT_EQ(documentsDirFromUserDirs(c.contents, "/home/tester"), c.expected);
    }
}

TEST(AppPathsTest, DocumentsFolderMustExistElseHome) {
    // mkdtemp rewrites the XXXXXX in place, hence the writable string and data().
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-docs-XXXXXX").string();
    const std::string root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/home/Papers");
    std::filesystem::create_directories(root + "/config");
    ScopedEnvironment env;
    env.set("HOME", (root + "/home").c_str());
    // Points the lookup at the user-dirs.dirs file this test writes.
    env.set("XDG_CONFIG_HOME", (root + "/config").c_str());
    EXPECT_EQ(resolveAppPaths("", "").documentsDir, root + "/home") << "no file";

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next resolve.
    std::ofstream(root + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(resolveAppPaths("", "").documentsDir, root + "/home/Papers");

    std::ofstream(root + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n";
    // The Gone folder was never created, so the result falls back to HOME.
    EXPECT_EQ(resolveAppPaths("", "").documentsDir, root + "/home") << "a missing folder";
    std::filesystem::remove_all(root);
}

TEST(AppPathsTest, EnsureDirectoryCreatesParents) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-paths-XXXXXX").string();
    const std::string root = ::mkdtemp(pattern.data());
    // The missing parents a and b are created along the way.
    EXPECT_TRUE(ensureDirectory(root + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(ensureDirectory(root + "/a/b/c")) << "an existing folder is fine";
    std::filesystem::remove_all(root);
}
