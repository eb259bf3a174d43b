/*
 * Tests SdlWindowSystem against whatever SDL video driver is available, skipping the window tests
 * when no display opens. The tests cover key code mapping, window sizing and visibility, timers,
 * the quit event, the start-up work that runs beside construction, the compose cache folder,
 * windows made only when first shown, and how keys are routed among pop-ups. Events are pushed
 * into SDL's queue with SDL_PushEvent and arrive only when processEvents runs, which calls the
 * WindowEventHandler subclasses below; those record what they receive.
 */
#include "platform/gui/SdlWindowSystem.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/gui/SdlWindow.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Limage.h"

#include <SDL.h>

TEST(SdlWindowSystemTest, KeyCodesAreTheClassicVirtualKeys) {
    struct Case {
        int sdl, expected;
    };
    // Letters map to their upper-case ASCII codes and digits to their own characters. A key with
    // no mapping, caps lock here, gives 0.
    for (const Case c :
         {Case{SDLK_SPACE, 32}, Case{SDLK_RETURN, 13}, Case{SDLK_ESCAPE, 27}, Case{SDLK_HOME, 36}, Case{SDLK_UP, 38},
          Case{SDLK_DOWN, 40}, Case{SDLK_DELETE, 46}, Case{SDLK_r, 82}, Case{SDLK_a, 65}, Case{SDLK_z, 90},
          Case{SDLK_EQUALS, 187}, Case{SDLK_MINUS, 189}, Case{SDLK_KP_PLUS, 107}, Case{SDLK_KP_MINUS, 109},
          Case{SDLK_LCTRL, 17}, Case{SDLK_RSHIFT, 16}, Case{SDLK_5, '5'}, Case{SDLK_CAPSLOCK, 0}}) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(SdlWindowSystem::keyCode(c.sdl), c.expected);
    }
}

namespace {

// Records timer ids in the order they fire and counts close queries.
class Handler final : public WindowEventHandler {
public:
    void onTimer(int id) override { timers.push_back(id); }
    void onCloseQuery() override { ++closes; }
    std::vector<int> timers;
    int closes = 0;
};

}  // namespace

TEST(SdlWindowSystemTest, WindowsShowImagesAtTheirSizeAndTimersFire) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) GTEST_SKIP() << "no video driver: " << windows.error();
    Handler handler;
    auto main = windows.createMainWindow(987, 614, "Grooveloom", handler);
    auto popup = windows.createPopupWindow(handler);
    EXPECT_EQ(main->clientWidth(), 987);
    EXPECT_EQ(main->clientHeight(), 614);
    main->setBounds(10, 20, 987, 614);
    main->show();
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(main->x(), 10);
    Limage img;
    img.create(987, 614);
    img.fill(Colours::make(1, 2, 3));
    // The image is the window's client size, and all of it is copied to the window's top-left
    // corner.
    Limage::copyToWindow(img, *main, img.bounds(), 0, 0);
    popup->setBounds(100, 100, 50, 40);
    popup->show();
    EXPECT_EQ(popup->clientWidth(), 50);
    // Showing a pop-up makes it active, and hiding it below makes it inactive again.
    EXPECT_TRUE(popup->active());
    // The four-way move pointer of the shade windows' title band is a shape of its own (the
    // dummy driver makes no system cursors).
    popup->setCursor(CursorShape::Arrow);
    SDL_Cursor* arrow = SDL_GetCursor();
    popup->setCursor(CursorShape::SizeAll);
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") {
        EXPECT_NE(SDL_GetCursor(), arrow);
    }
    popup->hide();
    EXPECT_FALSE(popup->active());
    EXPECT_GE(windows.screenWidth(), 1);
    EXPECT_GE(windows.monitorCount(), 1);

    // Timer 7, started with true, must fire exactly once, and timer 8 must fire at least twice.
    // The loop runs at most 30 rounds of 6 ms and stops once four firings are recorded.
    main->startTimer(7, 10, true);
    main->startTimer(8, 10, false);
    for (int i = 0; i < 30 && handler.timers.size() < 4; ++i) {
        windows.sleepMs(6);
        windows.processEvents();
    }
    EXPECT_EQ(std::count(handler.timers.begin(), handler.timers.end(), 7), 1);
    EXPECT_GE(std::count(handler.timers.begin(), handler.timers.end(), 8), 2);
    main->stopTimer(8);

    // A termination request reaches the main window as a close query.
    SDL_Event quit{};
    // SDL_QUIT is addressed to no window, yet it reaches the main window's handler.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    windows.processEvents();
    EXPECT_EQ(handler.closes, 1);
}

