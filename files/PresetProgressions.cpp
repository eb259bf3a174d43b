/*
 * Holds a fixed table of named chord progressions and turns an entry into `GrChord`s only when
 * asked. Entries named "-" are menu separators with no chords. `windowLines` builds the menu text
 * with a parallel list of table indexes, so a picked line maps back to its entry.
 * `presetProgression` splits an entry's chord text at ", " and hands each piece to `parseChord`.
 * That reads the root, an optional slash bass, an optional "!" and length, then looks up the rest
 * among the symbols of `types_`. A piece that fails to parse is dropped without a sign, so the
 * list can be shorter than the text.
 */
#include "files/PresetProgressions.h"

#include <array>
#include <cctype>
#include <sstream>

#include "model/ChordTypes.h"

namespace {

struct Entry {
    const char* name;
    const char* chords;  // chords separated by ", "; a number after a chord is its length in ticks
};

// "!" after a chord marks the only chords with an inversion (-1).
constexpr std::array<Entry, PresetProgressions::count> table = {{
    {"C F", "C, F"},
    {"C G", "C, G"},
    {"C Fm", "C, Fm"},
    {"C Gm", "C, Gm"},
    {"C Am", "C, Am"},
    {"Cm Fm", "Cm, Fm"},
    {"-", ""},
    {"Three-Chord Trick - C C F G", "C, C, F, G"},
    {"Three-Chord Trick - C F G G", "C, F, G, G"},
    {"Three-Chord Trick - C F G F", "C, F, G, F"},
    {"Three-Chord Trick - C F G C", "C, F, G, C"},
    {"Three-Chord Trick - C F C G", "C, F, C, G"},
    {"C Bb F", "C 96, Bb, F"},
    {"-", ""},
    {"C Am F G", "C, Am, F, G"},
    {"C Am Dm G", "C, Am, Dm, G"},
    {"C G Am F", "C, G, Am, F"},
    {"C Em F G", "C, Em, F, G"},
    {"Am F C G", "Am, F, C, G"},
    {"C D F C", "C, D, F, C"},
    {"Cm Cm Fm G", "Cm, Cm, Fm, G"},
    {"Cm Fm G Cm", "Cm, Fm, G, Cm"},
    {"-", ""},
    {"Twelve-Bar Blues", "C7 192, F7 96, C7 96, G7, F7, C7 96"},
    {"Twelve-Bar Blues 2", "C7, F7, C7 96, F7 96, C7 96, G7, F7, C7 96"},
    {"Twelve-Bar Blues - Major", "C 192, F 96, C 96, G, F, C 96"},
    {"Minor Blues", "Cm7 192, Fm7 96, Cm7 96, Ab7, G7, Cm7 96"},
    {"Sixteen-Bar Blues", "C7 192, F7 96, C7 96, F7 96, C7 96, G7, F7, C7 96"},
    {"Sixteen-Bar Blues 2", "C7 192, F7 96, C7 96, G7, F7, G7, F7, G7, F7, C7 96"},
    {"Eight-Bar Blues", "C7 96, F7 96, C7, G7, C7 96"},
    {"-", ""},
    {"Jazz - Basic", "CM7, Am7, Dm7, G7"},
    {"Jazz - Basic 2", "CM7, Dbo7, Dm7, G7"},
    {"Jazz - Basic 3", "CM7, Ebo7, Dm7, G7"},
    {"Jazz - Basic 4", "Dm7, G7, CM7, Ebo7"},
    {"Cm9 Fm9", "Cm9 96, Fm9 96"},
    {"CM9 GM9", "CM9 96, GM9 96"},
    {"Dm9 G13 CM9 Am11", "Dm9, G13, CM9, Am11"},
    {"CM9 Dm9 G7alt", "CM9 96, Dm9, G7alt"},
    {"Jazz Ballad (8 Bars)", "Cm7, Fm7, Bb7, EbM7, AbM7, Dm7b5, Fm6/G, G7"},
    {"Jazz Modulation Loop (12 Bars)", "Cm7b5, F7, Dm7b5, G7, Em7b5, A7, Gbm7b5, B7, Abm7b5, Db7, Bbm7b5, Eb7"},
    {"-", ""},
    {"Passamezzo Antico", "Am, G, Am, E, C, G, Am 24, E 24, Am"},
    {"Gregory Walker", "C, F, C, G, C, F, C 24, G 24, C"},
    {"American Gregory Walker", "C, F 24, C 24, C, G, C, F 24, C 24, C 24, G 24, C"},
    {"La Folia", "Am, E7, Am, G, C, G, Am, E7, Am, E7, Am, G, C, G, Am 24, E7 24, Am"},
    {"Ragtime (4 Bars)", "C, A7, D7, G7"},
    {"Ragtime (16 Bars)", "C, A7, D7 24, G7 24, C, C, A7, D7, G7, C, C7, F, Gbo7, C, A7, D7 24, G7 24, C"},
    {"Flamenco", "Am, G, F, E"},
    {"Folk (2 Bars)", "C, G7"},
    {"Folk (4 Bars)", "C, G7, C, G7 24, C 24"},
    {"-", ""},
    {"Circle Progression (4 Bars)", "Am7, D7, GM7, CM7"},
    {"Circle Progression (8 Bars)", "C, F, Bo, Em, Am, Dm, G, C"},
    {"Line Cliche - Major", "C, C6, CM7, C6"},
    {"Line Cliche - Augmented", "C, C+, C6, C+"},
    {"Line Cliche - Minor", "Cm, Ab/C, Cm6, Ab/C"},
    {"Perfect Fourths", "C, F, Bb, Eb, Ab, Db, Gb, B, E, A, D, G"},
    {"-", ""},
    {"Descent - Major (4 Bars)", "C, G/B, C/A, G"},
    {"Descent - Major 2 (4 Bars)", "C, C/B, C/A, C/G"},
    {"Descent - Minor (4 Bars)", "Cm, Gm/Bb, Cm/Ab, Gm"},
    {"Descent - Minor 2 (4 Bars)", "Cm, Cm/Bb, Cm/A, Cm/Ab"},
    {"Ascent - Major (4 Bars)", "C, Dm, Em, F"},
    {"Ascent - Major 2 (4 Bars)", "C, F/D, C/E, F"},
    {"Ascent - Minor (4 Bars)", "Cm, Fm/D, Cm/Eb, Fm"},
    {"Ascent - Minor 2 (4 Bars)", "Cm, Cm/D, Cm/Eb, Cm/F"},
    {"-", ""},
    {"Descent - Major (8 Bars)", "C, G/B, F/A, C/G, F, C/E, F/D, G"},
    {"Descent - Minor (8 Bars)", "Cm, Cm/Bb, Cm/A, Cm/Ab, Fm/G, G7/F, Cm/Eb, G7/D"},
    {"Valley (8 Bars)", "C, G/B, F/A!, C/G, F, C/G, F/A!, G/B"},
    {"Symmetric Hill (8 Bars)", "C, F/D, C/E, F, F, C/E, F/D, C"},
    {"Diminished Descent (12 Bars)", "C6, Co, Bb6, Bbo, Ab6, Abo, Gb6, Gbo, E6, Eo, D6, Do"},
    {"-", ""},
    {"Sus2 Slash (4 Bars)", "Csus2, Csus2/Bb, Csus2/F 96"},
    {"Sus2 Slash 2 (4 Bars)", "Csus2, Csus2/Bb, Csus2/F 72, Csus2/Bb 24"},
    {"Sus2 Slash 3 (4 Bars)", "Csus2 96, Csus2/F, Csus2/Bb"},
    {"Sus2 Slash 4 (4 Bars)", "Csus2, Csus2/D, Csus2/Eb, Csus2/F"},
}};

// Reads a note name ("C", "Bb", "F#") at the front of `text`; -1 when none.
int takeNote(std::string& text) {
    // Pitch classes counted from C = 0, indexed by the letter's distance from 'A': 'A' gives 9,
    // 'C' gives 0, 'G' gives 7.
    static constexpr std::array<int, 7> letters = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return -1;
    int pitch = letters[static_cast<std::size_t>(text[0] - 'A')];
    std::size_t used = 1;
    // Only the second character is checked for an accidental, and a lowercase 'b' always counts as
    // a flat: "Bb" gives 11 - 1 = 10, "F#" gives 5 + 1 = 6.
    if (text.size() > 1 && text[1] == 'b') pitch -= 1, used = 2;
    if (text.size() > 1 && text[1] == '#') pitch += 1, used = 2;
    // The note is cut off so the caller goes on with the type suffix: "Bbm7" leaves "m7", "C"
    // leaves "".
    text.erase(0, used);
    return pitchClassOf(pitch);
}

}  // namespace

