/*
 * Tests ExternalOpener against a fake launcher, a manual clock and a scripted event loop. The
 * tests cover which desktop opener is chosen and with what arguments, and how exit statuses map to
 * outcomes and messages. They also cover which links are refused or missing before anything
 * starts, and how long the opener waits on a child that does not exit.
 */
#include "ui/toolkit/ExternalOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "FakeProcessLauncher.h"
#include "ScriptedLoop.h"
#include "files/TempFolder.h"

namespace {

struct OpenerRig {
    OpenerRig() {
        // Records whether every loop pass ran at modal depth exactly 1, meaning the wait was
        // nested once inside a modal loop.
        scripted.onPass = [this] { modalEveryPass = modalEveryPass && scripted.loop.modalDepth() == 1; };
        // Each sleep advances the manual clock, so waiting time passes at the rate the loop
        // sleeps.
        scripted.onSleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
    }
    FakeProcessLauncher launcher;
    ManualClock clock;
    ScriptedLoop scripted;
    bool modalEveryPass = true;
    // Declared last because members are built in declaration order. The opener's references to the
    // launcher, clock and loop must point at objects that already exist.
    ExternalOpener opener{launcher, clock, &scripted.loop};
};

}  // namespace

TEST(ExternalOpenerTest, OpenersAnswerAsTheDesktopReports) {
    TempFolder folder;
    std::ofstream(folder.file("chart.pdf")) << "%PDF";
    struct Case {
        const char* name;
        std::map<std::string, std::string> programs;
        int status;
        ExternalOpener::Outcome outcome;
        std::vector<std::string> arguments;  ///< what was started; empty: nothing
    };
    const std::string pdf = folder.file("chart.pdf");
    using O = ExternalOpener::Outcome;
    // xdg-open is preferred whenever it is found, and gio is the fallback, called with "open".
    // xdg-open status 2 means notFound, and statuses 3 and 4 mean noApplication. Any gio failure
    // means noApplication. With no opener found, nothing starts.
    const std::vector<Case> cases = {
        {"xdg-open opens",
         {{"xdg-open", "/usr/bin/xdg-open"}, {"gio", "/usr/bin/gio"}},
         0,
         O::opened,
         {"/usr/bin/xdg-open", pdf}},
        {"gio open when xdg-open is missing", {{"gio", "/usr/bin/gio"}}, 0, O::opened, {"/usr/bin/gio", "open", pdf}},
        {"xdg-open's missing file", {{"xdg-open", "/x/xdg-open"}}, 2, O::notFound, {"/x/xdg-open", pdf}},
        {"xdg-open without a tool", {{"xdg-open", "/x/xdg-open"}}, 3, O::noApplication, {"/x/xdg-open", pdf}},
        {"xdg-open's failed action", {{"xdg-open", "/x/xdg-open"}}, 4, O::noApplication, {"/x/xdg-open", pdf}},
        {"gio's failure", {{"gio", "/x/gio"}}, 1, O::noApplication, {"/x/gio", "open", pdf}},
        {"no opener at all", {}, 0, O::noApplication, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenerRig rig;
        rig.launcher.programs = c.programs;
        rig.launcher.script.status = c.status;
        // The child reports finished on its third poll, so the opener must wait through at least
        // two unfinished polls.
        rig.launcher.script.pollsBeforeEnd = 2;
        const auto result = rig.opener.open(pdf);
        EXPECT_EQ(result.outcome, c.outcome);
        const auto expectedStarts = c.arguments.empty() ? std::vector<std::vector<std::string>>{}
                                                        : std::vector<std::vector<std::string>>{c.arguments};
        EXPECT_EQ(rig.launcher.started, expectedStarts);
        const std::map<O, std::vector<std::string>> messages = {
            {O::opened, {}},
            {O::notFound, {"File not found."}},
            {O::noApplication, {"No application is associated with the file extension."}}};
        EXPECT_EQ(result.message, messages.at(c.outcome));
    }
}

TEST(ExternalOpenerTest, RefusedAndMissingLinksNeverStartAnything) {
    TempFolder folder;
    std::ofstream(folder.file("run.desktop")) << "[Desktop Entry]";
    std::ofstream(folder.file("tool")) << "#!/bin/sh";
    ::chmod(folder.file("tool").c_str(), 0700);
    // Desktop entries, executable files and this non-file scheme are refused. A missing local file
    // is reported as notFound. In each case the check happens before any program starts.
    const std::vector<std::pair<std::string, ExternalOpener::Outcome>> cases = {
        {folder.file("run.desktop"), ExternalOpener::Outcome::refused},
        {folder.file("tool"), ExternalOpener::Outcome::refused},
        {"ms-settings:display", ExternalOpener::Outcome::refused},
        {folder.file("gone.pdf"), ExternalOpener::Outcome::notFound},
    };
    for (const auto& [link, outcome] : cases) {
        SCOPED_TRACE(link);
        OpenerRig rig;
        rig.launcher.programs = {{"xdg-open", "/usr/bin/xdg-open"}};
        const auto result = rig.opener.open(link);
        EXPECT_EQ(result.outcome, outcome);
        EXPECT_FALSE(result.message.empty());
        EXPECT_TRUE(rig.launcher.started.empty());
    }
}

TEST(ExternalOpenerTest, WaitsThroughLoopPassesAndGivesUpWaitingAfterTheAnswerTime) {
    OpenerRig rig;
    rig.launcher.programs = {{"xdg-open", "/usr/bin/xdg-open"}};
    // The child never exits, so the opener waits for the whole answer time and then reports
    // success.
    rig.launcher.script.pollsBeforeEnd = -1;  // an opener that stays with its application
    const auto result = rig.opener.open("https://example.org");
    EXPECT_EQ(result.outcome, ExternalOpener::Outcome::opened);
    // Each pass sleeps stoppedSleepMs, which advances the clock. Thus the number of passes is the
    // answer time divided by that sleep.
    EXPECT_EQ(rig.scripted.passes(), static_cast<int>(ExternalOpener::answerWaitMs / LoopPass::stoppedSleepMs));
    EXPECT_TRUE(rig.modalEveryPass);        // the main window is locked while it waits
    EXPECT_EQ(rig.launcher.terminated, 0);  // the browser it started is left alone
}
