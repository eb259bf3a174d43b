/*
 * Drives FileChooser against a fake process launcher and a scripted event loop to check when it
 * runs zenity and when it falls back to its own dialog. The fixture's chooser() routes the host's
 * yes/no and report callbacks and the own-dialog callback into vectors. Each test can then compare
 * the questions asked, the messages reported and the folders the own dialog opened in. The
 * launcher's script gives zenity's exit status and printed output, and the tests read back the
 * argument vectors it was started with.
 */
#include "ui/toolkit/FileChooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "FakeProcessLauncher.h"
#include "ScriptedLoop.h"
#include "files/TempFolder.h"

namespace {

/// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    // Copies any old value into a std::string before calling setenv, because the pointer getenv
    // returns may not stay valid once the variable changes; a null value unsets the variable for
    // the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Puts back the earlier value, or unsets the variable when it had none, so a case that clears
    // DISPLAY or WAYLAND_DISPLAY leaves the environment as it found it.
    ~ScopedEnv() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class FileChooserTest : public ::testing::Test {
protected:
    // Each call builds a fresh chooser over the fixture's launcher and loop, and desktop=false
    // turns desktop dialogs off. The own-dialog callback records the folder it was shown and
    // answers ownAnswer, so a test can tell which route produced the result.
    FileChooser chooser(bool desktop = true) {
        FileDialogHost host;
        host.loop = &scripted.loop;
        host.askYesNo = [this](const std::string&, const std::vector<std::string>& lines) {
            questions.push_back(lines.front());
            return answerYes;
        };
        host.report = [this](const std::string&, const std::vector<std::string>& lines) {
            reports.push_back(lines.front());
        };
        FileChooser::Setup setup;
        // save() names no folder, so the chooser starts from this fallback, the temporary folder,
        // as the --filename check and the own-dialog folders show.
        setup.fallbackFolder = folder.path();
        setup.desktopDialogs = desktop;
        return FileChooser(
            launcher, host,
            [this](FileDialogModel& model) {
                ownDialogFolders.push_back(model.folder());
                return std::optional<std::string>(ownAnswer);
            },
            setup);
    }
    // A save request whose proposed name "song.txt" is joined to the start folder in zenity's
    // --filename argument.
    FileDialogSetup save() {
        FileDialogSetup r;
        r.save = true;
        r.title = "Export Chords As Text";
        r.filterName = "Text Documents";
        r.extension = "txt";
        r.proposedName = "song.txt";
        return r;
    }

    TempFolder folder;
    FakeProcessLauncher launcher;
    // Set for every test so the desktop route has a display; cases that need none override it with
    // a ScopedEnv of their own.
    ScopedEnv display{"DISPLAY", ":99"};
    ScriptedLoop scripted;
    std::vector<std::string> questions, reports, ownDialogFolders;
    bool answerYes = true;
    std::string ownAnswer = "/own/answer.txt";
};

}  // namespace

TEST_F(FileChooserTest, ZenityIsStartedWithAnArgumentVectorAndPolledFromLoopPasses) {
    launcher.programs = {{"zenity", "/usr/bin/zenity"}};
    // Exit status 0, and zenity prints the name without its extension; the third entry matches the
    // five loop passes checked below.
    launcher.script = {0, folder.file("chords") + "\n", 5};
    FileChooser c = chooser();
    // "chords" gains the request's "txt" extension, giving chords.txt.
    EXPECT_EQ(c.choose(save()), folder.file("chords.txt"));
    EXPECT_EQ(c.lastUsed(), FileChooser::Used::desktop);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0][0], "/usr/bin/zenity");
    // Index 5 follows the executable, --file-selection, --title, --save and --confirm-overwrite;
    // the proposed name is joined to the fallback folder.
    EXPECT_EQ(launcher.started[0][5], "--filename=" + folder.path() + "/song.txt");
    EXPECT_EQ(scripted.passes(), 5);
    EXPECT_TRUE(ownDialogFolders.empty());
}