TEST(SdlWindowSystemTest, WorkGivenForTheStartRunsBesideItWithALocaleOfItsOwnUnlessRoot) {
    std::thread::id ranOn;
    bool ownLocale = false;
    std::string point;
    {
        // The checks come after this system is destroyed at the end of the block.
        SdlWindowSystem windows(1.0, [&] {
            ranOn = std::this_thread::get_id();
            ownLocale = ::uselocale(nullptr) != LC_GLOBAL_LOCALE;
            point = std::localeconv()->decimal_point;
        });
    }
    // Root gets no compose cache, and without one a second thread slows the
    // input method's start down by as much as it saves.
    const bool beside = ::geteuid() != 0;
    EXPECT_NE(ranOn, std::thread::id{}) << "it ran";
    EXPECT_EQ(ranOn != std::this_thread::get_id(), beside);
    EXPECT_EQ(ownLocale, beside);
    EXPECT_EQ(point, std::localeconv()->decimal_point);
    // What it throws reaches the caller, whether or not a display opened.
    EXPECT_THROW(SdlWindowSystem(1.0, [] { throw std::runtime_error("damaged"); }), std::runtime_error);
}

TEST(SdlWindowSystemTest, TheComposeCacheFolderIsOfferedToTheStartOnlyAndNeverToRoot) {
    const std::string cache = testing::TempDir() + "compose-cache-" + std::to_string(::getpid());
    const char* before = std::getenv("XDG_CACHE_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::unsetenv("XCOMPOSECACHE");
    { SdlWindowSystem windows(1.0); }
    // XCOMPOSECACHE is set only for the start and removed afterwards.
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    struct stat st {};
    EXPECT_EQ(::stat((cache + "/grooveloom").c_str(), &st) == 0, ::geteuid() != 0)
        << "libX11 keeps no compose cache for root";
    // Puts XDG_CACHE_HOME back as it was, or removes it if it was unset before.
    if (before) ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
}

TEST(SdlWindowSystemTest, AWindowIsMadeWhenFirstShownWhereAndAsItWasAskedForBefore) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) GTEST_SKIP() << "no video driver: " << windows.error();
    Handler handler;
    auto popup = windows.createPopupWindow(handler);
    const auto& sdl = static_cast<const SdlWindow&>(*popup);
    popup->setCaption("Options");
    popup->setBounds(120, 90, 64, 48);
    // Id 0 means no SDL window exists yet. The caption and bounds are held and reported until the
    // window is shown, and then applied to the window that is made.
    EXPECT_EQ(sdl.id(), 0u) << "nothing is made for a window that has not opened";
    EXPECT_EQ(popup->x(), 120);
    EXPECT_EQ(popup->clientWidth(), 64);
    popup->show();
    ASSERT_NE(sdl.id(), 0u);
    SDL_Window* made = SDL_GetWindowFromID(sdl.id());
    ASSERT_NE(made, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(made, &x, &y);
    SDL_GetWindowSize(made, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({120, 90, 64, 48}));
    EXPECT_STREQ(SDL_GetWindowTitle(made), "Options");
}

