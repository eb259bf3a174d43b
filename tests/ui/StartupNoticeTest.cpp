/*
 * Checks the startup notice and the display scale. The notice's text is built from the tuning,
 * transpose and decimal separator settings. With a manual clock and a plain image, update paints
 * the band in a dimmed colour, paints nothing while the transport runs, and after three seconds
 * returns true once before reporting itself dismissed. The display scale tests cover the automatic
 * factor, parsing a setting and mapping coordinates.
 */
#include "ui/StartupNotice.h"

#include <gtest/gtest.h>

#include "toolkit/FakeText.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/DisplayScale.h"
#include "ui/toolkit/Limage.h"

TEST(StartupNoticeTest, Texts) {
    struct Case {
        int cents, semitones, transpose;
        const char* name;
        char separator;
        const char* expected;
    };
    // Expected pitches follow 440 Hz moved by semitones times 100 plus cents: one semitone up is
    // 440 × 2^(1/12) ≈ 466.16, and 90 cents down (−100 + 10) ≈ 417.71, printed with a comma. A
    // transpose name with transpose 0 gives no text.
    const Case cases[] = {
        {0, 0, 0, "C (Piano, Guitar, Violin, Flute)", '.', ""},
        {0, 1, 0, "", '.', "Master Tune: 466.16 Hz"},
        {10, -1, 0, "", ',', "Master Tune: 417,71 Hz"},
        {0, 0, 10, "Bb (Trumpet, Tenor Saxophone, Clarinet)", '.', "Visual Transpose: Bb Instrument"},
        {0, 0, 5, "F (English Horn, French Horn)", '.', "Visual Transpose: F Instrument"},
        {-50, 0, 3, "Eb (Alto Saxophone, Baritone Saxophone)", '.',
         "Master Tune: 427.47 Hz    |    Visual Transpose: Eb Instrument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        NoticeSettings s;
        s.masterTuneCents = c.cents;
        s.masterTuneSemitones = c.semitones;
        s.visualTranspose = c.transpose;
        s.visualTransposeName = c.name;
        s.decimalSeparator = c.separator;
        EXPECT_EQ(StartupNotice::text(s), c.expected);
    }
}

TEST(StartupNoticeTest, ShowsForThreeSecondsThenAsksForARedraw) {
    ManualClock clock(1000);
    FakeText fonts;
    StartupNotice notice(clock);
    NoticeSettings s;
    s.masterTuneSemitones = 1;
    Limage img;
    img.create(200, 200);
    const Rect area{0, 0, 199, 199};
    const int colour = Colours::make(150, 180, 255);

    EXPECT_FALSE(notice.update(s, false, img, fonts, area, colour));
    // All three pixels, the corner included, hold the colour scaled by 0.33, so the whole area is
    // filled, not only the text.
    EXPECT_EQ(img.pixel(1, 120), Colours::scale(colour, 0.33));
    EXPECT_EQ(img.pixel(0, 120), Colours::scale(colour, 0.33));
    EXPECT_EQ(img.pixel(0, 0), Colours::scale(colour, 0.33));
    // Running: nothing is drawn.
    img.fill(0);
    clock.advance(1000);
    EXPECT_FALSE(notice.update(s, true, img, fonts, area, colour));
    EXPECT_EQ(img.pixel(1, 120), 0);
    clock.advance(2100);
    // 3.1 s have now passed since the first update, more than three seconds, so this update
    // returns true; the next one returns false.
    EXPECT_TRUE(notice.update(s, false, img, fonts, area, colour));
    EXPECT_TRUE(notice.dismissed());
    EXPECT_FALSE(notice.update(s, false, img, fonts, area, colour));
}

TEST(StartupNoticeTest, BlinksForTwoSecondsThenStaysDim) {
    struct Case {
        double t;
        bool bright;
    };
    // Times are in seconds. Over the first two seconds the result alternates by half seconds (0.25
    // bright, 0.75 dim, 1.25 bright). It is still bright just past 2 and dim from 2.1 on.
    for (const Case c : {Case{0, true}, Case{0.25, true}, Case{0.75, false}, Case{1.25, true}, Case{2.01, true},
                         Case{2.025, true}, Case{2.1, false}, Case{2.3, false}, Case{2.9, false}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(StartupNotice::bright(c.t), c.bright);
    }
}

TEST(StartupNoticeTest, NothingWithoutTuningOrTranspose) {
    ManualClock clock;
    FakeText fonts;
    StartupNotice notice(clock);
    Limage img;
    img.create(50, 50);
    EXPECT_FALSE(notice.update(NoticeSettings{}, false, img, fonts, {0, 0, 49, 49}, 0xFFFFFF));
    EXPECT_EQ(img.pixel(10, 33), 0);
}

TEST(DisplayScaleTest, AutomaticFromResolutionAndScreen) {
    struct Case {
        double dpi;
        int screenW, screenH;
        double expected;
    };
    // The window here is 1243 by 614. At 192 dpi the factor is 2.0 on a 3840 screen but 1.75 on a
    // 2200-wide one, where 1243 × 2 = 2486 exceeds the width and 1243 × 1.75 ≈ 2175 does not; on
    // 1280 by 800 it is 1.0. Zero dpi gives 1.0 and huge values stop at 4.0.
    for (const Case c : {Case{96, 1920, 1080, 1.0}, Case{192, 3840, 2160, 2.0}, Case{144, 2560, 1440, 1.5},
                         Case{192, 1280, 800, 1.0}, Case{192, 2200, 1400, 1.75}, Case{0, 1920, 1080, 1.0},
                         Case{100, 1920, 1080, 1.0}, Case{1000, 100000, 100000, 4.0}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(DisplayScale::automatic(c.dpi, c.screenW, c.screenH, 1243, 614).factor(), c.expected);
    }
}

TEST(DisplayScaleTest, SettingAndMapping) {
    double f = 0;
    EXPECT_TRUE(DisplayScale::parse("1.5", f));
    EXPECT_EQ(f, 1.5);
    for (const char* bad : {"", "auto", "0.5", "9", "abc", "1.5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DisplayScale::parse(bad, f));
    }
    const DisplayScale s(1.5);
    // 987 × 1.5 = 1480.5 becomes 1481, but 1480 / 1.5 ≈ 986.67 becomes 986 and 2 / 1.5 ≈ 1.33
    // becomes 1, so the two directions do not round alike.
    EXPECT_EQ(s.toScreen(987), 1481);
    EXPECT_EQ(s.toImage(1480), 986);
    EXPECT_EQ(s.toImage(2), 1);
    // A factor below the range that parse accepts falls back to 1.0.
    EXPECT_EQ(DisplayScale(0.2).factor(), 1.0);
}
