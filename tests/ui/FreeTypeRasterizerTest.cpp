#include "platform/gui/FreeTypeRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(FreeTypeRasterizerTest, RendersTahomaWithSmoothEdgesAndABolderBold) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    const FontSpec regular{11, false}, bold{11, true};
    const int w = fonts.textWidth("Grooveloom", regular);
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 80);
    EXPECT_GT(fonts.textWidth("Grooveloom", bold), w);
    EXPECT_GE(fonts.lineHeight(regular), 11);
    const TextMask mask = fonts.render("Grooveloom", regular);
    EXPECT_EQ(mask.width, w);
    EXPECT_EQ(mask.height, fonts.lineHeight(regular));
    const auto full = std::count(mask.coverage.begin(), mask.coverage.end(), 255);
    const auto partial = std::count_if(mask.coverage.begin(), mask.coverage.end(),
                                       [](std::uint8_t c) { return c > 0 && c < 255; });
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);  // outlines, not the face's 1-bit strikes
    const TextMask heavy = fonts.render("Grooveloom", bold);
    const auto sum = [](const TextMask& m) {
        long total = 0;
        for (const auto c : m.coverage) total += c;
        return total;
    };
    EXPECT_GT(sum(heavy), sum(mask));
}

TEST(FreeTypeRasterizerTest, OddInputNeverBreaksIt) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    for (const std::string& text : {std::string(), std::string("\xff\xfe\x80"), std::string("\xe2\x82"),
                                   std::string("Grüße ♯♭"), std::string(2000, 'W')}) {
        const TextMask m = fonts.render(text, {500, true});
        EXPECT_EQ(m.coverage.size(), static_cast<std::size_t>(m.width) * m.height);
        EXPECT_LE(m.width, FreeTypeRasterizer::maxMaskWidth);
    }
    EXPECT_EQ(fonts.textWidth("", {11, false}), 0);
}

TEST(FreeTypeRasterizerTest, FallsBackAndSurvivesMissingFonts) {
    FreeTypeRasterizer fallback({"/nonexistent/tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    EXPECT_TRUE(fallback.valid());
    EXPECT_EQ(fallback.fontPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    FreeTypeRasterizer none({"/nonexistent/a.ttf", "/etc/hostname"});
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.textWidth("abc", {11, false}), 0);
    EXPECT_EQ(none.render("abc", {11, false}).width, 0);
}
