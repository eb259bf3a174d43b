/*
 * Exercises the FreeType text rasterizer. The tests check text widths and line heights,
 * antialiased coverage masks, and that bold is drawn heavier. They also check that odd input gives
 * a consistent, width-limited mask and that a list of font paths falls back to the first usable
 * one. A final test shows that a Limage enlarged by two redraws its recorded text at double size
 * instead of doubling pixels.
 */
#include "platform/gui/FreeTypeRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/toolkit/Limage.h"

TEST(FreeTypeRasterizerTest, RendersTahomaWithSmoothEdgesAndABolderBold) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    const FontSpec regular{11, false}, bold{11, true};
    const int w = fonts.textWidth("Grooveloom", regular);
    // Ten letters at 11 pixels must land between 40 and 80 pixels wide, which bounds the size
    // actually used.
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 80);
    EXPECT_GT(fonts.textWidth("Grooveloom", bold), w);
    EXPECT_GE(fonts.lineHeight(regular), 11);
    const TextMask mask = fonts.render("Grooveloom", regular);
    EXPECT_EQ(mask.width, w);
    EXPECT_EQ(mask.height, fonts.lineHeight(regular));
    // Counts coverage values of 255 (inside strokes) and of 1 to 254 (edges); both kinds must be
    // present.
    const auto full = std::count(mask.coverage.begin(), mask.coverage.end(), 255);
    const auto partial =
        std::count_if(mask.coverage.begin(), mask.coverage.end(), [](std::uint8_t c) { return c > 0 && c < 255; });
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);  // outlines, not the face's 1-bit strikes
    const TextMask heavy = fonts.render("Grooveloom", bold);
    // Summing coverage compares total ink, so bold must cover more, not only be wider.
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
    // Cases: empty text, invalid byte strings, non-ASCII letters and music signs, and 2000 wide
    // letters. All are drawn at 500 pixels, which must be clipped to maxMaskWidth.
    for (const std::string& text : {std::string(), std::string("\xff\xfe\x80"), std::string("\xe2\x82"),
                                    std::string("Grüße ♯♭"), std::string(2000, 'W')}) {
        const TextMask m = fonts.render(text, {500, true});
        // The coverage buffer must always match width × height, so callers can index it row by
        // row.
        EXPECT_EQ(m.coverage.size(), static_cast<std::size_t>(m.width) * m.height);
        EXPECT_LE(m.width, FreeTypeRasterizer::maxMaskWidth);
    }
    EXPECT_EQ(fonts.textWidth("", {11, false}), 0);
}

TEST(FreeTypeRasterizerTest, FallsBackAndSurvivesMissingFonts) {
    // The first path does not exist, so the next one in the list is loaded.
    FreeTypeRasterizer fallback({"/nonexistent/tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    EXPECT_TRUE(fallback.valid());
    EXPECT_EQ(fallback.fontPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A file that exists but is not a font also fails. An invalid rasterizer then reports zero
    // width and an empty mask rather than failing.
    FreeTypeRasterizer none({"/nonexistent/a.ttf", "/etc/hostname"});
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.textWidth("abc", {11, false}), 0);
    EXPECT_EQ(none.render("abc", {11, false}).width, 0);
}

TEST(FreeTypeRasterizerTest, TextEnlargedTwiceIsDrawnAtTwiceItsSizeWithSharpEdges) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    const int background = 0x303030, ink = 0xF0E0D0;
    const FontSpec font{11, false};
    Limage small;
    small.create(120, 20, true);
    small.fill(background);
    small.drawText(fonts, 5, 3, "Grooveloom", font, ink);
    Limage sharp;
    sharp.create(240, 40);
    Limage::enlarge(small, small.bounds(), 0, 0, 2, sharp);
    // It is the text drawn straight at the largest size up to 22 pixels
    // that fits twice its width, whole, over the enlarged background.
    const int room = 2 * fonts.textWidth("Grooveloom", font) + 1;
    FontSpec big{22, false};
    while (fonts.textWidth("Grooveloom", big) > room) --big.pixelHeight;
    EXPECT_GE(big.pixelHeight, 20);
    Limage direct;
    direct.create(240, 40);
    direct.fill(background);
    // The offsets 10, 6 are the small image's offsets 5, 3 doubled.
    direct.drawText(fonts, 10, 6, "Grooveloom", big, ink);
    EXPECT_TRUE(sharp == direct);
    // Sharp edges: many 2 × 2 blocks are not of one colour, which no plain
    // enlargement can give.
    auto mixedBlocks = [](const Limage& img) {
        int count = 0;
        for (int y = 0; y + 1 < img.height(); y += 2)
            for (int x = 0; x + 1 < img.width(); x += 2) {
                const int p = img.pixel(x, y);
                if (img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p || img.pixel(x + 1, y + 1) != p) ++count;
            }
        return count;
    };
    EXPECT_GT(mixedBlocks(sharp), 100);
    Limage blocky;
    blocky.create(240, 40);
    small.fill(background);  // forgets the text: plain pixels remain
    small.drawText(fonts, 5, 3, "Grooveloom", font, ink);
    small.setPixel(0, 0, background);
    Limage copy;
    copy.create(120, 20);  // no text records: enlarged as pixels only
    copy.blit(small, 0, 0);
    Limage::enlarge(copy, copy.bounds(), 0, 0, 2, blocky);
    // Plain pixel doubling makes every 2 × 2 block a single colour.
    EXPECT_EQ(mixedBlocks(blocky), 0);
}