TEST_F(FileChooserTest, DesktopAnswersAreCheckedLikeTheOwnDialogs) {
    std::ofstream(folder.file("old.txt")) << "x";
    std::ofstream(folder.file("song.grs")) << "x";
    // Each case scripts zenity's exit status and printed line, the reply to any overwrite
    // question, and the expected result, questions and reports.
    struct Case {
        const char* name;
        bool saving;
        int status;
        std::string printed;
        bool yes;
        std::optional<std::string> chosen;
        std::vector<std::string> questions;
        std::vector<std::string> reports;
    };
    // Status 1 is a cancel and yields no path. A name printed without its extension is checked
    // again once the extension is added, since zenity only confirmed the bare name. A name printed
    // with its extension is taken without asking, even with answerYes false. When opening, a
    // missing file is reported, not returned.
    const std::string old = folder.file("old.txt");
    // clang-format off
    const std::vector<Case> cases = {
        {"cancel", true, 1, "", true, std::nullopt, {}, {}},
        {"the added extension names a file: yes", true, 0, folder.file("old"), true, old, {"old.txt already exists."}, {}},
        {"the added extension names a file: no", true, 0, folder.file("old"), false, std::nullopt,
         {"old.txt already exists."}, {}},
        {"a name with its extension was asked about by zenity", true, 0, old, false, old, {}, {}},
        {"open an existing file", false, 0, folder.file("song.grs"), true, folder.file("song.grs"), {}, {}},
        {"open a file that is not there", false, 0, folder.file("gone.grs"), true, std::nullopt, {},
         {"File not found."}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        reports.clear();
        // The fixture's askYesNo lambda reads answerYes, so it must be set before choose runs.
        answerYes = c.yes;
        launcher.programs = {{"zenity", "/z"}};
        launcher.script = {c.status, c.printed + "\n", 0};
        FileDialogSetup request = save();
        request.save = c.saving;
        FileChooser chooserUnderTest = chooser();
        EXPECT_EQ(chooserUnderTest.choose(request), c.chosen);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(FileChooserTest, TheOwnDialogAnswersWhenTheDesktopHasNone) {
    struct Case {
        const char* name;
        bool zenityOnPath;
        bool displaySet;
        bool desktopAllowed;
        int zenityStatus;
    };
    // Each case removes one condition the desktop route needs; status 255 shows a failing zenity
    // falls back to the own dialog, unlike the cancel status 1, which returns nothing.
    const std::vector<Case> cases = {
        {"no zenity", false, true, true, 0},
        {"no display", true, false, true, 0},
        {"desktop dialogs turned off", true, true, false, 0},
        {"zenity failed", true, true, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownDialogFolders.clear();
        launcher.programs.clear();
        if (c.zenityOnPath) launcher.programs["zenity"] = "/z";
        launcher.script = {c.zenityStatus, "", 0};
        // These objects live for one iteration, so the fixture's DISPLAY returns before the next
        // case; WAYLAND_DISPLAY is cleared each time so an outside value cannot give the "no
        // display" case a display.
        ScopedEnv noDisplay("DISPLAY", c.displaySet ? ":99" : nullptr);
        ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
        FileChooser chooserUnderTest = chooser(c.desktopAllowed);
        EXPECT_EQ(chooserUnderTest.choose(save()), ownAnswer);
        EXPECT_EQ(chooserUnderTest.lastUsed(), FileChooser::Used::own);
        // The own dialog opens once, in the fallback folder.
        EXPECT_EQ(ownDialogFolders, std::vector<std::string>{folder.path()});
    }
}

TEST_F(FileChooserTest, QuittingEndsAnOpenZenity) {
    launcher.programs = {{"zenity", "/z"}};
    // The last entry -1 keeps the scripted zenity open, so only the loop's quit can end the wait.
    launcher.script = {0, "", -1};
    FileDialogHost host;
    host.loop = &scripted.loop;
    // The loop reports a quit from its third pass on.
    scripted.onPass = [&] { scripted.quit = scripted.passes() >= 3; };
    FileChooser::Setup setup;
    setup.fallbackFolder = folder.path();
    // No own-dialog, question or report callbacks are given; the quit alone must end choose.
    FileChooser quitter(launcher, host, nullptr, setup);
    EXPECT_EQ(quitter.choose(save()), std::nullopt);
    // The open zenity process is terminated once rather than left running.
    EXPECT_EQ(launcher.terminated, 1);
}
