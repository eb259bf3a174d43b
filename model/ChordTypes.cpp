#include "model/ChordTypes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::string_view, 12> flatTokens = {"1",  "b2", "2",  "b3", "3",  "4",
                                                         "b5", "5",  "b6", "6",  "b7", "7"};
constexpr std::array<std::string_view, 12> sharpTokens = {"1",  "#1", "2",  "#2", "3",  "4",
                                                          "#4", "5",  "#5", "6",  "#6", "7"};
constexpr std::array<std::string_view, 12> sharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};
constexpr std::array<std::string_view, 12> flatNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                        "Gb", "G",  "Ab", "A",  "Bb", "B"};

struct RowSource {
    std::string_view symbol;
    std::string_view spelling;
    std::string_view rootless;
    int thirdShift = 0;
    int fifthShift = 0;
    int sixthShift = 0;
};

// The rows in stored index order. Sessions keep a chord's type as its index
// here, so rows are only ever appended, never moved or removed.
constexpr std::array<RowSource, ChordTypes::rowCount> rowSources = {{
    {"maj", "1, 3, 5", ""},
    {"m", "1,b3, 5", "", 0, 0, 1},
    {"+", "1, 3,#5", "", 0, 0, 1},
    {"o", "1,b3,b5", ""},
    {"7", "1, 3, 5,b7", ""},
    {"m7", "1,b3, 5,b7", ""},
    {"M7", "1, 3, 5, 7", ""},
    {"6", "1, 3, 5, 6", ""},
    {"m6", "1,b3, 5, 6", ""},
    {"sus", "1, 4, 5", ""},
    {"sus2", "1, 2, 5", "", -2, 0, 0},
    {"mM7", "1,b3, 5, 7", ""},
    {"7#5", "1, 3,#5,b7", ""},
    {"(b5)", "1, 3,b5", "", 0, 0, 1},
    {"m7b5", "1,b3,b5,b7", ""},
    {"o7", "1,b3,b5,6", ""},
    {"-", "", ""},
    {"-", "", ""},
    {"2", "1, 2, 3, 5", ""},
    {"m2", "1, 2,b3, 5", "", 0, 0, 1},
    {"5", "1, 5", "", -2, 0, 0},
    {"7b5", "1, 3,b5,b7", ""},
    {"M7b5", "1, 3,b5, 7", ""},
    {"7sus", "1, 4, 5,b7", ""},
    {"7b9", "1,b2, 3,b7", "b2, 3, 5,b7"},
    {"7#9", "1,#2, 3,b7", "#2, 3, 5,b7"},
    {"7alt", "1,#2, 3,#5", "#2, 3,#5,b7"},
    {"69", "1, 2, 3, 6", "2, 3, 5, 6"},
    {"m69", "1, 2,b3, 6", "2,b3, 5, 6"},
    {"9", "1, 2, 3,b7", "2, 3, 5,b7"},
    {"m9", "1, 2,b3,b7", "2,b3, 5,b7"},
    {"M9", "1, 2, 3, 7", "2, 3, 5, 7"},
    {"11", "1, 3, 4,b7", "2, 3, 4,b7"},
    {"m11", "1,b3, 4,b7", "2,b3, 4,b7"},
    {"M11", "1, 3, 4, 7", "2, 3, 4, 7"},
    {"13", "1, 3, 6,b7", "2, 3, 6,b7"},
    {"m13", "1,b3, 6,b7", "2,b3, 6,b7"},
    {"M13", "1, 3, 6, 7", "2, 3, 6, 7"},
    {"6sus", "1, 4, 5, 6", ""},
    {"6sus2", "1, 2, 5, 6", ""},
    {"mb6", "", ""},
    {"7sus2", "1, 2, 5,b7", ""},
    {"M7#5", "1, 3,#5, 7", ""},
    {"7#9b5", "", ""},
    {"7b9b5", "", ""},
    {"7b9#5", "", ""},
    {"7b9#9", "", ""},
    {"7b9sus", "", ""},
    {"9b5", "1, 2,3,b5", "2, 3,b5,b7"},
    {"9#5", "1, 2,3,#5", "2, 3,#5,b7"},
    {"m9b5", "1, 2,b3,b5", "2,b3,b5,b7"},
    {"M9b5", "1, 2,b5, 7", "2, 3,b5, 7"},
    {"mM9", "1, 2,b3, 7", "2,b3, 5, 7"},
    {"9sus", "1, 2, 4,b7", "2, 4, 5,b7"},
    {"13sus", "", ""},
    {"13b9", "", ""},
    {"13#9", "", ""},
    {"13#11", "", ""},
}};

