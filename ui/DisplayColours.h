#pragma once

/// The display's colours: the "Display text color" choices from which texts,
/// frames and chord boxes are derived, and the fill colour of a chord box.
class DisplayColours {
public:
    static constexpr int choiceCount = 10;
    /// The colour that the silver surface and every display text start from.
    static constexpr int fallbackIndex = 6;

    /// The display text colour of choice `index` (0..9); an index outside
    /// the list gives the default choice, "Pastel blue".
    static int textColour(int index);
    /// Frames and chord boxes: the text colour scaled by 0.6.
    static int baseColour(int textColour);

    /// Chord box colourings ("Chord colors").
    enum Coloring { MatchText = 0, Alternating = 1, Spectrum = 2, PastelSpectrum = 3 };
    /// Chord and page looks ("Chord & page look").
    enum Look { Classic = 0, Flat = 1, Arc = 2, Cool = 3 };

    /// The colour of pitch class `pc` (0..11) in a spectrum colouring.
    static int spectrumColour(int pc, bool pastel, int look);
    /// The fill of chord `index` on its page whose shown root is `pc` (root
    /// minus the visual transpose, 0..11).
    static int chordColour(int coloring, int look, int textColour, int index, int pc);
};
