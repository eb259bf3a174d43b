#pragma once

#include "ui/toolkit/TextRasterizer.h"

/// Text as boxes: every character but a blank is a 5-pixel-wide solid block
/// on a 6-pixel advance, from row 2 to the bottom of the line box, so tests
/// know exactly which pixels a text covers.
class FakeText final : public TextRasterizer {
public:
    static constexpr int advance = 6;
    int textWidth(const std::string& utf8, const FontSpec& font) override {
        return static_cast<int>(utf8.size()) * (advance + (font.bold ? 1 : 0));
    }
    int lineHeight(const FontSpec& font) override { return font.pixelHeight + 2; }
    TextMask render(const std::string& utf8, const FontSpec& font) override {
        TextMask m;
        m.width = textWidth(utf8, font);
        m.height = lineHeight(font);
        m.baseline = font.pixelHeight;
        m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
        const int step = advance + (font.bold ? 1 : 0);
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] == ' ') continue;
            for (int y = 2; y < m.height; ++y)
                for (int x = 0; x < step - 1; ++x)
                    m.coverage[static_cast<std::size_t>(y) * m.width + static_cast<int>(i) * step + x] = 255;
        }
        return m;
    }
};
