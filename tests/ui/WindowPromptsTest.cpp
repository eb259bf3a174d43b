/*
 * Tests the prompt service against fake windows, fonts, clock and process launcher. The fixture
 * builds one WindowPrompts lazily, with hooks that record every prompt and answer it with ok, a
 * scripted loop whose sleeps advance the manual clock, and a link-folder hook that returns
 * sessionFolder. The tests cover four things: how a file filter string is split into a choice, how
 * openExternal either launches a file or reports why it could not, where the help pages point, and
 * that the drawn file dialog keeps clicks away from the main window while it is open.
 */
#include "ui/WindowPrompts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "files/TempFolder.h"
#include "toolkit/FakeProcessLauncher.h"
#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "toolkit/ScriptedLoop.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/TFmain.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/TextServices.h"

namespace {

class WindowPromptsTest : public ::testing::Test {
protected:
    // Built on the first call, so a test can set up the fakes and fields it needs before the
    // prompts object exists.
    WindowPrompts& prompts() {
        if (!prompts_) {
            AppPaths paths;
            paths.dataDir = "/opt/gl";
            paths.documentsDir = folder.path();
            WindowPrompts::Hooks hooks;
            // Each prompt is stored in asked and answered with ok, so tests can count and read the
            // messages without a user.
            hooks.ask = [this](const Prompt& p) {
                asked.push_back(p);
                return PromptAnswer::ok;
            };
            // Sleeps inside the scripted loop move the manual clock forward by the same number of
            // milliseconds, so timed waits finish without real time passing.
            scripted.onSleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
            hooks.loop = &scripted.loop;
            // The lambda reads sessionFolder on each call, so a later assignment is still seen; it
            // stays empty unless a test sets it.
            hooks.linkFolder = [this] { return sessionFolder; };
            prompts_ = std::make_unique<WindowPrompts>(WindowPrompts::Services{windows, fonts, text, clock, launcher},
                                                       paths, std::move(hooks));
        }
        return *prompts_;
    }

    TempFolder folder;
    FakeWindowSystem windows;
    FakeText fonts;
    LocalTextServices text;
    ManualClock clock;
    FakeProcessLauncher launcher;
    ScriptedLoop scripted;
    std::vector<Prompt> asked;
    std::string sessionFolder;
    std::unique_ptr<WindowPrompts> prompts_;
};

}  // namespace

TEST(WindowPromptsChoiceTest, SessionFlowFiltersBecomeANameAndAnExtension) {
    struct Case {
        std::string filter;
        std::string name;
        std::string extension;
    };
    const std::vector<Case> cases = {
        {"Grooveloom Session (*.grs)| *.grs", "Grooveloom Session", "grs"},
        {"MIDI Files (*.mid)| *.mid", "MIDI Files", "mid"},
        {"Text Documents (*.txt)| *.txt", "Text Documents", "txt"},
        {"All files (*.*)| *.*", "All files", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // For example, "MIDI Files (*.mid)| *.mid" gives the name "MIDI Files" and the extension
        // "mid", while "*.*" gives an empty extension. Only the last part of "/songs/a b.grs" is
        // proposed, with its space kept, and the true argument makes this a save choice.
        const FileChoice choice = WindowPrompts::choiceFor({"Save As", c.filter, "/songs", "/songs/a b.grs"}, true);
        EXPECT_TRUE(choice.save);
        EXPECT_EQ(choice.title, "Save As");
        EXPECT_EQ(choice.filterName, c.name);
        EXPECT_EQ(choice.extension, c.extension);
        EXPECT_EQ(choice.folder, "/songs");
        EXPECT_EQ(choice.proposedName, "a b.grs");
    }
}

TEST_F(WindowPromptsTest, LinksOpenOrAreReportedThroughTheMessageBox) {
    std::ofstream(folder.file("chart.pdf")) << "%PDF";
    std::ofstream(folder.file("evil.desktop")) << "[Desktop Entry]";
    // The fake launcher knows only this one program and its path; started records the argument
    // list of each launch.
    launcher.programs = {{"xdg-open", "/usr/bin/xdg-open"}};
    sessionFolder = folder.path();
    EXPECT_TRUE(prompts().openExternal("chart.pdf"));
    ASSERT_EQ(launcher.started.size(), 1u);
    // The link is resolved against sessionFolder and passed as the only argument after the
    // program's resolved path.
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"/usr/bin/xdg-open", folder.file("chart.pdf")}));
    EXPECT_TRUE(asked.empty());

    EXPECT_FALSE(prompts().openExternal("evil.desktop"));
    EXPECT_FALSE(prompts().openExternal("gone.pdf"));
    // The launched program now ends with status 3, which is reported as a missing file
    // association.
    launcher.script.status = 3;
    EXPECT_FALSE(prompts().openExternal("chart.pdf"));
    // There is one message per failed link, in call order.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Launchers are not started from links.");
    EXPECT_EQ(asked[1].title, "File not found.");
    EXPECT_EQ(asked[2].title, "No application is associated with the file extension.");
    EXPECT_EQ(asked[2].buttons, PromptButtons::ok);
    EXPECT_EQ(launcher.started.size(), 2u);  // the refused and the missing link started nothing
}

