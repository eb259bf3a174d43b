/*
 * Tests PosixProcessLauncher, which finds programs on PATH and starts child processes from an
 * argument vector. A ChildProcess is polled with finished(), after which exitStatus() and output()
 * are read; output is read only from children started with true as the second argument. A missing
 * program gives no child, and one not found on PATH gives an empty string.
 */
#include "platform/gui/PosixProcessLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "files/TempFolder.h"

namespace {

// Polls up to 500 times, 10 ms apart, so the wait gives up after about five seconds.
bool waitFor(ChildProcess& child) {
    for (int i = 0; i < 500; ++i) {
        if (child.finished()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(PosixProcessLauncherTest, ArgumentsArriveUnchangedWithoutAShell) {
    PosixProcessLauncher launcher;
    const std::string printf = launcher.findProgram("printf");
    ASSERT_FALSE(printf.empty());
    // Quotes, blanks, a semicolon and $() would all do something in a shell.
    auto child = launcher.start({printf, "%s|%s", "a b; $(touch /tmp/gl-never)", "'\"*"}, true);
    ASSERT_TRUE(child);
    ASSERT_TRUE(waitFor(*child));
    EXPECT_EQ(child->exitStatus(), 0);
    // printf receives its format and both arguments exactly as given, so its output joins them
    // with a bar and nothing is expanded.
    EXPECT_EQ(child->output(), "a b; $(touch /tmp/gl-never)|'\"*");
    // The file's absence shows that the $() text was never run.
    EXPECT_NE(::access("/tmp/gl-never", F_OK), 0);
}

TEST(PosixProcessLauncherTest, ReportsExitStatusAndMissingPrograms) {
    PosixProcessLauncher launcher;
    auto child = launcher.start({launcher.findProgram("false")}, false);
    ASSERT_TRUE(child);
    ASSERT_TRUE(waitFor(*child));
    EXPECT_EQ(child->exitStatus(), 1);
    // A program path that does not exist gives a null pointer, not a child with a failed status.
    EXPECT_EQ(launcher.start({"/no/such/program"}, true), nullptr);
    EXPECT_EQ(launcher.findProgram("no-such-program-here"), "");
}

TEST(PosixProcessLauncherTest, FindsProgramsOnlyOnPath) {
    TempFolder folder;
    const std::string tool = folder.file("gl-tool");
    std::ofstream(tool) << "#!/bin/sh\n";
    ::chmod(tool.c_str(), 0755);
    std::ofstream(folder.file("gl-plain")) << "x";
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path() + ":" + saved).c_str(), 1);
    PosixProcessLauncher launcher;
    EXPECT_EQ(launcher.findProgram("gl-tool"), tool);
    // findProgram skips a file without the execute bit.
    EXPECT_EQ(launcher.findProgram("gl-plain"), "");  // not executable
    ::setenv("PATH", saved.c_str(), 1);
    // The same launcher no longer finds the tool once PATH is restored, so PATH is read at each
    // lookup, not when the launcher is made.
    EXPECT_EQ(launcher.findProgram("gl-tool"), "");
}

TEST(PosixProcessLauncherTest, TerminateEndsARunningProgram) {
    PosixProcessLauncher launcher;
    auto child = launcher.start({launcher.findProgram("sleep"), "30"}, false);
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->finished());
    child->terminate();
    ASSERT_TRUE(waitFor(*child));
    // A program ended by terminate() reports -1 as its exit status.
    EXPECT_EQ(child->exitStatus(), -1);
}
