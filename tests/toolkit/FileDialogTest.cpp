/*
 * Drives the own file dialog with fake windows, fake text and a manual clock. Tests either call
 * prepare() and work the dialog directly, or give run() a script of steps that FakeWindowSystem
 * plays while the dialog waits. The host's yes/no and report callbacks fill the questions and
 * reports vectors, and answerYes picks the reply. The last two tests swap in a ScriptedLoop to
 * check quitting and how the modal wait handles window activation.
 */
#include "ui/toolkit/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeText.h"
#include "FakeWindowSystem.h"
#include "ScriptedLoop.h"
#include "files/TempFolder.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/TextServices.h"

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Songs holds two sessions, a text file and the subfolder Old; Samples holds one session,
        // so each list has entries to show and to filter out.
        std::filesystem::create_directories(folder.file("Songs/Old"));
        std::filesystem::create_directories(folder.file("Samples"));
        for (const char* name : {"Songs/blues.grs", "Songs/rock.grs", "Songs/notes.txt", "Samples/demo.grs"})
            std::ofstream(folder.file(name)) << "x";
    }
    FileDialogSetup request(bool save) {
        FileDialogSetup r;
        r.save = save;
        r.title = save ? "Save As" : "Open";
        r.filterName = "Grooveloom Session";
        r.extension = "grs";
        r.folder = folder.file("Songs");
        // Save requests propose "new song", which the name field shows selected.
        r.proposedName = save ? "new song" : "";
        return r;
    }
    std::vector<FileDialogModel::Bookmark> bookmarks() {
        // The second bookmark leads straight to Samples.
        return {{"Home", folder.path()}, {"Samples", folder.file("Samples")}};
    }
    FileDialogHost dialogHost() {
        FileDialogHost h;
        h.askYesNo = [this](const std::string&, const std::vector<std::string>& lines) {
            questions.push_back(lines.front());
            return answerYes;
        };
        h.report = [this](const std::string&, const std::vector<std::string>& lines) {
            reports.push_back(lines.front());
        };
        return h;
    }
    /// Clicks a line of a list (a double click when `twice`).
    void clickLine(ListBox& list, int line, bool twice = false) {
        const int x = list.rect().left + 20;
        const int y = list.rect().top + ListBox::padding + (line - list.model().top()) * list.rowHeight() + 3;
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            dialog.onMouseDown(x, y, MouseButton::Left, {});
            dialog.onMouseUp(x, y, MouseButton::Left, {});
            // A 100 ms gap keeps the two presses within one double click.
            clock.advance(100);
        }
        // A longer pause afterwards, so the next clickLine is not joined to this one as a double
        // click.
        clock.advance(1000);
    }

    TempFolder folder;
    FakeWindowSystem windows;
    FakeText fonts;
    LocalTextServices services;
    ManualClock clock{1000};
    std::vector<std::string> questions;
    std::vector<std::string> reports;
    bool answerYes = true;
    // Declared last, so windows, fonts, services, clock and the vectors that dialogHost's
    // callbacks write to are built before the dialog that uses them.
    FileDialog dialog{windows, fonts, services, clock, dialogHost()};
};

}  // namespace

TEST_F(FileDialogTest, ShowsBookmarksFoldersAndMatchingFiles) {
    FileDialogModel model(request(false), "", bookmarks());
    dialog.prepare(model);
    EXPECT_EQ(dialog.bookmarkList().model().items(), (std::vector<std::string>{"Home", "Samples"}));
    EXPECT_EQ(dialog.folderList().model().items(), (std::vector<std::string>{"..", "Old"}));
    EXPECT_EQ(dialog.fileList().model().items(), (std::vector<std::string>{"blues.grs", "rock.grs"}));
    // A single click on a bookmark moves there and refills the lists.
    clickLine(dialog.bookmarkList(), 1);
    EXPECT_EQ(model.folder(), folder.file("Samples"));
    EXPECT_EQ(dialog.fileList().model().items(), std::vector<std::string>{"demo.grs"});
    // Folders need a double click.
    clickLine(dialog.folderList(), 0, true);  // ".." goes up
    EXPECT_EQ(model.folder(), folder.path());
    clickLine(dialog.folderList(), 2, true);  // "Songs"
    EXPECT_EQ(model.folder(), folder.file("Songs"));
    dialog.up();
    EXPECT_EQ(model.folder(), folder.path());
}

TEST_F(FileDialogTest, OpenRoundTripByDoubleClickOnAFile) {
    FileDialogModel model(request(false), "", bookmarks());
    windows.script = {[&] { clickLine(dialog.fileList(), 1, true); }};
    EXPECT_EQ(dialog.run(model), folder.file("Songs/rock.grs"));
    // Once run returns, the popup is no longer shown.
    EXPECT_FALSE(windows.popup->shown);
}

