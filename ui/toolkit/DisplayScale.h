#pragma once

#include <string>

/// How many screen pixels show one pixel of the composed images. The program
/// draws at a fixed size; on high-resolution screens the result is enlarged.
class DisplayScale {
public:
    static constexpr double minimum = 1.0;
    static constexpr double maximum = 4.0;

    explicit DisplayScale(double factor = 1.0) : factor_(clamp(factor)) {}

    /// From the screen's resolution: dots per inch ÷ 96 in quarter steps,
    /// reduced until a client area of clientW × clientH fits the screen.
    static DisplayScale automatic(double dpi, int screenWidth, int screenHeight, int clientWidth, int clientHeight);
    /// Reads a setting such as "1.5" or "2"; false for "auto", "" or nonsense.
    static bool parse(const std::string& text, double& factor);

    double factor() const { return factor_; }
    int toScreen(int pixels) const { return static_cast<int>(pixels * factor_ + 0.5); }
    /// Screen pixels back to image pixels, rounding down so that every screen
    /// pixel maps into the image.
    int toImage(int screenPixels) const;

    bool operator==(const DisplayScale&) const = default;

private:
    static double clamp(double f) { return f < minimum || !(f == f) ? minimum : (f > maximum ? maximum : f); }
    double factor_;
};
