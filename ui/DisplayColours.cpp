/*
 * Maps the display's colour settings to colours: a fixed table of text colours, a darker base
 * derived from a text colour, and per-pitch-class spectrum colours for chord boxes. chordColour
 * chooses among these by the colouring setting and falls back to the base for unknown values.
 */
#include "ui/DisplayColours.h"

#include "ui/toolkit/Colours.h"

int DisplayColours::textColour(int index) {
    switch (index) {
        case 0: return Colours::fromHsv(0, 0.14, 0.89);    // Pale red
        case 1: return Colours::fromHsv(30, 0.16, 0.87);   // Sand
        case 2: return Colours::fromHsv(65, 0.14, 0.85);   // Pastel olive
        case 3: return Colours::make(203, 218, 203);       // Pastel green
        case 4: return Colours::fromHsv(168, 0.11, 0.85);  // Pastel turquoise
        case 5: return Colours::fromHsv(210, 0.15, 0.89);  // Aqua
        case 6: return Colours::make(196, 196, 248);       // Pastel blue
        case 7: return Colours::fromHsv(270, 0.17, 0.92);  // Pastel violet
        case 8: return Colours::make(224, 196, 214);       // Pastel rose
        case 9: return Colours::make(208, 208, 208);       // Gray
        // An out-of-range index recurses once into the fallback case, which lies inside the table,
        // so the recursion ends there.
        default: return textColour(fallbackIndex);
    }
}

int DisplayColours::baseColour(int text) { return Colours::scale(text, 0.6); }

int DisplayColours::spectrumColour(int pc, bool pastel, int look) {
    // Wraps any integer into 0..11, negatives included: -1 gives 11.
    pc = ((pc % 12) + 12) % 12;
    // The hue steps 30 degrees per pitch class, shifted by two steps: pc 0 gets 60, and pc 10
    // starts at 0 before its case adds 7.
    double hue = 30.0 * ((pc + 2) % 12);
    double value = 0.5;
    // Some classes get small hue nudges or brighter values. For example, pc 6 ends at hue 245 and
    // value 0.625.
    switch (pc) {
        case 1: hue -= 5; break;
        case 3: hue += 5; break;
        case 5: value *= 1.1; break;
        case 6:
            value *= 1.25;
            hue += 5;
            break;
        case 7: value *= 1.12; break;
        case 10:
            value *= 1.1;
            hue += 7;
            break;
        default: break;
    }
    // The Arc look dims every spectrum colour by 3 percent.
    if (look == Arc) value *= 0.97;
    return Colours::fromHsv(hue, pastel ? 0.27 : 0.6, value);
}

int DisplayColours::chordColour(int coloring, int look, int text, int index, int pc) {
    const int base = baseColour(text);
    switch (coloring) {
        // Odd-indexed chords are darkened to 0.7 of the base, so neighbouring chords on a page
        // differ.
        case Alternating: return index % 2 == 1 ? Colours::scale(base, 0.7) : base;
        case Spectrum: return spectrumColour(pc, false, look);
        case PastelSpectrum: return spectrumColour(pc, true, look);
        default: return base;
    }
}