TEST_F(WindowPromptsTest, HelpAndProductPagesPointIntoTheShippedHelpPage) {
    const WebPages& pages = prompts().webPages();
    EXPECT_EQ(pages.helpFile(), "/opt/gl/Help/Grooveloom.html");
    // The contact address is checked only when there is no built-in site; the expected value is
    // then a file URL to the help page with a support anchor.
    if (WebPages::builtInSite().empty()) {
        EXPECT_EQ(pages.address(WebPages::contact), "file:///opt/gl/Help/Grooveloom.html#support");
    }
}

// The dialog runs inside the app's own loop, and windows.onSleep is called on each pass of it. On
// the second shown pass the test clicks play; on the fourth it presses escape, which closes the
// dialog with no file chosen.
TEST(WindowPromptsModalTest, TheMainWindowIgnoresAClickWhileAFileDialogIsOpen) {
    TempFolder folder;
    // The manual clock starts at 50000 ms.
    ManualClock clock{50000};
    FakeWindowSystem windows;
    FakeText fonts;
    LocalTextServices text;
    FakeProcessLauncher launcher;  // no zenity: the drawn dialog
    ImageTables tables;
    AppPaths paths;
    paths.dataDir = GL_SOURCE_DATA_DIR;
    paths.documentsDir = folder.path();
    GrooveloomShellApp app(CommandLine{}, paths, false, nullptr, &clock,
                           [&](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); });
    TFmain main(windows, fonts, tables, app, clock);
    app.attach(main, windows, fonts, clock);
    main.create();
    main.notice().dismiss();
    WindowPrompts::Hooks hooks;
    // This is the same loop that drives the main window, so the main window's events are still
    // dispatched while the dialog is open.
    hooks.loop = &app.loop();
    WindowPrompts prompts({windows, fonts, text, clock, launcher}, paths, std::move(hooks));

    const Rect play = main.display().layout().playButton;
    const auto clickPlay = [&] {
        main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
        main.onMouseUp(play.centreX(), play.centreY(), MouseButton::Left, {});
    };
    int passes = 0;
    bool startedInside = false;
    windows.onSleep = [&](int ms) {
        clock.advance(static_cast<std::uint32_t>(ms));
        FakeWindow* dialog = windows.popup;
        // Sleeps before the dialog is shown are not counted as passes.
        if (!dialog || !dialog->shown) return;
        if (++passes == 2) {
            clickPlay();
            // The transport state is captured right after the click, while the dialog is still
            // open.
            startedInside = app.transportRunning();
        } else if (passes == 4) {
            dialog->handler.onKeyDown(KeyCode::escape, {});
        }
    };
    FileChoice choice;
    choice.title = "Open";
    choice.filterName = "Grooveloom Session";
    choice.extension = "grs";
    EXPECT_EQ(prompts.chooseFile(choice), std::nullopt);
    windows.onSleep = nullptr;
    EXPECT_GE(passes, 4);
    EXPECT_FALSE(startedInside) << "the click on the play button reached the main window";
    // Once the dialog is closed the same click plays.
    clickPlay();
    EXPECT_TRUE(app.transportRunning());
    // This toggles playback off again before the app is detached.
    app.togglePlay();
    app.detach();
}
