#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// The tint tables: index [colour channel a][pixel value v].
enum class TintTable { Multiply, SoftMultiply, Contrast, Glow, StrongGlow };
inline constexpr int tintTableCount = 5;

/// The blend tables: index [source s][destination d].
enum class BlendTable {
    Copy,
    Add,
    AddCentred,
    Screen,
    ScreenSquared,
    ScreenCubed,
    DarkFade,
    Subtract,
    SoftScreen,
    BlackGlow,
    FaintBlackGlow,
    Lighten,
    Brighten
};
inline constexpr int blendTableCount = 13;

/// The lookup tables that give the program its look. They are computed once
/// by the constructor (about 1.2 MB) and shared by reference by everything
/// that blits, so a blit is a plain table lookup per channel.
class ImageTables {
public:
    ImageTables();

    /// The row of 256 results for tint channel `a` (0..255).
    const std::uint8_t* tintRow(TintTable table, int a) const {
        return &tint_[(static_cast<std::size_t>(table) * 256 + static_cast<std::size_t>(a & 255)) * 256];
    }
    std::uint8_t tint(TintTable table, int a, int v) const { return tintRow(table, a)[v & 255]; }

    /// The row of 256 results for source value `s` (0..255), indexed by destination.
    const std::uint8_t* blendRow(BlendTable table, int s) const {
        return &blend_[(static_cast<std::size_t>(table) * 256 + static_cast<std::size_t>(s & 255)) * 256];
    }
    std::uint8_t blend(BlendTable table, int s, int d) const { return blendRow(table, s)[d & 255]; }

private:
    std::vector<std::uint8_t> tint_;
    std::vector<std::uint8_t> blend_;
};