void appendSpelling(std::string_view spelling, Llist<int>& out) {
    if (spelling.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = spelling.find(',', start);
        out.add(ChordTypes::parseInterval(
            spelling.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

// One add and one remove per step, for a list without the order flag (its
// remove moves the last element into the hole).
void invertStepByStep(Llist<int>& notes, int steps) {
    // The pitch classes of the voicing, one bit each. They are taken again on
    // every step: the note that leaves may take the last of its class along.
    const auto classesOf = [&notes] {
        unsigned classes = 0;
        for (int note : notes) classes |= 1u << pitchClassOf(note);
        return classes;
    };
    const auto inClasses = [](unsigned classes, int pitch) { return ((classes >> pitchClassOf(pitch)) & 1u) != 0; };
    // Each search ends within twelve semitones because every pitch class of
    // the voicing recurs once per octave.
    for (int step = 0; step < steps; ++step) {
        const unsigned classes = classesOf();
        int pitch = notes.get(notes.top());
        do {
            ++pitch;
        } while (!inClasses(classes, pitch));
        notes.add(pitch);
        notes.remove(0);
    }
    for (int step = 0; step > steps; --step) {
        const unsigned classes = classesOf();
        int pitch = notes.get(0);
        do {
            --pitch;
        } while (!inClasses(classes, pitch));
        notes.insert(pitch, 0);
        notes.remove(notes.top());
    }
}

}  // namespace

ChordTypes::ChordTypes() {
    rows_.setDefaultElement(buildType("-", "", ""));
    rows_.setCapacity(rowCount, false);
    for (const RowSource& source : rowSources) {
        rows_.add(buildType(source.symbol, source.spelling, source.rootless, source.thirdShift, source.fifthShift,
                            source.sixthShift));
    }
}

int ChordTypes::parseInterval(std::string_view token) {
    std::string cleaned;
    for (char c : token) {
        if (static_cast<unsigned char>(c) > 32) cleaned += c;
    }
    for (std::size_t i = 0; i < flatTokens.size(); ++i) {
        if (cleaned == flatTokens[i]) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < sharpTokens.size(); ++i) {
        if (cleaned == sharpTokens[i]) return static_cast<int>(i);
    }
    return 0;
}

ChordType ChordTypes::buildType(std::string_view symbol, std::string_view spelling, std::string_view rootlessSpelling,
                                int thirdShift, int fifthShift, int sixthShift) {
    ChordType type;
    type.symbol = std::string(symbol);
    appendSpelling(spelling, type.intervals);
    appendSpelling(rootlessSpelling, type.rootlessIntervals);
    if (type.intervals.empty()) {
        type.intervals.add(0);
        type.intervals.add(4);
        type.intervals.add(7);
    }
    // Triads get their octave so that every voicing has four voices; the
    // power chord stays at three.
    if (type.intervals.count() <= 3) type.intervals.add(12);
    type.thirdShift = thirdShift;
    type.fifthShift = fifthShift;
    type.sixthShift = sixthShift;

    // The rootless spelling, when there is one, is what richer chords sound
    // like, so it decides how pattern notes bend.
    const Llist<int>& analysed = type.rootlessIntervals.empty() ? type.intervals : type.rootlessIntervals;
    std::array<bool, 12> present{};
    for (int interval : analysed) present[static_cast<std::size_t>(pitchClassOf(interval))] = true;
    if (!present[4]) {
        if (present[5]) type.thirdShift = 1;
        if (present[3]) type.thirdShift = -1;
    }
    if (present[6]) type.fifthShift = -1;
    if (present[8]) type.fifthShift = 1;
    if (present[10]) type.sixthShift = 1;
    if (present[11]) type.sixthShift = 2;
    return type;
}

bool ChordTypes::isSimpleType(int index) {
    return index >= 0 && index < 20 && index != 11 && index != 13 && index != 16 && index != 17;
}

std::string ChordTypes::typeSymbol(int index, bool fullName, bool altNotation7s5) const {
    if (index < 0 || index >= rows_.count()) return "-";
    if (index == 0 && !fullName) return "";
    const std::string& symbol = rows_.get(index).symbol;
    if (altNotation7s5) {
        if (symbol == "7#5") return "+7";
        if (symbol == "9#5") return "+9";
    }
    return symbol;
}

int ChordTypes::mapPatternDegree(int note, int index) const {
    if (index < 0 || index >= rows_.count()) return note;
    const ChordType& type = rows_.get(index);
    switch (pitchClassOf(note)) {
        case 4: return note + type.thirdShift;
        case 7: return note + type.fifthShift;
        case 9: return note + type.sixthShift;
        default: return note;
    }
}

std::string ChordTypes::noteName(int pitchClass, bool useSharps) {
    const auto pc = static_cast<std::size_t>(pitchClassOf(pitchClass));
    return std::string(useSharps ? sharpNames[pc] : flatNames[pc]);
}

std::string ChordTypes::sessionNoteName(int pitch, int sharpFlatMode) {
    return noteName(pitchClassOf(pitch), sharpFlatMode == 1);
}

void ChordTypes::invertVoicing(Llist<int>& notes, int steps) {
    if (notes.count() < 3) return;
    // Each step raises (or lowers) the lowest (highest) note by at least one
    // semitone, so beyond 256 steps every note lies outside the MIDI range
    // anyway; the cap keeps a damaged inversion value from stalling playback.
    steps = std::clamp(steps, -256, 256);
    if (steps == 0) return;
    if (!notes.ordered()) {
        invertStepByStep(notes, steps);
        return;
    }
    const int n = notes.count();
    VoicingInverter inverter(&*notes.begin(), n);
    for (int step = 0; step < steps; ++step) inverter.up();
    for (int step = 0; step > steps; --step) inverter.down();
    // The list is left as its own add (or insert) and remove per step would
    // leave it: the capacity settles after two steps, and the cursor stays on
    // the index of the last note added or inserted.
    int capacity = notes.capacity();
    for (int step = 0; step < std::min(std::abs(steps), 2); ++step) {
        if (n >= capacity) capacity += notes.growthStep();
        if (n < capacity - notes.growthStep()) capacity = n;
    }
    notes.setCapacity(capacity);
    notes.cursor = steps > 0 ? n : 0;
}

VoicingInverter::VoicingInverter(int* first, int count) : first_(first), count_(count) {
    for (int i = 0; i < count_; ++i) {
        const int pc = pitchClassOf(first_[i]);
        ++perClass_[static_cast<std::size_t>(pc)];
        classes_ |= 1u << pc;
    }
}

void VoicingInverter::leave(int note) {
    // The note that leaves may take the last of its class along.
    const int pc = pitchClassOf(note);
    if (--perClass_[static_cast<std::size_t>(pc)] == 0) classes_ &= ~(1u << pc);
}

// Each search ends within twelve semitones because every pitch class of the
// voicing recurs once per octave.
void VoicingInverter::up() {
    if (!moves()) return;
    int* const last = first_ + count_;
    int pitch = last[-1];
    int pc = pitchClassOf(pitch);
    do {
        ++pitch;
        pc = pc == 11 ? 0 : pc + 1;
    } while (((classes_ >> pc) & 1u) == 0);
    ++perClass_[static_cast<std::size_t>(pc)];
    leave(*first_);
    for (int* note = first_; note + 1 != last; ++note) *note = note[1];
    last[-1] = pitch;
}

void VoicingInverter::down() {
    if (!moves()) return;
    int* const last = first_ + count_;
    int pitch = *first_;
    int pc = pitchClassOf(pitch);
    do {
        --pitch;
        pc = pc == 0 ? 11 : pc - 1;
    } while (((classes_ >> pc) & 1u) == 0);
    ++perClass_[static_cast<std::size_t>(pc)];
    leave(last[-1]);
    for (int* note = last - 1; note != first_; --note) *note = note[-1];
    *first_ = pitch;
}
