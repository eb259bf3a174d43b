/*
 * Tests the mixer dialog on a fixture that supplies an engine, its dialogs and a log of sent MIDI
 * messages. Fader drags are checked for the value change, one undo step per drag, and whether
 * channel volume controllers are sent. Further tests cover the reset buttons, the per-style custom
 * mix menu and how choosing a style applies it, the dots button's popup placement, and keys. A
 * golden image test draws both models with a real font rasterizer.
 */
#include "ui/TFmixer.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "GoldenImage.h"
#include "app/AppCommands.h"
#include "platform/gui/FreeTypeRasterizer.h"

namespace {

class Mixer : public DialogFixture {
protected:
    TFmixer& mixer() { return dialogs().mixer(); }
    GrSessionMix& mix() { return engine().core.sessionMix; }
    // Finds the fader whose variable is the given mix field's address; if none matches, it records
    // a failure and returns the first fader so the test can go on.
    ShadeFader& fader(const double* value) {
        for (const auto& f : mixer().ui().faders())
            if (f->variable() == value) return *f;
        ADD_FAILURE() << "no fader";
        return *mixer().ui().faders().front();
    }
    /// A drag in `steps` moves of `dy` pixels each (positive: upward).
    void drag(const double* value, int steps, int dy) {
        ShadeFader& f = fader(value);
        const int x = f.rect().centreX();
        // Starts on the knob so the press grabs it; each step subtracts dy from y, so a negative
        // dy moves the pointer down.
        int y = f.knobPosition();
        mixer().onMouseDown(x, y, MouseButton::Left, held());
        for (int i = 0; i < steps; ++i) {
            y -= dy;
            mixer().onMouseMove(x, y, held());
        }
        mixer().onMouseUp(x, y, MouseButton::Left, {});
    }
    // Collects the control change messages (status high nibble 0xB) with the given controller
    // number, counting from index from; controller 7 is MIDI channel volume.
    std::vector<MidiDeviceLog::Message> controllers(std::size_t from, int number) const {
        std::vector<MidiDeviceLog::Message> out;
        for (std::size_t i = from; i < log->messages.size(); ++i)
            if ((log->messages[i].status & 0xF0) == 0xB0 && log->messages[i].data1 == number)
                out.push_back(log->messages[i]);
        return out;
    }
};

TEST_F(Mixer, AFaderDragSendsVolumesAndRecordsOneStep) {
    mixer().open();
    ASSERT_TRUE(mixer().shown());
    struct Case {
        const double* value;
        const char* label;
        bool volumes;  // drum classes act on the next notes, not on volumes
    };
    const Case cases[] = {
        {&mix().volDrums, "Mixer - adjust drums volume", true},
        {&mix().volChords, "Mixer - adjust chords volume", true},
        {&mix().mixB, "Mixer - adjust volume of layer b", true},
        {&mix().mixKick, "Mixer - adjust velocity of kick drum", false},
        {&mix().mixFxCym, "Mixer - adjust velocity of fx cymbal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const double before = *c.value;
        const int entries = engine().history.entryCount();
        const std::size_t sent = log->messages.size();
        drag(c.value, 6, -4);  // downward: every value here can go down
        EXPECT_LT(*c.value, before);
        EXPECT_EQ(engine().history.entryCount(), entries + 1) << "one merged step per drag";
        EXPECT_EQ(engine().history.undoLabel(), c.label);
        // Volume faders send controller 7; the kick and fx cymbal velocity faders send none.
        EXPECT_EQ(controllers(sent, 7).empty(), !c.volumes);
        // A second drag is a step of its own.
        drag(c.value, 2, -3);
        EXPECT_EQ(engine().history.entryCount(), entries + 2);
    }
    // The drums volume reaches the drum channel.
    const std::size_t sent = log->messages.size();
    drag(&mix().volDrums, 3, 10);
    bool drums = false;
    // Status 0xB9 is a control change on the tenth MIDI channel, the usual drum channel.
    for (const auto& m : controllers(sent, 7)) drums |= m.status == 0xB9;
    EXPECT_TRUE(drums);
    // Undo puts the mix back and the window follows.
    const double dragged = mix().volDrums;
    ASSERT_TRUE(engine().history.undo());
    EXPECT_NE(mix().volDrums, dragged);
}

TEST_F(Mixer, ResetButtonsFollowTheDefaults) {
    mixer().open();
    mix().volChords = 0.3;
    mix().mixA = 0.2;
    mixer().refresh();
    ShadeButton* chordsReset = nullptr;
    int resets = 0;
    for (const auto& b : mixer().ui().buttons())
        if (b->caption() == "<reset>" && ++resets == 3) chordsReset = b.get();
    ASSERT_NE(chordsReset, nullptr);
    EXPECT_TRUE(chordsReset->enabled());
    const Rect r = chordsReset->rect();
    mixer().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    mixer().onMouseUp(r.centreX(), r.centreY(), MouseButton::Left, {});
    EXPECT_EQ(mix().volChords, 0.8);
    EXPECT_EQ(mix().mixA, 1.0);
    EXPECT_EQ(engine().history.undoLabel(), "Mixer - reset chords");
    EXPECT_FALSE(chordsReset->enabled());
}

TEST_F(Mixer, CustomMixMenuStoresAndTheStyleChoiceAppliesIt) {
    mixer().open();
    const int style = engine().core.style;
    engine().customStyleMixes.remove(style);
    // Without a custom mix, Load and Delete are dimmed and do nothing.
    const Llist<std::string> items = mixer().customMixMenu();
    EXPECT_EQ(items.get(1), "@Load style's custom mix");
    EXPECT_EQ(items.get(2), "-@Delete style's custom mix");
    const int entries = engine().history.entryCount();
    // Loading with no stored mix adds no undo step.
    mixer().customMix(TFmixer::loadMix);
    EXPECT_EQ(engine().history.entryCount(), entries);

    mix().volBass = 0.25;
    // Saving stores the current mix, with volBass 0.25, for this style, and the Load caption loses
    // its leading @.
    mixer().customMix(TFmixer::saveMix);
    EXPECT_TRUE(engine().customStyleMixes.has(style));
    EXPECT_EQ(mixer().customMixMenu().get(1), "Load style's custom mix");

    // Choosing the style with custom mixes in use applies the stored one.
    engine().core.mixerLock = false;
    mix().volBass = 0.8;
    HeadlessPrompts prompts;
    AppCommands commands(engine(), prompts, dialogs());
    CommandArgs args;
    args.index = 1;
    args.value = style;
    commands.run(CommandId::SetStyle, args);
    EXPECT_EQ(mix().volBass, 0.25);
    EXPECT_NE(engine().history.undoLabel().find(" (custom mix)"), std::string::npos);

    mixer().customMix(TFmixer::deleteMix);
    EXPECT_FALSE(engine().customStyleMixes.has(style));
}

TEST_F(Mixer, TheDotsButtonOpensTheCustomMixMenuUnderItself) {
    mixer().open();
    const int style = engine().core.style;
    engine().customStyleMixes.remove(style);
    int menus = 0, menuX = 0, menuY = 0;
    // Stands in for the popup: it checks for three items, notes the position and answers saveMix,
    // so the press stores a mix.
    mixer().popupMenu = [&](const Llist<std::string>& items, int x, int y) {
        ++menus;
        menuX = x;
        menuY = y;
        EXPECT_EQ(items.count(), 3);
        return static_cast<int>(TFmixer::saveMix);
    };
    const ShadeButton* dots = nullptr;
    for (const auto& b : mixer().ui().buttons())
        if (b->caption() == "...") dots = b.get();
    ASSERT_NE(dots, nullptr);
    const Rect r = dots->rect();
    EXPECT_EQ(r.width(), 22);
    mixer().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(menuX, mixer().window().x() + r.left);
    // The menu sits at the button's left edge and one pixel below its bottom, in screen
    // coordinates.
    EXPECT_EQ(menuY, mixer().window().y() + r.bottom + 1);
    EXPECT_TRUE(engine().customStyleMixes.has(style));
    // The menu took the release: the button is up and holds no pointer.
    EXPECT_FALSE(dots->pressed());
    EXPECT_EQ(mixer().host().captured(), nullptr);
    engine().customStyleMixes.remove(style);
}

TEST_F(Mixer, EscClosesAndOtherKeysReachTheMainWindow) {
    mixer().open();
    const bool running = engine().transport.running();
    mixer().onKeyDown(KeyCode::space, {});  // play or stop
    EXPECT_NE(engine().transport.running(), running);
    // Stops playback if the space press started it, so the transport is left stopped.
    if (engine().transport.running()) engine().transport.togglePlayback();
    mixer().onKeyDown(KeyCode::escape, {});
    EXPECT_FALSE(mixer().shown());
}

TEST(MixerGolden, BothModels) {
    FreeTypeRasterizer fonts;
    // Skipped where no font is available, since the golden images need real glyphs.
    if (!fonts.valid()) GTEST_SKIP() << "no font to draw with";
    ManualClock clock{1000};
    FakeWindowSystem windows;
    Grooveloom app(manualClockSetup(clock));
    app.core.sessionMix.mixSnare = 0.7;
    app.core.sessionMix.volBass = 0.5;
    for (const bool silver : {true, false}) {
        SCOPED_TRACE(silver);
        // The white model is compared with "mixer" and the other with "mixer-dark"; each pass
        // builds a fresh dialog.
        app.options.whiteModel = silver;
        TFmixer mixer(app, windows, fonts, clock);
        mixer.open();
        mixer.paintAll();
        golden::expectGolden(mixer.image(), silver ? "mixer" : "mixer-dark");
    }
}

}  // namespace
