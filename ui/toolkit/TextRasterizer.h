#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A font request: the face is always the program's "Tahoma" (or its stand-in).
struct FontSpec {
    int pixelHeight = 11;  ///< em height in pixels, 4..200
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

/// The coverage of one line of text: one byte per pixel, 0 = untouched,
/// 255 = fully covered. Row 0 is the top of the line box.
struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;  ///< row of the baseline, from the top of the line box
    std::vector<std::uint8_t> coverage;
};

/// Turns text into coverage masks. Only glyph rasterising lives behind this
/// interface; placing and blending the pixels is the image's own work.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    /// Advance width in pixels of a UTF-8 text.
    virtual int textWidth(const std::string& utf8, const FontSpec& font) = 0;
    /// Height of the line box (ascent + descent) in pixels.
    virtual int lineHeight(const FontSpec& font) = 0;
    /// The coverage of the whole text, `textWidth` wide and `lineHeight` high.
    virtual TextMask render(const std::string& utf8, const FontSpec& font) = 0;
};
