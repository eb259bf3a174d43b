// File dialogs on a real X server (ctest runs these under Xvfb as
// FileDialogRoundTripOnXvfb): the drawn dialog when zenity is absent, and a
// stand-in zenity on PATH that prints a path.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/TempFolder.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/PosixProcessLauncher.h"
#include "platform/gui/SdlTextServices.h"
#include "platform/gui/SdlWindowSystem.h"
#include "toolkit/ScriptedLoop.h"
#include "ui/toolkit/FileChooser.h"

namespace {

// Replaces PATH for the object's lifetime and puts the earlier value back when it is destroyed, so
// one test's search path does not carry into the next; an unset PATH comes back as an empty one.
class PathFor {
public:
    explicit PathFor(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathFor() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

class FileDialogRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Skips unless DISPLAY is set and SDL_VIDEODRIVER is either unset or x11, because both
        // tests open real windows or launch a desktop program.
        if (!std::getenv("DISPLAY") || (driver && std::string(driver) != "x11"))
            GTEST_SKIP() << "needs an X server (run as FileDialogRoundTripOnXvfb)";
        // bin is where the fake zenity goes, and in the first test it is the only folder PATH
        // searches; Songs is the folder both dialogs start in.
        std::filesystem::create_directories(folder.file("bin"));
        std::filesystem::create_directories(folder.file("Songs"));
    }
    FileDialogSetup exportText() {
        FileDialogSetup r;
        r.save = true;
        r.title = "Export Chords As Text";
        r.filterName = "Text Documents";
        r.extension = "txt";
        r.folder = folder.file("Songs");
        r.proposedName = "song.txt";
        return r;
    }
    FileDialogHost host() {
        // Each loop pass counts itself and then runs the test's onPass hook. After 2000 passes the
        // loop is told to quit, so a dialog that never answers cannot hang the test.
        scripted.onPass = [this] {
            ++passes;
            if (onPass) onPass();
            scripted.quit = passes > 2000;
        };
        // Sleeps go to the window system, so real time passes while the zenity script waits its
        // 0.3 s.
        scripted.onSleep = [this](int) { windows.sleepMs(5); };
        FileDialogHost h;
        // Only the loop is set. Each call installs the same callbacks on the one shared
        // ScriptedLoop, so the first test's two calls leave one set in place.
        h.loop = &scripted.loop;
        return h;
    }

    TempFolder folder;
    SdlWindowSystem windows{1.0};
    PosixProcessLauncher launcher;
    SystemClock clock;
    int passes = 0;
    std::function<void()> onPass;
    ScriptedLoop scripted{&windows};
};

// Queues a text-input event as typing would. snprintf cuts text longer than SDL's fixed buffer and
// always terminates it.
void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
}

// Queues a bare key-down with no scancode or modifiers, which is enough for the dialog to see
// Return.
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(FileDialogRoundTripTest, WithoutZenityTheDrawnDialogTakesATypedName) {
    ASSERT_TRUE(windows.ok());
    FreeTypeRasterizer fonts;
    SdlTextServices text(windows.scale());
    FileDialog dialog(windows, fonts, text, clock, host());
    FileChooser::Setup setup;
    setup.fallbackFolder = folder.path();
    FileChooser chooser(
        launcher, host(), [&](FileDialogModel& model) { return dialog.run(model); }, setup);
    // The name field starts with the proposed name selected: typing replaces it.
    onPass = [&] {
        // Pass 3 types once the dialog has had a few passes to appear, and pass 6 confirms. The é
        // checks that non-ASCII text reaches the file name.
        if (passes == 3) pushText("Take 2 é");
        if (passes == 6) pushKey(SDLK_RETURN);
    };
    // PATH holds only the empty bin folder, so no zenity is found and the chooser falls back to
    // its own drawn dialog.
    const PathFor noZenity(folder.file("bin"));
    const auto chosen = chooser.choose(exportText());
    EXPECT_EQ(chooser.lastUsed(), FileChooser::Used::own);
    // The typed name gets the setup's txt extension and lands in the Songs folder the dialog
    // started in.
    EXPECT_EQ(chosen, folder.file("Songs/Take 2 é.txt"));
    EXPECT_GE(passes, 6);
}

TEST_F(FileDialogRoundTripTest, AZenityOnPathIsAskedAndPolledWhileItRuns) {
    const std::string zenity = folder.file("bin/zenity");
    {
        std::ofstream script(zenity);
        // The script writes each argument on its own line to the file named by
        // GL_FAKE_ZENITY_ARGS. It then waits 0.3 s, so the chooser must keep polling, and prints
        // the answer path.
        script << "#!/bin/sh\n"
                  "printf '%s\\n' \"$@\" > \"$GL_FAKE_ZENITY_ARGS\"\n"
                  "sleep 0.3\n"
                  "printf '%s\\n' \"$GL_FAKE_ZENITY_ANSWER\"\n";
    }
    ::chmod(zenity.c_str(), 0755);
    ::setenv("GL_FAKE_ZENITY_ARGS", folder.file("args").c_str(), 1);
    ::setenv("GL_FAKE_ZENITY_ANSWER", folder.file("Songs/chart $(x) ; y").c_str(), 1);
    FileChooser::Setup setup;
    setup.fallbackFolder = folder.path();
    bool ownShown = false;
    FileChooser chooser(
        launcher, host(),
        [&](FileDialogModel&) {
            ownShown = true;
            return std::optional<std::string>();
        },
        setup);
    // The bin folder comes first, so this script is found before any installed zenity; /usr/bin
    // and /bin stay so the script's sleep can still be found.
    const PathFor fakeFirst(folder.file("bin") + ":/usr/bin:/bin");
    const auto chosen = chooser.choose(exportText());
    // The drawn-dialog callback must not run when zenity gives an answer.
    EXPECT_FALSE(ownShown);
    EXPECT_EQ(chooser.lastUsed(), FileChooser::Used::desktop);
    // The answer holds $( ) and ;, and it comes back unexpanded with the .txt extension added.
    EXPECT_EQ(chosen, folder.file("Songs/chart $(x) ; y.txt"));
    EXPECT_GT(passes, 10);  // the music's loop went on while zenity was open
    std::ifstream args(folder.file("args"));
    std::stringstream all;
    all << args.rdbuf();
    // The exact arguments: a save dialog asks for overwrite confirmation and proposes the full
    // path in the start folder. It lists a filter for the extension in both letter cases, then an
    // all-files filter.
    EXPECT_EQ(all.str(), "--file-selection\n--title=Export Chords As Text\n--save\n--confirm-overwrite\n--filename=" +
                             folder.file("Songs/song.txt") +
                             "\n--file-filter=Text Documents (*.txt) | *.txt *.TXT\n--file-filter=All files | *\n");
}
