#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ui/toolkit/TextRasterizer.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

/// Text through FreeType: the "Tahoma" face loaded by path (its embedded
/// bitmap strikes skipped, bold made by emboldening the regular outlines),
/// falling back to DejaVu Sans. Glyphs are rasterised once and cached.
class FreeTypeRasterizer final : public TextRasterizer {
public:
    /// Tries the faces in order; with none loadable every text is empty.
    explicit FreeTypeRasterizer(const std::vector<std::string>& fontPaths = defaultFontPaths());
    ~FreeTypeRasterizer() override;
    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

    static std::vector<std::string> defaultFontPaths();
    /// The widest coverage mask `render` makes, in pixels.
    static constexpr int maxMaskWidth = 16384;

    bool valid() const { return face_ != nullptr; }
    const std::string& fontPath() const { return fontPath_; }

    int textWidth(const std::string& utf8, const FontSpec& font) override;
    int lineHeight(const FontSpec& font) override;
    TextMask render(const std::string& utf8, const FontSpec& font) override;

private:
    struct Glyph {
        int advance = 0;  // pixels
        int left = 0;     // bitmap offset from the pen
        int top = 0;      // bitmap top above the baseline
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> bitmap;
    };
    struct Metrics {
        int ascent = 0;
        int descent = 0;
    };
    const Glyph& glyph(const FontSpec& font, char32_t code);
    const Metrics& metrics(const FontSpec& font);
    bool selectSize(int pixelHeight);
    static std::vector<char32_t> decode(const std::string& utf8);
    static FontSpec limited(const FontSpec& font);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::string fontPath_;
    int currentSize_ = 0;
    std::map<std::tuple<int, bool, char32_t>, Glyph> glyphs_;
    std::map<int, Metrics> metrics_;
};
