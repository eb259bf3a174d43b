/*
 * Tests how NoteVisualizer lights keys. strike stamps a key with the manual clock's time, and
 * brightness derives a value from the time since then and the view. While stopped, a struck key
 * stays at 1.0 until it is cleared. While running, it fades at a rate tied to the tempo and the
 * visualize mode. A held key keeps a third of its light. The split view separates bass strikes
 * from chord strikes, visual transpose shifts the key that is asked about, and keys outside 0–127
 * are ignored.
 */
#include "playback/NoteVisualizer.h"

#include <gtest/gtest.h>

namespace {

class OneHeldKey : public HeldKeys {
public:
    explicit OneHeldKey(int key) : key_(key) {}
    // Reports one key as held, whatever the two flags are.
    bool holdsKey(int key, bool, bool) const override { return key == key_; }

private:
    int key_;
};

class NoteVisualizerTest : public ::testing::Test {
protected:
    // The clock starts at 1000 ms, so a strike time of zero never coincides with a real strike.
    ManualClock clock{1000};
    NoteVisualizer visualizer{clock};
    NoteVisualizerView playing() const {
        NoteVisualizerView view;
        view.running = true;
        view.tempo = 100;
        return view;
    }
};

TEST_F(NoteVisualizerTest, NeverStruckKeysAreDark) {
    EXPECT_EQ(visualizer.brightness(60, false, false, false, NoteVisualizerView{}), 0.0);
    EXPECT_EQ(visualizer.strikeTime(60, false, false), NoteVisualizer::neverStruck);
}

TEST_F(NoteVisualizerTest, WhileStoppedAStruckKeyStaysFullyLitUntilCleared) {
    visualizer.strike(64, false);
    clock.advance(30000);
    EXPECT_EQ(visualizer.brightness(64, false, false, false, NoteVisualizerView{}), 1.0);
    visualizer.clear();
    EXPECT_EQ(visualizer.brightness(64, false, false, false, NoteVisualizerView{}), 0.0);
}

TEST_F(NoteVisualizerTest, ReleasedKeysFadeWithTempo) {
    visualizer.strike(60, false);
    clock.advance(300);
    // Fading is 1 − tempo × 0.0145 × seconds: at tempo 100 after 0.3 s that is 1 − 0.435 = 0.565.
    EXPECT_NEAR(visualizer.brightness(60, false, false, false, playing()), 1.0 - 100 * 0.0145 * 0.3, 1e-9);
    clock.advance(700);
    // After 1 s in all, 1 − 1.45 would be negative, and the brightness stops at 0.
    EXPECT_EQ(visualizer.brightness(60, false, false, false, playing()), 0.0);

    NoteVisualizerView faster = playing();
    faster.visualizeMode = 2;
    visualizer.strike(62, false);
    clock.advance(100);
    // Visualize mode 2 fades at 0.017 instead: after 0.1 s, 1 − 0.17 = 0.83.
    EXPECT_NEAR(visualizer.brightness(62, false, false, false, faster), 1.0 - 100 * 0.017 * 0.1, 1e-9);
}

TEST_F(NoteVisualizerTest, HeldKeysKeepAThirdOfTheirBrightness) {
    OneHeldKey held(60);
    NoteVisualizerView view = playing();
    view.held = &held;
    visualizer.strike(60, false);
    visualizer.strike(61, false);
    clock.advance(2000);
    // After 2 s both keys would have faded out, but the held key keeps 0.333.
    EXPECT_DOUBLE_EQ(visualizer.brightness(60, false, false, false, view), 0.333);
    EXPECT_EQ(visualizer.brightness(61, false, false, false, view), 0.0);
}

TEST_F(NoteVisualizerTest, SplitViewSeparatesBassAndChordStrikes) {
    visualizer.strike(40, true);
    visualizer.strike(64, false);
    const NoteVisualizerView stopped;
    struct Case {
        int key;
        bool split;
        bool bassSide;
        double expected;
    };
    // A bass strike lights only the bass side of a split view, and a chord strike only the chord
    // side. Without a split, both light.
    const Case cases[] = {
        {40, false, false, 1.0}, {40, true, true, 1.0},  {40, true, false, 0.0},
        {64, false, false, 1.0}, {64, true, false, 1.0}, {64, true, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " split " << c.split << " bass " << c.bassSide);
        EXPECT_EQ(visualizer.brightness(c.key, false, c.split, c.bassSide, stopped), c.expected);
    }
}

TEST_F(NoteVisualizerTest, VisualTransposeShiftsTheKeyAskedFor) {
    visualizer.strike(57, false);
    visualizer.strike(62, false);
    NoteVisualizerView view;
    view.visualTranspose = 9;  // 9 >= 7, so the shift is -3
    // A transpose of 9 shifts by −3, so key 60 looks up the strike on 57.
    EXPECT_EQ(visualizer.brightness(60, true, false, false, view), 1.0);
    view.visualTranspose = 2;
    EXPECT_EQ(visualizer.brightness(60, true, false, false, view), 1.0);
    // The shift applies only when the second argument is true. Without it, key 60 itself, never
    // struck, stays dark.
    EXPECT_EQ(visualizer.brightness(60, false, false, false, view), 0.0);
}

TEST_F(NoteVisualizerTest, KeysOutsideTheMidiRangeAreIgnored) {
    visualizer.strike(-1, false);
    visualizer.strike(128, true);
    NoteVisualizerView view;
    view.visualTranspose = 1;
    // Strikes at −1 and 128 left nothing behind: 127 shifted up by 1 asks for 128, and that key is
    // dark.
    EXPECT_EQ(visualizer.brightness(127, true, false, false, view), 0.0);
    EXPECT_EQ(visualizer.brightness(-1, false, false, false, view), 0.0);
}

}  // namespace