TEST(SdlWindowSystemTest, MoreTimersDueThanOneCallTakesAllFireOnceInTheNextCalls) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) GTEST_SKIP() << "no video driver: " << windows.error();
    Handler handler;
    auto main = windows.createMainWindow(200, 100, "Grooveloom", handler);
    // Twelve one-shot timers of 1 ms are all due after the 5 ms sleep.
    for (int id = 1; id <= 12; ++id) main->startTimer(id, 1, true);
    windows.sleepMs(5);
    windows.processEvents();
    // The due timers are gathered on the stack, a few at a time.
    EXPECT_GE(handler.timers.size(), 1u);
    for (int i = 0; i < 3; ++i) windows.processEvents();
    std::vector<int> fired = handler.timers;
    std::sort(fired.begin(), fired.end());
    // After four calls in all, every timer has fired exactly once, with none lost and none
    // repeated.
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

namespace {

// Records key codes, counts presses, and counts the times its window loses the input.
class InputLog final : public WindowEventHandler {
public:
    void onKeyDown(int key, const InputState&) override { keys.push_back(key); }
    void onMouseDown(int, int, MouseButton, const InputState&) override { ++presses; }
    void onDeactivate() override { ++deactivations; }
    std::vector<int> keys;
    int presses = 0;
    int deactivations = 0;
};

// Builds either a key-down or a left-button press at (5, 5), addressed to the target's SDL window
// id, then delivers it at once with processEvents.
void push(SdlWindowSystem& windows, Uint32 type, const PlatformWindow& target, int key = 0) {
    SDL_Event e{};
    e.type = type;
    const Uint32 id = static_cast<const SdlWindow&>(target).id();
    if (type == SDL_KEYDOWN) {
        e.key.windowID = id;
        e.key.keysym.sym = key;
    } else {
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 5;
    }
    SDL_PushEvent(&e);
    windows.processEvents();
}

}  // namespace

TEST(SdlWindowSystemTest, KeysGoToThePopUpThatTookTheInputLastUntilAPressElsewhere) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) GTEST_SKIP() << "no video driver: " << windows.error();
    InputLog mainLog, notesLog, dialogLog;
    auto main = windows.createMainWindow(300, 200, "Grooveloom", mainLog);
    auto dialog = windows.createPopupWindow(dialogLog);  // created first, shown last
    auto notes = windows.createPopupWindow(notesLog);
    main->show();
    notes->setBounds(10, 10, 60, 40);
    notes->show();
    // The key is addressed to the main window, yet the shown pop-up receives it.
    push(windows, SDL_KEYDOWN, *main, SDLK_a);
    EXPECT_EQ(notesLog.keys.size(), 1u) << "a shown pop-up takes the keys";

    dialog->setBounds(20, 20, 60, 40);
    dialog->show();
    push(windows, SDL_KEYDOWN, *main, SDLK_ESCAPE);
    EXPECT_EQ(dialogLog.keys.size(), 1u) << "the pop-up shown last, not the one created last";
    dialog->hide();

    // A press on the main window takes the input from the pop-up, which is told.
    push(windows, SDL_MOUSEBUTTONDOWN, *main);
    EXPECT_EQ(notesLog.deactivations, 1);
    EXPECT_FALSE(notes->active());
    // With the pop-up deactivated, keys reach the main window again, and space arrives as virtual
    // key 32.
    push(windows, SDL_KEYDOWN, *main, SDLK_SPACE);
    EXPECT_EQ(mainLog.keys, std::vector<int>{32});
    EXPECT_EQ(notesLog.keys.size(), 1u);

    // A press on the pop-up gives it the keys again.
    push(windows, SDL_MOUSEBUTTONDOWN, *notes);
    EXPECT_TRUE(notes->active());
    push(windows, SDL_KEYDOWN, *main, SDLK_b);
    EXPECT_EQ(notesLog.keys.size(), 2u);
    // Giving the pop-up the input back does not count as another deactivation.
    EXPECT_EQ(notesLog.deactivations, 1);
}