TEST_F(FileDialogTest, SaveRoundTripByTypingAName) {
    FileDialogModel model(request(true), "", bookmarks());
    // Typed text replaces the selected proposed name, non-ASCII included, and Enter adds the
    // extension; no question comes because the file is new.
    windows.script = {
        [&] { EXPECT_EQ(dialog.nameField().model().selectedText(), "new song"); },
        [&] { dialog.onTextInput("Gig é"); },
        [&] { dialog.onKeyDown(KeyCode::enter, {}); },
    };
    EXPECT_EQ(dialog.run(model), folder.file("Songs/Gig é.grs"));
    EXPECT_TRUE(questions.empty());
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirst) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        answerYes = yes;
        questions.clear();
        FileDialogModel model(request(true), "", bookmarks());
        // Clicking blues.grs fills the name and accept asks about it; a no leaves the dialog open
        // so the cancel step ends it with no path, while a yes returns blues.grs.
        windows.script = {
            [&] { clickLine(dialog.fileList(), 0); },
            [&] { dialog.accept(); },
            [&] { dialog.cancel(); },
        };
        const auto chosen = dialog.run(model);
        EXPECT_EQ(questions, std::vector<std::string>{"blues.grs already exists."});
        EXPECT_EQ(chosen, yes ? std::optional<std::string>(folder.file("Songs/blues.grs")) : std::nullopt);
    }
}

TEST_F(FileDialogTest, OpenWithAMissingNameReportsAndStays) {
    FileDialogModel model(request(false), "", bookmarks());
    // Enter on a missing name reports it and the dialog stays open; Escape then closes it with no
    // answer.
    windows.script = {
        [&] { dialog.onTextInput("gone"); },
        [&] { dialog.onKeyDown(KeyCode::enter, {}); },
        [&] { EXPECT_TRUE(dialog.open()); },
        [&] { dialog.onKeyDown(KeyCode::escape, {}); },
    };
    EXPECT_EQ(dialog.run(model), std::nullopt);
    EXPECT_EQ(reports, std::vector<std::string>{"File not found."});
}

TEST_F(FileDialogTest, TypingAFolderNameGoesIntoIt) {
    FileDialogModel model(request(false), "", bookmarks());
    dialog.prepare(model);
    dialog.onTextInput("Old");
    dialog.accept();
    EXPECT_EQ(model.folder(), folder.file("Songs/Old"));
    // Entering the folder also clears the name field.
    EXPECT_EQ(dialog.nameField().text(), "");
}

TEST_F(FileDialogTest, AQuitWhileOpenCancels) {
    ScriptedLoop scripted(&windows);
    // The loop asks to quit on its first pass.
    scripted.onPass = [&] { scripted.quit = true; };
    FileDialogHost host = dialogHost();
    host.loop = &scripted.loop;
    FileDialog quitter(windows, fonts, services, clock, host);
    FileDialogModel model(request(false), "", bookmarks());
    EXPECT_EQ(quitter.run(model), std::nullopt);
    // The dialog stops after that single pass with no path.
    EXPECT_EQ(scripted.passes(), 1);
}

TEST_F(FileDialogTest, WaitsModallyAndTakesTheInputBackWhileTheProgramIsActive) {
    ScriptedLoop scripted(&windows);
    FileDialogHost host = dialogHost();
    host.loop = &scripted.loop;
    FileDialog modal(windows, fonts, services, clock, host);
    FileDialogModel model(request(false), "", bookmarks());
    std::vector<int> depths;
    // Each pass records the modal depth, then the switch drives activation. Pass 1 takes
    // activation from the dialog while the program stays active, and pass 2 expects it taken back
    // once. Pass 2 then makes the whole program inactive, and pass 3 expects no further activation
    // before cancelling.
    scripted.onPass = [&] {
        depths.push_back(scripted.loop.modalDepth());
        FakeWindow& own = *windows.popup;
        switch (scripted.passes()) {
            case 1:  // a click on another window of the program takes the input
                own.isActive = false;
                break;
            case 2:
                EXPECT_TRUE(own.active());
                EXPECT_EQ(own.activations, 1);
                // Another application is in front: the dialog stays where it is.
                windows.active = false;
                own.isActive = false;
                break;
            case 3:
                EXPECT_FALSE(own.active());
                EXPECT_EQ(own.activations, 1);
                windows.active = true;
                modal.cancel();
                break;
        }
    };
    EXPECT_EQ(modal.run(model), std::nullopt);
    // One level of modal waiting on each of the three passes.
    EXPECT_EQ(depths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(windows.popup->activations, 1);
}
