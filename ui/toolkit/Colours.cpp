/*
 * Converts real-valued channel arithmetic back into packed colours. scale, mix and fromHsv each
 * work out per-channel doubles, pass each one through channel to truncate and limit it, and pack
 * the three with make.
 */
#include "ui/toolkit/Colours.h"

#include <cmath>

int Colours::channel(double value) {
    // Truncation toward zero, then limits, so a negative factor cannot spill
    // into a neighbouring channel of the packed value.
    const int v = static_cast<int>(value);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

int Colours::scale(int colour, double factor) {
    const Rgb c = split(colour);
    // Example: red 200 with factor 1.5 gives 300, which channel cuts to 255; a factor of −0.5
    // gives 0 rather than a negative value.
    return make(channel(c.red * factor), channel(c.green * factor), channel(c.blue * factor));
}

int Colours::mix(int a, int b, double factor) {
    const Rgb ca = split(a);
    const Rgb cb = split(b);
    // Factor 0 gives a and 1 gives b; with a's red 100, b's red 200 and factor 0.25, red is 100 +
    // 25 = 125. Factors outside 0..1 extrapolate and are then limited.
    return make(channel(ca.red + factor * (cb.red - ca.red)), channel(ca.green + factor * (cb.green - ca.green)),
                channel(ca.blue + factor * (cb.blue - ca.blue)));
}

int Colours::fromHsv(double hue, double saturation, double value) {
    double h = std::fmod(hue, 360.0);
    if (h < 0) h += 360.0;
    const double s = saturation < 0 ? 0 : (saturation > 1 ? 1 : saturation);
    const double v = value < 0 ? 0 : (value > 1 ? 1 : value);
    // Hue 150: h / 60 = 2.5, so sector 2 and fraction f 0.5. The % 6 keeps the sector within 0..5
    // when h + 360 rounds to exactly 360.
    const int sector = static_cast<int>(h / 60.0) % 6;
    const double f = h / 60.0 - static_cast<int>(h / 60.0);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    // clang-format off
    switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    // clang-format on
    return make(channel(r * 255), channel(g * 255), channel(b * 255));
}
