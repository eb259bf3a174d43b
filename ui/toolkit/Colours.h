#pragma once

/// A colour channel triple split out of a packed colour.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

/// Helpers for packed 24-bit colours: red in the low byte, green in the next,
/// blue in the third. -1 means "no colour" where a key colour is optional.
class Colours {
public:
    static constexpr int none = -1;

    static constexpr int make(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
    static Rgb split(int colour) { return {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255}; }

    /// A channel value cut toward zero to an integer and kept within 0..255.
    static int channel(double value);
    /// Each channel times `factor`, cut to an integer and kept within 0..255.
    static int scale(int colour, double factor);
    /// Each channel a + factor × (b − a), cut to an integer and kept within 0..255.
    static int mix(int a, int b, double factor);
    /// Hue in degrees (any value, taken modulo 360), saturation and value 0..1.
    static int fromHsv(double hue, double saturation, double value);
};
