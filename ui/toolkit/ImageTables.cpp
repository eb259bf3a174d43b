/*
 * Builds the 256 by 256 byte tables behind ImageTables on demand: each accessor fills its table
 * once, evaluating a formula for every operand pair and storing the result as a byte through
 * Colours::channel. The first operand picks the row, so entry [a][v] sits at a * 256 + v.
 */
#include "ui/toolkit/ImageTables.h"

#include <cmath>

#include "ui/toolkit/Colours.h"

namespace {

std::uint8_t limit(double value) { return static_cast<std::uint8_t>(Colours::channel(value)); }

double tintValue(TintTable table, int a, int v) {
    switch (table) {
        // For example, a = 128 and v = 128 give 64.25.
        case TintTable::Multiply: return a * v / 255.0;
        case TintTable::SoftMultiply: return a * std::sqrt(v / 255.0);
        case TintTable::Contrast: {
            const double e = v / 255.0;
            const double e3 = e * e * e;
            return e * (a * (1 - e3) + e3 * 255);
        }
        case TintTable::Glow:
        case TintTable::StrongGlow: {
            const bool strong = table == TintTable::StrongGlow;
            const double gain = strong ? 2.0 : 1.5;
            double r = v < 217 ? a * v * gain / 255.0
                               : ((strong ? v * 5000.0 - 1080000.0 : v * 2500.0 - 540000.0) + a * v * gain) / 255.0;
            // For a below 128 the glow is scaled by 2a/255, so a = 64 roughly halves it.
            if (a < 128) r *= 2.0 * a / 255.0;
            return r;
        }
    }
    return 0;
}

double blendValue(BlendTable table, int s, int d) {
    const double c = s / 255.0;
    switch (table) {
        case BlendTable::Copy: return s;
        case BlendTable::Add: return s + d;
        // A source of 128 leaves the destination as it was.
        case BlendTable::AddCentred: return s + d - 128;
        case BlendTable::Screen: return s + (1 - c) * d;
        case BlendTable::ScreenSquared: return s + (1 - c) * (1 - c) * d;
        case BlendTable::ScreenCubed: return s + (1 - c) * (1 - c) * (1 - c) * d;
        // A source of 0 keeps d, 12 gives 12 + d * 0.5, and 25 or more gives the source alone.
        case BlendTable::DarkFade: return s < 25 ? s + d * (1 - s / 24.0) : s;
        case BlendTable::Subtract: return d - s;
        case BlendTable::SoftScreen: return s + 0.333 * (1 - c) * d;
        case BlendTable::BlackGlow: return s == 0 ? 64 * std::sqrt(d / 255.0) : s;
        case BlendTable::FaintBlackGlow: return s == 0 ? 34 * std::sqrt(d / 255.0) : s;
        case BlendTable::Lighten: return s > d ? s : d;
        case BlendTable::Brighten: return d * (1 + c);
    }
    return 0;
}

}  // namespace

const std::uint8_t* ImageTables::tintTable(TintTable table) const {
    Table& t = tint_[static_cast<std::size_t>(table)];
    // std::call_once builds each table exactly once even when first asked for from several
    // threads; later calls only read it.
    std::call_once(t.built, [&] {
        t.values = std::make_unique<std::uint8_t[]>(65536);
        std::size_t i = 0;
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; ++v) t.values[i++] = limit(tintValue(table, a, v));
    });
    return t.values.get();
}

const std::uint8_t* ImageTables::blendTable(BlendTable table) const {
    Table& t = blend_[static_cast<std::size_t>(table)];
    std::call_once(t.built, [&] {
        t.values = std::make_unique<std::uint8_t[]>(65536);
        std::size_t i = 0;
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d) t.values[i++] = limit(blendValue(table, s, d));
    });
    return t.values.get();
}
