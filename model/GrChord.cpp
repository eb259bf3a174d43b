/*
 * Implements a chord whose root and bass are kept as pitch classes 0-11 and whose variant indexes
 * a ChordTypes row. The inputs are normalized at construction and again after a file is read.
 * `autoBass` decides whether the stored bass or the root sounds; names and chord tones are derived
 * from that effective bass and the type table.
 */
#include "model/GrChord.h"

#include "model/ChordTypes.h"

namespace {

// A variant outside 0..rowCount-1 becomes row 0, so every `row` look-up stays inside the table.
int clampedVariant(int variant) { return variant < 0 || variant >= ChordTypes::rowCount ? 0 : variant; }

}  // namespace

GrChord::GrChord(int rootPitch, int variant, int inversion, int bassPitch, bool bassOctave, int len)
    : root(pitchClassOf(rootPitch)),
      variant(clampedVariant(variant)),
      inversion(inversion),
      len(len == -1 ? defaultLength : len),
      bassOctave(bassOctave) {
    if (bassPitch == noBass) {
        bass = root;
    } else {
        bass = pitchClassOf(bassPitch);
    }
    // A bass given as the root's own pitch class means no slash: root 14 with bass 2 both become
    // 2, so `autoBass` is set.
    autoBass = bass == root;
}

void GrChord::transpose(int semitones) {
    // The sum is widened before reduction so that a large shift cannot overflow an int. For
    // example, root 10 plus 5 gives 3.
    root = pitchClassOf(static_cast<long long>(root) + semitones);
    bass = pitchClassOf(static_cast<long long>(bass) + semitones);
}

int GrChord::displayRoot(int visualTransposeKey) const {
    // Shifts down by the instrument's key: root 0 for key 2 is shown as 10.
    return pitchClassOf(static_cast<long long>(root) - visualTransposeKey);
}

int GrChord::displayBass(int visualTransposeKey) const {
    return pitchClassOf(static_cast<long long>(effectiveBass()) - visualTransposeKey);
}

std::string GrChord::chordName(const ChordTypes& types, const ChordNameSettings& settings) const {
    const int shownRoot = displayRoot(settings.visualTransposeKey);
    const int shownBass = displayBass(settings.visualTransposeKey);
    std::string name = ChordTypes::sessionNoteName(shownRoot, settings.sharpFlatMode);
    name += types.typeSymbol(variant, false, settings.altNotation7s5);
    // Both values are shifted by the same key, so the slash appears exactly when the effective
    // bass differs from the root.
    if (shownBass != shownRoot) name += "/" + ChordTypes::sessionNoteName(shownBass, settings.sharpFlatMode);
    return name;
}

Llist<int> GrChord::chordTones(const ChordTypes& types, bool rootlessVoicing, bool rootlessSlashChords) const {
    // The variant is clamped again because the field is public and may have been set outside the
    // table since construction.
    const ChordType& type = types.row(clampedVariant(variant));
    const bool useRootless =
        rootlessVoicing && (rootlessSlashChords || effectiveBass() == root) && !type.rootlessIntervals.empty();
    const Llist<int>& intervals = useRootless ? type.rootlessIntervals : type.intervals;
    Llist<int> tones;
    tones.setCapacity(intervals.count(), false);
    // The tones are not reduced: root 9 with interval 7 gives 16.
    for (int interval : intervals) tones.add(interval + root);
    return tones;
}

bool GrChord::sameChord(const GrChord& a, const GrChord& b) {
    return a.root == b.root && a.effectiveBass() == b.effectiveBass() && a.bassOctave == b.bassOctave &&
           a.variant == b.variant && a.inversion == b.inversion;
}

void GrChord::exchange() {
    value("key", root);
    value("variant", variant);
    value("inversion", inversion);
    value("bass", bass);
    value("autoBass", autoBass);
    value("bassOctave", bassOctave);
    value("len", len);
    // Normalization runs only after every value has been read, so that the stored root and bass
    // are both present.
    if (isReading()) {
        // Files may hold any integer; the flag autoBass is taken as stored.
        root = pitchClassOf(root);
        bass = pitchClassOf(bass);
        variant = clampedVariant(variant);
    }
}

bool GrChord::operator==(const GrChord& other) const {
    // Unlike `sameChord`, this compares the stored bass, the length and the unsaved page marks.
    return root == other.root && bass == other.bass && variant == other.variant && inversion == other.inversion &&
           len == other.len && autoBass == other.autoBass && bassOctave == other.bassOctave &&
           selected == other.selected && moveMark == other.moveMark && preEnd == other.preEnd &&
           postEnd == other.postEnd;
}
