/*
 * Turns UTF-8 strings into 8-bit coverage masks with FreeType, using the first scalable face in
 * the given paths that loads. Each public call first clamps the requested height through limited
 * and decodes the text to code points. Glyphs are cached by height, bold and code point, and
 * metrics by height; selectSize remembers the size last set on the one shared face, so runs at one
 * size skip FT_Set_Pixel_Sizes. textWidth and render add up the same cached advances, so a
 * measured width matches the mask until maxMaskWidth cuts it. Without a face every glyph and
 * metric stays zero, giving width 0 and empty masks.
 */
#include "platform/gui/FreeTypeRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

FreeTypeRasterizer::FreeTypeRasterizer(const std::vector<std::string>& fontPaths) {
    // When the library cannot start, no path is tried and face_ stays null, so valid() reports
    // false.
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    for (const std::string& path : fontPaths) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) == 0) {
            // Only a scalable face is kept, since any height from 4 to 200 pixels may be asked
            // for; a face without outlines is closed and the next path tried.
            if (FT_IS_SCALABLE(face)) {
                face_ = face;
                fontPath_ = path;
                break;
            }
            FT_Done_Face(face);
        }
    }
}

FreeTypeRasterizer::~FreeTypeRasterizer() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::vector<std::string> FreeTypeRasterizer::defaultFontPaths() {
    return {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

// Caches are keyed by the clamped height, so a request for 300 px uses the 200 px entries and one
// for 2 px uses the 4 px ones.
FontSpec FreeTypeRasterizer::limited(const FontSpec& font) { return {std::clamp(font.pixelHeight, 4, 200), font.bold}; }

bool FreeTypeRasterizer::selectSize(int pixelHeight) {
    if (!face_) return false;
    // currentSize_ starts at 0, which no clamped height equals, so the first call always sets the
    // size on the face.
    if (currentSize_ == pixelHeight) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return false;
    currentSize_ = pixelHeight;
    return true;
}

std::vector<char32_t> FreeTypeRasterizer::decode(const std::string& utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; a stray continuation byte or a higher lead gives 0. Example: 0xC3 A9 has
        // 0xC3 >> 5 == 6, so two bytes, payload 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the string also counts as broken.
        bool ok = length > 0 && i + length <= utf8.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            ok = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        if (!ok) {
            // A broken sequence shows as one replacement mark and is skipped.
            out.push_back(0xFFFD);
            // Only the lead byte is stepped over, so the following bytes are read again as fresh
            // starts.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

const FreeTypeRasterizer::Metrics& FreeTypeRasterizer::metrics(const FontSpec& font) {
    // Bold is not in the key: ascent and descent depend only on the face's size.
    const auto it = metrics_.find(font.pixelHeight);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    if (selectSize(font.pixelHeight)) {
        // FreeType gives 26.6 fixed point; adding 63 before the shift rounds up, so an ascender of
        // 832 gives 13 px and 833 gives 14. The descender is negative, hence the negation.
        m.ascent = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
        m.descent = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
    }
    // A failed size is stored as zeros too, so it is not tried again.
    return metrics_[font.pixelHeight] = m;
}

const FreeTypeRasterizer::Glyph& FreeTypeRasterizer::glyph(const FontSpec& font, char32_t code) {
    const auto key = std::make_tuple(font.pixelHeight, font.bold, code);
    const auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (selectSize(font.pixelHeight)) {
        FT_UInt index = FT_Get_Char_Index(face_, code);
        // Index 0 means the face lacks the character, which then shows as '?'; a missing space
        // keeps index 0 instead.
        if (index == 0 && code != ' ') index = FT_Get_Char_Index(face_, '?');
        // The face's embedded bitmaps are 1-bit; the outlines give smooth text.
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot slot = face_->glyph;
            FT_Pos extra = 0;
            if (font.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The widening is a twentieth of the height in 26.6 units, at least half a pixel:
                // 20 px gives 64 (one pixel), 8 px gives 25, raised to 32.
                extra = std::max<FT_Pos>(32, font.pixelHeight * 64 / 20);
                FT_Outline_Embolden(&slot->outline, extra);
                FT_Outline_Translate(&slot->outline, -extra / 2, 0);
            }
            // Rounded to the nearest pixel, with bold text wider by the widening: 640 + 64 + 32 =
            // 736, >> 6 gives 11 px.
            g.advance = static_cast<int>((slot->advance.x + extra + 32) >> 6);
            // When rendering fails the advance is still kept, so the pen moves past an empty
            // glyph.
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.bitmap.resize(static_cast<std::size_t>(g.width) * g.rows);
                // Rows are copied one at a time because the bitmap's pitch can exceed its width;
                // the cache holds them packed.
                for (int y = 0; y < g.rows; ++y)
                    std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, g.width,
                                g.bitmap.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
            }
        }
    }
    // Failed glyphs are cached as well, so each code point is loaded at most once per height and
    // weight.
    return glyphs_[key] = std::move(g);
}

int FreeTypeRasterizer::textWidth(const std::string& utf8, const FontSpec& request) {
    const FontSpec font = limited(request);
    int width = 0;
    // This sum is not cut at maxMaskWidth, so it can exceed the width of the mask render makes.
    for (const char32_t code : decode(utf8)) width += glyph(font, code).advance;
    return width;
}

int FreeTypeRasterizer::lineHeight(const FontSpec& request) {
    const Metrics& m = metrics(limited(request));
    return m.ascent + m.descent;
}

TextMask FreeTypeRasterizer::render(const std::string& utf8, const FontSpec& request) {
    const FontSpec font = limited(request);
    const Metrics m = metrics(font);
    const std::vector<char32_t> codes = decode(utf8);
    int width = 0;
    for (const char32_t code : codes) width += glyph(font, code).advance;
    TextMask mask;
    // Text wider than any image is cut, so a runaway string cannot ask for
    // hundreds of megabytes of coverage.
    mask.width = std::min(width, maxMaskWidth);
    mask.height = m.ascent + m.descent;
    mask.baseline = m.ascent;
    // An empty string, or no face, leaves a mask of zero width and no coverage.
    if (mask.width <= 0 || mask.height <= 0) return mask;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    int pen = 0;
    for (const char32_t code : codes) {
        // Glyphs wholly past the right edge are skipped; one straddling it is cut pixel by pixel
        // below.
        if (pen >= mask.width) break;
        const Glyph& g = glyph(font, code);
        for (int y = 0; y < g.rows; ++y) {
            // The glyph's first row sits top rows above the baseline: with baseline 15 and top 11
            // it lands on mask row 4.
            const int my = mask.baseline - g.top + y;
            if (my < 0 || my >= mask.height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int mx = pen + g.left + x;
                if (mx < 0 || mx >= mask.width) continue;
                std::uint8_t& c = mask.coverage[static_cast<std::size_t>(my) * mask.width + mx];
                // Overlapping glyphs take the larger coverage instead of adding, so a pixel never
                // goes past 255.
                c = std::max(c, g.bitmap[static_cast<std::size_t>(y) * g.width + x]);
            }
        }
        pen += g.advance;
    }
    return mask;
}
