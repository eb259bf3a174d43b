#include "ui/WindowApp.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ui/TFmain.h"

namespace {

/// True once the process catches SIGTERM, which the window system arranges
/// when it starts; before that a termination request would simply kill it.
bool catchesTerm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

std::string tempDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(WindowAppTest, StartsAndShowsTheMainWindowAtItsSize) {
    AppPaths paths;
    paths.configDir = tempDir("gl-ui-config");
    paths.dataDir = GL_SOURCE_DATA_DIR;
    paths.documentsDir = paths.configDir;
    WindowAppSettings settings;
    settings.scale = 1;
    settings.saveSettings = false;
    int width = 0, height = 0;
    bool started = false;
    settings.onFirstFrame = [&](TFmain& main) {
        width = main.window().clientWidth();
        height = main.window().clientHeight();
        started = main.window().visible();
        main.requestQuit();
    };
    const int status = runWindowApp(CommandLine{}, paths, std::move(settings));
    if (status != 0) GTEST_SKIP() << "no window could be opened here";
    EXPECT_TRUE(started);
    EXPECT_EQ(width, 987);
    EXPECT_EQ(height, 614);
}

// The built program opens its window and ends cleanly on a termination
// request. Under ctest it runs with the dummy video driver; in CI it also
// runs under xvfb-run with a real X server.
TEST(WindowAppTest, ProgramRunsAndQuitsOnRequest) {
    const std::string config = tempDir("gl-ui-program");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(GL_GROOVELOOM_EXE, GL_GROOVELOOM_EXE, "--config-dir", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const auto started = std::chrono::steady_clock::now();
    while (!catchesTerm(child) && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended by itself";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Let it reach its main loop, then ask it to quit.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended by itself";
    kill(child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not quit";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(config) / "options.cfg"));
}
