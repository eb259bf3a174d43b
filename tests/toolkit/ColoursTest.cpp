/*
 * Checks the colour helpers and the image tint and blend tables against worked values. Colours
 * pack red into the low byte, green shifted by 8 and blue by 16. Each table test looks up one
 * entry per case, and the table enum is traced as a number on failure.
 */
#include "ui/toolkit/Colours.h"

#include <gtest/gtest.h>

#include "ui/toolkit/ImageTables.h"

TEST(ColoursTest, PackingSplitScaleAndMix) {
    const int c = Colours::make(10, 20, 30);
    EXPECT_EQ(c, 10 + (20 << 8) + (30 << 16));
    EXPECT_EQ(Colours::split(c), (Rgb{10, 20, 30}));
    // Scaling clamps each channel to 255: 200 * 1.5 = 300 becomes 255, while 100 and 50 scale to
    // 150 and 75.
    EXPECT_EQ(Colours::scale(Colours::make(100, 200, 50), 1.5), Colours::make(150, 255, 75));
    // Fractions are truncated rather than rounded: 201 * 0.33 = 66.33 gives 66, and 51 * 0.33 =
    // 16.83 gives 16.
    EXPECT_EQ(Colours::scale(Colours::make(100, 201, 51), 0.33), Colours::make(33, 66, 16));
    // A negative factor clamps every channel at 0, so the packed result is 0.
    EXPECT_EQ(Colours::scale(Colours::make(100, 100, 100), -1.0), 0);
    // The weight 0.25 moves a quarter of the way towards the second colour: red 0 → 25, green 100
    // → 75, and equal blues stay 200.
    EXPECT_EQ(Colours::mix(Colours::make(0, 100, 200), Colours::make(100, 0, 200), 0.25), Colours::make(25, 75, 200));
}

TEST(ColoursTest, HueSaturationValue) {
    struct Case {
        double h, s, v;
        int expected;
    };
    // Value 0.5 gives 127 because 127.5 is truncated. Zero saturation gives grey at 0.8 * 255 =
    // 204, whatever the hue. Hue 360 wraps round to the same red as hue 0.
    for (const Case c : {Case{0, 1, 1, Colours::make(255, 0, 0)}, Case{120, 1, 1, Colours::make(0, 255, 0)},
                         Case{240, 1, 0.5, Colours::make(0, 0, 127)}, Case{60, 1, 1, Colours::make(255, 255, 0)},
                         Case{30, 0, 0.8, Colours::make(204, 204, 204)}, Case{360, 1, 1, Colours::make(255, 0, 0)}}) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(Colours::fromHsv(c.h, c.s, c.v), c.expected);
    }
}

TEST(ImageTablesTest, TintValues) {
    const ImageTables t;
    struct Case {
        TintTable table;
        int a, v, expected;
    };
    // Multiply passes v through at full a and gives 0 at zero a. Glow at zero a also gives 0.
    for (const Case c :
         {Case{TintTable::Multiply, 255, 128, 128}, Case{TintTable::Multiply, 0, 255, 0},
          Case{TintTable::SoftMultiply, 200, 255, 200}, Case{TintTable::SoftMultiply, 255, 64, 127},
          Case{TintTable::Contrast, 0, 255, 255}, Case{TintTable::Contrast, 255, 0, 0},
          Case{TintTable::Glow, 255, 216, 255}, Case{TintTable::Glow, 100, 100, 46}, Case{TintTable::Glow, 0, 255, 0},
          Case{TintTable::StrongGlow, 255, 230, 255}, Case{TintTable::StrongGlow, 200, 100, 156}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.table) << " a=" << c.a << " v=" << c.v);
        EXPECT_EQ(t.tint(c.table, c.a, c.v), c.expected);
    }
}

TEST(ImageTablesTest, BlendValues) {
    const ImageTables t;
    struct Case {
        BlendTable table;
        int s, d, expected;
    };
    // The cases pin the rules that follow from their numbers. Copy returns s. Add clamps 300 to
    // 255. Lighten keeps the larger value. Subtract gives d − s floored at 0: 50 − 100 → 0 and 100
    // − 50 → 50.
    for (const Case c : {Case{BlendTable::Copy, 7, 200, 7}, Case{BlendTable::Add, 200, 100, 255},
                         Case{BlendTable::AddCentred, 100, 100, 72}, Case{BlendTable::AddCentred, 10, 10, 0},
                         Case{BlendTable::Screen, 64, 128, 159}, Case{BlendTable::ScreenSquared, 0, 77, 77},
                         Case{BlendTable::ScreenCubed, 255, 10, 255}, Case{BlendTable::DarkFade, 12, 240, 132},
                         Case{BlendTable::DarkFade, 30, 240, 30}, Case{BlendTable::Subtract, 100, 50, 0},
                         Case{BlendTable::Subtract, 50, 100, 50}, Case{BlendTable::SoftScreen, 0, 255, 84},
                         Case{BlendTable::BlackGlow, 0, 255, 64}, Case{BlendTable::BlackGlow, 5, 255, 5},
                         Case{BlendTable::FaintBlackGlow, 0, 255, 34}, Case{BlendTable::Lighten, 30, 90, 90},
                         Case{BlendTable::Brighten, 255, 100, 200}, Case{BlendTable::Brighten, 0, 100, 100}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.table) << " s=" << c.s << " d=" << c.d);
        EXPECT_EQ(t.blend(c.table, c.s, c.d), c.expected);
    }
}
