/*
 * Works out the factor between image pixels and screen pixels, either from the screen's resolution
 * or from a text setting, and converts screen pixels back to image pixels.
 */
#include "ui/toolkit/DisplayScale.h"

#include <charconv>
#include <cmath>

DisplayScale DisplayScale::automatic(double dpi, int screenWidth, int screenHeight, int clientWidth, int clientHeight) {
    // Example: 144 dpi gives 1.5 × 4 = 6, so 1.5; 120 dpi gives 5, so 1.25. The 0.01 lets a value
    // just under a quarter step count as that step.
    double factor = dpi > 0 ? std::floor(dpi / 96.0 * 4.0 + 0.01) / 4.0 : 1.0;
    factor = clamp(factor);
    // Example: an 800×600 client on a 1366×768 screen at 2 is too large, and so are 1.75 and 1.5
    // (900 > 768); 1.25 gives 1000×750, which fits. The factor never drops below minimum, even if
    // the client still does not fit.
    while (factor > minimum && (clientWidth * factor > screenWidth || clientHeight * factor > screenHeight))
        factor -= 0.25;
    return DisplayScale(factor);
}

bool DisplayScale::parse(const std::string& text, double& factor) {
    if (text.empty() || text == "auto") return false;
    // from_chars reads a point whatever the locale says.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The negated range test also rejects NaN, and the end check rejects trailing text such as
    // "2x".
    if (error != std::errc() || end != text.data() + text.size() || !(value >= minimum && value <= maximum))
        return false;
    factor = value;
    return true;
}

// With factor 1.5, screen pixel 100 gives 66.67, which is rounded down to 66.
int DisplayScale::toImage(int screenPixels) const { return static_cast<int>(std::floor(screenPixels / factor_)); }
