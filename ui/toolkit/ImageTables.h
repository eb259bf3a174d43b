#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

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

/// The lookup tables that give the program its look, shared by reference by
/// everything that blits, so a blit is a plain table lookup per channel. Each
/// table (64 KB) is computed the first time it is asked for: a start-up
/// draws with only a few of them.
class ImageTables {
public:
    ImageTables() = default;
    ImageTables(const ImageTables&) = delete;
    ImageTables& operator=(const ImageTables&) = delete;

    /// The 256 x 256 results of a tint table, indexed [a * 256 + v].
    const std::uint8_t* tintTable(TintTable table) const;
    /// The 256 x 256 results of a blend table, indexed [s * 256 + d].
    const std::uint8_t* blendTable(BlendTable table) const;

    /// The row of 256 results for tint channel `a` (0..255).
    const std::uint8_t* tintRow(TintTable table, int a) const {
        return tintTable(table) + static_cast<std::size_t>(a & 255) * 256;
    }
    std::uint8_t tint(TintTable table, int a, int v) const { return tintRow(table, a)[v & 255]; }

    /// The row of 256 results for source value `s` (0..255), indexed by destination.
    const std::uint8_t* blendRow(BlendTable table, int s) const {
        return blendTable(table) + static_cast<std::size_t>(s & 255) * 256;
    }
    std::uint8_t blend(BlendTable table, int s, int d) const { return blendRow(table, s)[d & 255]; }

private:
    struct Table {
        std::once_flag built;
        std::unique_ptr<std::uint8_t[]> values;
    };
    mutable std::array<Table, tintTableCount> tint_;
    mutable std::array<Table, blendTableCount> blend_;
};