bool PresetProgressions::parseChord(const std::string& text, GrChord& chord) const {
    std::istringstream words(text);
    std::string symbol;
    int length = GrChord::defaultLength;
    // The first word is the chord symbol and an optional second word its length: "C7 192" gives
    // 192 ticks.
    words >> symbol;
    // A failed number extraction writes 0 to `length`, so it is set back to the default: "G7"
    // alone gets `GrChord::defaultLength`.
    if (!(words >> length)) length = GrChord::defaultLength;
    int inversion = 0;
    // A trailing "!" asks for inversion -1 and is removed before parsing, so "F/A!" parses as
    // "F/A".
    if (!symbol.empty() && symbol.back() == '!') {
        inversion = -1;
        symbol.pop_back();
    }
    const int root = takeNote(symbol);
    if (root < 0) return false;
    int bass = GrChord::noBass;
    // A slash bass must be a complete note: "Ab/C" gives root 8 and bass 0, while "C/Ax" is
    // rejected because text remains after the note.
    const std::size_t slash = symbol.find('/');
    if (slash != std::string::npos) {
        std::string bassText = symbol.substr(slash + 1);
        bass = takeNote(bassText);
        if (bass < 0 || !bassText.empty()) return false;
        // The bass part is cut off so only the type suffix ("" for "Ab/C", "m" for "Cm/Bb") is
        // matched against the type symbols.
        symbol.erase(slash);
    }
    int variant = -1;
    // The loop stops at the first type whose symbol equals the suffix, so with duplicate symbols
    // the lowest index wins; "-" is never matched.
    for (int i = 0; i < types_.count() && variant < 0; ++i) {
        const std::string own = types_.typeSymbol(i, false, false);
        if (own == symbol && own != "-") variant = i;
    }
    if (variant < 0) return false;
    chord = GrChord(root, variant, inversion, bass, false, length);
    return true;
}

