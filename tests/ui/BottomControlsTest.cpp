/*
 * Checks the bottom panel of the main display of a new session: where its faders and buttons are
 * placed, and that each pointer action reaches the session through the command table. The fixture
 * sends hover, press, drag and release to the display at widget positions. Each test then reads
 * the panel widgets, the session core, the undo history and a counter of mix-change notifications.
 * Fader drags are expected to make one history entry each. The tests also check that the widgets
 * take on values changed directly in the core, and that the layout changes when an option removes
 * the key-shift buttons.
 */
#include "ui/BottomControls.h"

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/Grooveloom.h"
#include "toolkit/FakeText.h"
#include "ui/DisplayScene.h"
#include "ui/MainDisplay.h"
#include "ui/toolkit/Limage.h"

namespace {

using Action = BottomControls::Action;

/// The main display of a new session with the command table, so that
/// every widget of the bottom panel ends in a command and its history label.
struct BottomControlsFixture : testing::Test {
    // The scene is painted once with the fake fonts. The command table and the mix hook are then
    // attached, and the history is reset, so each test starts with a single entry.
    BottomControlsFixture() : scene(GL_SOURCE_DATA_DIR, "", false), commands(scene.engine(), prompts, dialogs) {
        scene.paint(img, fonts);
        display().commands = &commands;
        display().mixChanged = [this] { ++mixChanges; };
        scene.engine().history.reset("start");
    }
    MainDisplay& display() { return scene.display(); }
    GrCore& core() { return scene.engine().core; }
    GrHistory& history() { return scene.engine().history; }
    // Looks a widget up by the action it triggers. A failed lookup is reported through EXPECT_NE.
    const ScControl& widget(Action a) {
        const ScControl* w = display().bottomControls().widgetOf(a);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    const ScFader& fader(Action a) { return static_cast<const ScFader&>(widget(a)); }
    // The press reports in `regions` which parts of the display it touched. The check makes sure
    // the click landed in the bottom panel and not elsewhere.
    void click(const Rect& r) {
        unsigned regions = 0;
        const int x = r.centreX(), y = r.centreY();
        display().hover(x, y, false);
        display().press(x, y, 1, 0, false, regions);
        EXPECT_NE(regions & MainDisplay::BottomPanel, 0u);
        display().release(x, y, 1, 0);
    }
    /// Grabs a fader's knob and moves it by each of `steps` pixels in turn (down is positive).
    void dragKnob(Action a, std::initializer_list<int> steps) {
        const ScFader& f = fader(a);
        const int x = f.rect().centreX();
        int y = f.knobPosition();
        unsigned regions = 0;
        display().hover(x, y, false);
        display().press(x, y, 1, 0, false, regions);
        // Steps add up: {10, 10, 10} ends 30 pixels below the start, with a drag event after each
        // step.
        for (const int dy : steps) {
            y += dy;
            display().drag(x, y, 0);
        }
        display().release(x, y, 1, 0);
    }

    FakeText fonts;
    DisplayScene scene;
    HeadlessPrompts prompts;
    DialogRunner dialogs;
    AppCommands commands;
    Limage img;
    int mixChanges = 0;
};

}  // namespace

TEST_F(BottomControlsFixture, WidgetsStandWhereTheLayoutPutsThem) {
    const MainLayout& l = display().layout();
    // The volume faders stand 64 pixels apart, the master fader lines up with the layout's first
    // fader slot, and the Mute button is 46 pixels to its left.
    EXPECT_EQ(fader(Action::MasterVolume).rect().left, l.faders[0].left);
    EXPECT_EQ(fader(Action::DrumsVolume).rect().left - fader(Action::MasterVolume).rect().left, 64);
    EXPECT_EQ(fader(Action::ChordsVolume).rect().top, MainLayout::height - 176);
    EXPECT_EQ(fader(Action::MasterVolume).length(), 100);
    EXPECT_EQ(widget(Action::Mute).rect().left, l.faders[0].left - 46);
    EXPECT_GT(widget(Action::ResetVolumes).rect().left, fader(Action::ChordsVolume).rect().right);
    // The tempo fader and its buttons stand right of the play button.
    EXPECT_GT(fader(Action::Tempo).rect().left, l.playX + MainLayout::playRadius);
    EXPECT_EQ(widget(Action::ResetTempo).rect().width(), 24);
}

// The three section volumes record an undo step with their label. The master volume changes the
// mix without touching the history.
TEST_F(BottomControlsFixture, EachFaderDragIsOneCommandAndOneUndoStep) {
    struct Case {
        Action action;
        const char* label;  // "" when the value is not part of the history
    };
    const Case cases[] = {{Action::DrumsVolume, "Adjust drums volume"},
                          {Action::BassVolume, "Adjust bass volume"},
                          {Action::ChordsVolume, "Adjust chords volume"},
                          {Action::MasterVolume, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        history().reset("start");
        const int changesBefore = mixChanges;
        const double before = fader(c.action).value();
        // Moving down lowers the value. On a 100-pixel fader, 30 pixels is 0.3, clamped at 0. The
        // 0.011 tolerance allows for about one pixel of rounding.
        dragKnob(c.action, {10, 10, 10});
        const double after = fader(c.action).value();
        EXPECT_NEAR(after, std::max(0.0, before - 0.3), 0.011);
        const GrSessionMix& mix = core().sessionMix;
        const double model = c.action == Action::DrumsVolume    ? mix.volDrums
                             : c.action == Action::BassVolume   ? mix.volBass
                             : c.action == Action::ChordsVolume ? mix.volChords
                                                                : core().masterVolume;
        // The fader and the session core must hold the same value, not merely a close one.
        EXPECT_DOUBLE_EQ(model, after);
        EXPECT_GT(mixChanges, changesBefore);
        // A reset history has one entry, so a recorded drag makes two: one drag, one undo step.
        if (*c.label) {
            EXPECT_EQ(history().entryCount(), 2);
            EXPECT_EQ(history().undoLabel(), c.label);
        } else {
            EXPECT_EQ(history().entryCount(), 1);
        }
    }
}

TEST_F(BottomControlsFixture, TempoFaderAndTempoButtons) {
    const int style = scene.engine().styles.currentStyle().bpm;
    // Moving 20 pixels up raises the tempo above the style's own BPM. The value reached is even.
    dragKnob(Action::Tempo, {-20});
    EXPECT_GT(core().tempo(), style);
    EXPECT_EQ(core().tempo() % 2, 0);
    EXPECT_EQ(history().undoLabel(), "Adjust tempo: " + std::to_string(core().tempo()) + " BPM");
    EXPECT_FALSE(display().bottomControls().values().tempoAtStyle);
    // Reset returns exactly to the style's BPM and lights the at-style state again.
    click(widget(Action::ResetTempo).rect());
    EXPECT_EQ(core().tempo(), style);
    EXPECT_TRUE(display().bottomControls().values().tempoAtStyle);
    // The plus and minus buttons change the tempo by 1, so two minus clicks after one plus end one
    // below the style.
    click(display().layout().tempoPlus);
    EXPECT_EQ(core().tempo(), style + 1);
    click(display().layout().tempoMinus);
    click(display().layout().tempoMinus);
    EXPECT_EQ(core().tempo(), style - 1);
}

TEST_F(BottomControlsFixture, SoundAndResetButtons) {
    click(widget(Action::Mute).rect());
    EXPECT_TRUE(core().muted);
    EXPECT_TRUE(display().bottomControls().values().muted);
    click(widget(Action::Mute).rect());
    EXPECT_FALSE(core().muted);

    // Both a section volume and a drum mix value are moved away from their defaults, so the reset
    // must restore each of them.
    core().sessionMix.volBass = 0.3;
    core().sessionMix.mixKick = 0.5;
    click(widget(Action::ResetVolumes).rect());
    EXPECT_DOUBLE_EQ(core().sessionMix.volBass, 0.8);
    EXPECT_TRUE(core().sessionMix.sectionAtDefault(GrSessionMix::Drums));
    EXPECT_EQ(history().undoLabel(), "Reset volume levels");
    // Lit at the defaults, a click still only resets: nothing flips.
    click(widget(Action::ResetVolumes).rect());
    EXPECT_TRUE(display().bottomControls().values().volumesAtDefault);

    // The first chord's root, if page 0 has any chords, is kept so it can be compared after the
    // key shift is reset.
    const int root = core().pages[0].chordCount() > 0 ? core().pages[0].chordRef(0).root : -1;
    click(display().layout().keyPlus);
    click(display().layout().keyPlus);
    EXPECT_EQ(core().key, 2);
    EXPECT_FALSE(display().bottomControls().values().keyAtZero);
    // Resetting the key shift brings it back to 0, and it leaves the first chord's root where it
    // started.
    click(widget(Action::ResetKeyShift).rect());
    EXPECT_EQ(core().key, 0);
    if (root >= 0) {
        EXPECT_EQ(core().pages[0].chordRef(0).root, root);
    }
    EXPECT_EQ(history().undoLabel(), "Reset key shift");
}

TEST_F(BottomControlsFixture, WidgetsFollowChangesMadeElsewhere) {
    // The mixer window (or an undo) changes the session mix: the next paint shows it.
    core().sessionMix.volDrums = 0.25;
    core().muted = true;
    display().paint(img, MainDisplay::BottomPanel);
    EXPECT_DOUBLE_EQ(fader(Action::DrumsVolume).value(), 0.25);
    EXPECT_TRUE(display().bottomControls().values().muted);
    EXPECT_FALSE(display().bottomControls().values().volumesAtDefault);
    // A drag from the new place starts there.
    dragKnob(Action::DrumsVolume, {-10});
    EXPECT_NEAR(core().sessionMix.volDrums, 0.35, 0.011);
}

TEST_F(BottomControlsFixture, WithoutKeyShiftButtonsThereIsNoKeyReset) {
    // After a relayout without the key-shift buttons, the key reset widget is gone and the master
    // fader moves to x = 245. The tempo reset remains.
    scene.engine().options.keyShiftButtons = false;
    display().relayout();
    EXPECT_EQ(display().bottomControls().widgetOf(Action::ResetKeyShift), nullptr);
    EXPECT_EQ(fader(Action::MasterVolume).rect().left, 245);
    EXPECT_NE(display().bottomControls().widgetOf(Action::ResetTempo), nullptr);
}
