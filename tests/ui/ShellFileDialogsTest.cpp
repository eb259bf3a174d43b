// The File menu's Open Samples, Open and Save As go through the window's
// prompts to the desktop's dialog (here a scripted zenity) and back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "files/TempFolder.h"
#include "toolkit/FakeProcessLauncher.h"
#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/WindowPrompts.h"
#include "ui/toolkit/TextServices.h"

namespace {

class ShellFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // Keeps any earlier DISPLAY for TearDown, which unsets the variable when oldDisplay is
        // empty, so an empty DISPLAY is put back the same way as none.
        if (display) oldDisplay = display;
        ::setenv("DISPLAY", ":99", 1);  // the scripted zenity needs no server
        paths.configDir = folder.file("config");
        paths.dataDir = GL_SOURCE_DATA_DIR;
        paths.documentsDir = folder.path();
        std::filesystem::create_directories(paths.configDir);
        app = std::make_unique<GrooveloomShellApp>(CommandLine{}, paths, false, nullptr);
        WindowPrompts::Hooks hooks;
        // Every yes/no question is logged by its title and answered no; the round trip ends by
        // checking the log is empty, so neither command may stop to ask.
        hooks.ask = [this](const Prompt& p) {
            asked.push_back(p.title);
            return PromptAnswer::no;
        };
        prompts = std::make_unique<WindowPrompts>(WindowPrompts::Services{windows, fonts, text, clock, launcher}, paths,
                                                  std::move(hooks));
        // The app holds only a pointer to the prompts, and prompts is declared after app, so it is
        // destroyed first; TearDown therefore detaches it while both still live.
        app->setPrompts(prompts.get());
        // The fake launcher finds the dialog program through this table; each test then sets
        // launcher.script, whose reply is the chosen path ending in a newline.
        launcher.programs = {{"zenity", "/usr/bin/zenity"}};
    }
    void TearDown() override {
        if (app) app->setPrompts(nullptr);
        if (oldDisplay.empty()) ::unsetenv("DISPLAY");
        else ::setenv("DISPLAY", oldDisplay.c_str(), 1);
    }
    MenuEntry entry(MenuCommand command) {
        MenuEntry e;
        e.command = command;
        return e;
    }

    std::string oldDisplay;
    TempFolder folder;
    AppPaths paths;
    FakeWindowSystem windows;
    FakeText fonts;
    LocalTextServices text;
    ManualClock clock;
    FakeProcessLauncher launcher;
    std::vector<std::string> asked;
    std::unique_ptr<GrooveloomShellApp> app;
    std::unique_ptr<WindowPrompts> prompts;
};

}  // namespace

TEST_F(ShellFileDialogsTest, OpenSamplesThenSaveAsRoundTrip) {
    // Takes whichever entry the directory iterator yields first, so the test needs no particular
    // sample's name, only a Samples folder with at least one entry.
    const std::string sample =
        std::string(GL_SOURCE_DATA_DIR) + "/Samples/" +
        std::filesystem::directory_iterator(std::string(GL_SOURCE_DATA_DIR) + "/Samples")->path().filename().string();
    launcher.script = {0, sample + "\n", 0};
    ASSERT_TRUE(app->menuCommand(entry(MenuCommand::OpenSamples)));
    ASSERT_EQ(launcher.started.size(), 1u);
    // Entries 2 and 3 of the launched command are the title and the starting folder, which ends
    // with a slash.
    EXPECT_EQ(launcher.started[0][2], "--title=Open");
    EXPECT_EQ(launcher.started[0][3], "--filename=" + std::string(GL_SOURCE_DATA_DIR) + "/Samples/");
    EXPECT_EQ(app->sessionName(), std::filesystem::path(sample).filename().string());

    // Save As: the name comes back without its extension and gets ".grs".
    launcher.script = {0, folder.file("mine") + "\n", 0};
    ASSERT_TRUE(app->menuCommand(entry(MenuCommand::SaveAs)));
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[1][2], "--title=Save As");
    // The session is written to mine.grs and then named after it, with the temporary folder as its
    // folder.
    EXPECT_TRUE(std::filesystem::exists(folder.file("mine.grs")));
    EXPECT_EQ(app->sessionName(), "mine.grs");
    EXPECT_EQ(app->sessionFolder(), folder.path());
    EXPECT_TRUE(asked.empty());
}