std::string PresetProgressions::name(int index) const {
    // An index outside 0 to `count - 1` gives an empty name rather than failing.
    return index >= 0 && index < count ? table[static_cast<std::size_t>(index)].name : std::string();
}

std::string PresetProgressions::presetProgression(int index, bool withChords, Llist<GrChord>& chords) const {
    // The list is cleared only when chords are wanted, so with `withChords` false the caller's
    // list is left as it was; an index out of range then returns an empty name with an empty list.
    if (withChords) chords.clear();
    if (index < 0 || index >= count) return {};
    const Entry& entry = table[static_cast<std::size_t>(index)];
    if (withChords) {
        std::string rest = entry.chords;
        // Separator entries have empty chord text, so they give no chords.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(", ");
            GrChord chord;
            if (parseChord(rest.substr(0, comma), chord)) chords.add(chord);
            // When no ", " remains, `substr(0, npos)` took the whole rest as the last chord and
            // the rest becomes empty, which ends the loop.
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 2);
        }
    }
    return entry.name;
}

Llist<std::string> PresetProgressions::windowLines(Llist<int>& indexes) const {
    Llist<std::string> lines;
    indexes.clear();
    for (int i = 0; i < count; ++i) {
        const std::string entry = name(i);
        // A separator is skipped when it would be the first line or follow another separator, so
        // the menu never starts with one or doubles them; `indexes` still maps each kept line to
        // its table index.
        if (entry == "-" && (lines.empty() || lines.get(lines.top()) == "-")) continue;
        lines.add(entry);
        indexes.add(i);
    }
    return lines;
}
