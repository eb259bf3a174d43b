/*
 * Backs the style programmer window, which edits the library's current style in place and shows
 * one track's pattern as a grid of cells. Most note edits end in edited(), which marks the style
 * changed and rebuilds the grid cache from the pattern's notes. Changes that must be heard at once
 * end in reapply(), which re-applies the style to the application before rebuilding. Mouse input
 * is a gridPress followed by gridDrag calls, which share the paint mode, brush and Shift state the
 * press sets. Saving writes to the user folder and reloads the library; confirmLeave asks whether
 * to save, drop or keep editing.
 */
#include "app/StyleProgrammer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "app/AppPaths.h"
#include "app/Grooveloom.h"
#include "app/UserPrompts.h"
#include "files/format/TextConvert.h"
#include "styles/GeneralMidiNames.h"
#include "styles/StyleRangeCheck.h"

namespace {

// Names shown on drum-track rows, indexed by key minus lowestKey; percussionName range-checks the
// key before indexing.
constexpr const char* percussionNames[] = {
    "Ac Bass Drum",  "Bass Drum",     "Side Stick",    "Acoustic Snare", "Hand Clap",      "Electric Snare",
    "Lo Floor Tom",  "Closed Hi-hat", "Hi Floor Tom",  "Pedal Hi-hat",   "Lo Tom",         "Open Hi-hat",
    "Lo-Mid Tom",    "Hi-Mid Tom",    "Crash Cymbal",  "Hi Tom",         "Ride Cymbal",    "Chinese Cymbal",
    "Ride Bell",     "Tambourine",    "Splash Cymbal", "Cowbell",        "Crash Cymbal 2", "Vibraslap",
    "Ride Cymbal 2", "Hi Bongo",      "Lo Bongo",      "Mute Hi Conga",  "Open Hi Conga",  "Lo Conga",
    "Hi Timbale",    "Lo Timbale",    "Hi Agogo",      "Lo Agogo",       "Cabasa",         "Maracas",
    "Short Whistle", "Long Whistle",  "Short Guiro",   "Long Guiro",     "Claves",         "Hi Wood Block",
    "Lo Wood Block", "Mute Cuica",    "Open Cuica",    "Mute Triangle",  "Open Triangle"};

// Labels of the browser categories, in the order categoryName indexes them, each starting with a
// space.
constexpr const char* categoryNames[] = {" Drums", " Bass", " Hit+Inf", " Arp+Bro", " Other"};

/// Range and step of a track table column.
struct ColumnRange {
    int low = 0;
    int high = 0;
    // Amount one click adds or removes; a Ctrl+click in adjustTrackValue uses 1 instead.
    int step = 1;
};

// Clamp limits and click step of an editable column; Mode allows only 0..1 on track 0, the drum
// track, and 0..4 elsewhere. Columns not listed get 0..0 with step 1, and columnField gives them
// no field.
ColumnRange columnRange(int column, int track) {
    switch (column) {
        case StyleProgrammer::VolColumn: return {0, 100, 5};
        case StyleProgrammer::KeyColumn: return {-120, 120, 12};
        case StyleProgrammer::ModeColumn: return {0, track == 0 ? 1 : 4, 1};
        case StyleProgrammer::TypeColumn: return {0, 3, 1};
        case StyleProgrammer::LayerColumn: return {0, 3, 1};
        case StyleProgrammer::BreakLengthColumn: return {0, 100, 1};
        case StyleProgrammer::BreakVolumeColumn: return {0, 200, 5};
        case StyleProgrammer::SusVolumeColumn: return {0, 200, 5};
        default: return {};
    }
}

// Maps a table column to the StyleTrack field it edits; null for any column not listed, such as
// Program, which adjustTrackValue therefore cannot step.
int* columnField(StyleTrack& t, int column) {
    switch (column) {
        case StyleProgrammer::VolColumn: return &t.vol;
        case StyleProgrammer::KeyColumn: return &t.key;
        case StyleProgrammer::ModeColumn: return &t.mode;
        case StyleProgrammer::TypeColumn: return &t.type;
        case StyleProgrammer::LayerColumn: return &t.abc;
        case StyleProgrammer::BreakLengthColumn: return &t.breakLength;
        case StyleProgrammer::BreakVolumeColumn: return &t.breakVolume;
        case StyleProgrammer::SusVolumeColumn: return &t.susVolume;
        default: return nullptr;
    }
}

/// Whether the table shows "-" for this cell: nothing to edit there.
bool cellIsBlank(const StyleTrack& t, int trackIndex, int column) {
    // Track 0 has no program or key of its own.
    if (trackIndex == 0 && (column == StyleProgrammer::ProgramColumn || column == StyleProgrammer::KeyColumn)) {
        return true;
    }
    // Layers apply only to types above Bass.
    if (column == StyleProgrammer::LayerColumn) return t.type <= StyleTrack::Bass;
    // Relies on the column order: every column from BreakLength on is blank on drum-type tracks.
    if (column >= StyleProgrammer::BreakLengthColumn) return t.type == StyleTrack::Drums;
    return false;
}

}  // namespace

// The grid cache holds one cell per column and row, filled by readGrid.
StyleProgrammer::StyleProgrammer(Grooveloom& app) : app_(app), grid_(gridColumns * gridRows) {}

// There is no separate working copy: every edit changes the library's current style directly.
StyleFile& StyleProgrammer::style() { return app_.styles.currentStyle(); }
const StyleFile& StyleProgrammer::style() const { return app_.styles.currentStyle(); }

// Only the mutating accessors normalise; const readers use style().tracks directly and check its
// count instead.
Llist<StyleTrack>& StyleProgrammer::tracks() {
    Llist<StyleTrack>& list = style().tracks;
    // A default style has no tracks until one is loaded; give it its seven.
    if (list.count() < StyleFile::trackCount) style().normaliseTracks();
    return list;
}

// Goes through tracks(), so a style without tracks is given its full set before the selected one
// is taken.
StyleTrack& StyleProgrammer::track() { return tracks().at(selectedTrack_); }

// Does not normalise; callers such as rowLabel first check that the list is long enough.
const StyleTrack& StyleProgrammer::track() const { return style().tracks.get(selectedTrack_); }

// Marks the style changed and refreshes the grid without re-applying the style; edits that must be
// heard at once use reapply() instead.
void StyleProgrammer::edited() {
    modified_ = true;
    readGrid();
}

// Out-of-range indices are clamped rather than refused, so -1 selects track 0.
void StyleProgrammer::selectTrack(int t) {
    selectedTrack_ = std::clamp(t, 0, StyleFile::trackCount - 1);
    readGrid();
}

int StyleProgrammer::soloTrack() const { return app_.band.solo; }

// A solo of -1 means none; applyLevels re-mixes at once so the change is heard.
void StyleProgrammer::setSolo(int t) {
    app_.band.solo = t;
    app_.band.applyLevels(false);
}

void StyleProgrammer::setGridPage(int page) {
    gridPage_ = std::clamp(page, 0, gridPages - 1);
    readGrid();
}

// Chooses how many grid columns are in use from the bar length: 9 steps a bar gives 36, four bars;
// 6, 12 or 24 give 48; any other length, 16 included, gives 64.
int StyleProgrammer::gridSteps() const {
    const int bar = style().stepsPerBar;
    if (bar == 9) return 36;
    if (bar == 6 || bar == 12 || bar == 24) return 48;
    return 64;
}

// Returns a shared empty cell for any position outside the grid, so callers may ask about any
// column and row.
const GridCell& StyleProgrammer::cell(int column, int row) const {
    static const GridCell none;
    if (column < 0 || column >= gridColumns || row < 0 || row >= gridRows) return none;
    return grid_[static_cast<std::size_t>(row * gridColumns + column)];
}

// Rebuilds the cache from scratch: a note lights the cell at row key − lowestKey and column pos −
// firstStep() when both fall inside the shown area. With firstStep() at 64, a note at pos 70 lands
// in column 6, and one at pos 60 is skipped.
void StyleProgrammer::readGrid() {
    std::fill(grid_.begin(), grid_.end(), GridCell{});
    // A style whose tracks were never normalised has nothing to show, so the grid stays empty.
    if (style().tracks.count() <= selectedTrack_) return;
    const StyleArp& arp = pattern();
    const int first = firstStep();
    const int shown = gridSteps();
    for (int i = 0; i < arp.notes.count(); ++i) {
        const StyleNote& note = arp.notes.get(i);
        const int column = note.pos - first;
        const int row = note.key - lowestKey;
        if (column < 0 || column >= shown || row < 0 || row >= gridRows) continue;
        GridCell& c = grid_[static_cast<std::size_t>(row * gridColumns + column)];
        c.velocity = note.vel;
        c.length = note.len;
        // Flags notes that collide with another note of the pattern.
        c.overlap = overlapsOthers(note, i);
    }
}

// Linear search for the note starting at exactly this key and step, -1 when none; addNote never
// adds a second note at a pair already used.
int StyleProgrammer::indexOfNote(int key, int pos) const {
    const Llist<StyleNote>& notes = pattern().notes;
    for (int i = 0; i < notes.count(); ++i) {
        if (notes.get(i).key == key && notes.get(i).pos == pos) return i;
    }
    return -1;
}

// ignoreIndex lets a changed note be tested against the others but not against itself; -1 tests it
// against all.
bool StyleProgrammer::overlapsOthers(const StyleNote& note, int ignoreIndex) const {
    const Llist<StyleNote>& notes = pattern().notes;
    for (int i = 0; i < notes.count(); ++i) {
        if (i != ignoreIndex && notes.get(i).overlaps(note)) return true;
    }
    return false;
}

// Works as a toggle: a note already at this key and step is removed instead, whatever its velocity
// or length, and true is returned. Otherwise a note that would overlap another is refused with
// false.
bool StyleProgrammer::addNote(const StyleNote& note) {
    const int existing = indexOfNote(note.key, note.pos);
    if (existing >= 0) {
        pattern().notes.remove(existing);
        edited();
        return true;
    }
    if (overlapsOthers(note, -1)) return false;
    pattern().notes.add(note);
    edited();
    return true;
}

bool StyleProgrammer::removeNote(int key, int pos) {
    const int index = indexOfNote(key, pos);
    if (index < 0) return false;
    pattern().notes.remove(index);
    edited();
    return true;
}

// The key and position find the old note; the replacement is refused if that note is missing or
// the replacement overlaps any other note.
bool StyleProgrammer::changeNote(int key, int pos, const StyleNote& changed) {
    const int index = indexOfNote(key, pos);
    if (index < 0 || overlapsOthers(changed, index)) return false;
    pattern().notes.at(index) = changed;
    edited();
    return true;
}

// Handles one cell of a press or drag. In paint mode occupied cells are left alone, since addNote
// would toggle them off, and Shift first resets the brush to velocity 100, length 1. In erase mode
// only occupied cells matter.
void StyleProgrammer::paintCell(int column, int row, bool shift) {
    const int key = gridRowKey(row);
    const int pos = firstStep() + column;
    const int index = indexOfNote(key, pos);
    if (paintMode_) {
        if (index >= 0) return;
        if (shift) brush_ = StyleNote{0, 100, 0, 1.0};
        addNote(StyleNote{key, brush_.vel, pos, brush_.len});
    } else if (index >= 0) {
        // Picking a note up makes it the brush; without Shift it also goes.
        brush_ = pattern().notes.get(index);
        if (!shift) removeNote(key, pos);
    }
}

void StyleProgrammer::gridPress(int column, int row, bool right, ClickModifiers mods) {
    if (column < 0 || column >= gridSteps() || row < 0 || row >= gridRows) return;
    const int key = gridRowKey(row);
    const int pos = firstStep() + column;
    const int index = indexOfNote(key, pos);
    // Alt changes the length by half a step, longer on a right click, never below 0.5. Ctrl
    // changes the velocity by 10 within 10..120, so 115 goes to 120 on a right click. On an empty
    // cell either modifier does nothing.
    if ((mods.alt || mods.ctrl) && index >= 0) {
        StyleNote note = pattern().notes.get(index);
        if (mods.alt) note.len = std::max(0.5, note.len + (right ? 0.5 : -0.5));
        else note.vel = std::clamp(note.vel + (right ? 10 : -10), 10, 120);
        // A longer note that would run into the next one of its key is refused.
        changeNote(key, pos, note);
        // Key and position are unchanged, so the lookup finds the note whether or not changeNote
        // accepted the change; the brush takes the note as it now stands.
        brush_ = pattern().notes.get(indexOfNote(key, pos));
        readGrid();
        return;
    }
    if (mods.alt || mods.ctrl) return;
    if (right) {
        // A plain right click sets the strum height from the row: rows up to 36 give 0, and row 40
        // gives 4.
        pattern().strumHeight = std::max(row - 36, 0);
        modified_ = true;
        reapply();
        return;
    }
    // The first cell decides the whole drag: pressing an empty cell paints, and pressing a note
    // erases.
    paintMode_ = index < 0;
    dragging_ = true;
    dragShift_ = mods.shift;
    paintCell(column, row, mods.shift);
    readGrid();
}

void StyleProgrammer::gridDrag(int column, int row) {
    // Acts only after a press inside the grid, and repeats that press's mode and Shift for each
    // cell the pointer enters.
    if (!dragging_ || column < 0 || column >= gridSteps() || row < 0 || row >= gridRows) return;
    paintCell(column, row, dragShift_);
    readGrid();
}

void StyleProgrammer::soloBoxClick(int t) {
    if (t < 0 || t >= StyleFile::trackCount) return;
    // With a solo active, the selected track's box clears it and any other box moves the solo
    // there. With none, only the selected track's box starts one; another box merely selects its
    // track.
    const int solo = soloTrack();
    if (solo >= 0) setSolo(t == selectedTrack_ ? -1 : t);
    else if (t == selectedTrack_) setSolo(t);
    selectTrack(t);
}

// Steps a table value by the column's step, or by 1 with Ctrl, up on a right click and down
// otherwise, clamped to the column's range: volume 50 goes to 55, or to 51 with Ctrl, and 98 stops
// at 100.
void StyleProgrammer::adjustTrackValue(int t, int column, bool right, bool ctrl) {
    if (t < 0 || t >= StyleFile::trackCount) return;
    StyleTrack& target = tracks().at(t);
    // The first track is always the drum kit.
    if (cellIsBlank(target, t, column) || (t == 0 && column == TypeColumn)) return;
    // Program has no field here; setProgram changes it.
    int* field = columnField(target, column);
    if (field == nullptr) return;
    const ColumnRange range = columnRange(column, t);
    const int step = ctrl ? 1 : range.step;
    *field = std::clamp(*field + (right ? step : -step), range.low, range.high);
    // The pedal release goes out on all 16 channels as control change 64 with value 0, not only on
    // the track's own channel.
    if (column == ModeColumn) {
        // A part switched off or changed in kind must not leave a pedal down.
        for (int channel = 0; channel < 16; ++channel) app_.midi.send(0xB0 | channel, 64, 0);
    }
    modified_ = true;
    reapply();
}

void StyleProgrammer::setProgram(int t, int program) {
    // Track 0 and programs outside 0..127 are ignored.
    if (t <= 0 || t >= StyleFile::trackCount || program < 0 || program > 127) return;
    tracks().at(t).prog = program;
    modified_ = true;
    reapply();
}

// Empty for a track the style lacks. The Program column shows "Drums" for track 0 or any drum-type
// track, blank cells show "-", and coded columns show short names, falling back to the number for
// values outside the names.
std::string StyleProgrammer::trackCellText(int t, int column) const {
    if (t < 0 || t >= style().tracks.count()) return {};
    const StyleTrack& tr = style().tracks.get(t);
    if (column == ProgramColumn)
        return t == 0 || tr.type == StyleTrack::Drums ? "Drums" : generalMidiProgramName(tr.prog);
    if (cellIsBlank(tr, t, column)) return "-";
    switch (column) {
        case ModeColumn: {
            static constexpr const char* modes[] = {"Off", "On", "Sus", "Hit", "Inf"};
            return tr.mode >= 0 && tr.mode <= 4 ? modes[tr.mode] : std::to_string(tr.mode);
        }
        case TypeColumn: {
            static constexpr const char* types[] = {"D", "B", "M", "H"};
            return tr.type >= 0 && tr.type <= 3 ? types[tr.type] : std::to_string(tr.type);
        }
        case LayerColumn: {
            static constexpr const char* layers[] = {"[x]", "[a]", "[b]", "[c]"};
            return tr.abc >= 0 && tr.abc <= 3 ? layers[tr.abc] : std::to_string(tr.abc);
        }
        default: {
            // The const_cast is used only to reach a field to read it.
            const int* field = columnField(const_cast<StyleTrack&>(tr), column);
            return field ? std::to_string(*field) : std::string();
        }
    }
}

// Empty outside lowestKey..highestKey; otherwise the name at key − lowestKey.
std::string StyleProgrammer::percussionName(int key) {
    if (key < lowestKey || key > highestKey) return {};
    return percussionNames[key - lowestKey];
}

// Drum tracks name each row's instrument. A VoicedChords track labels key 60 "Chord" and numbers
// keys from 72 up, so 72 is 1 and 75 is 4. Every other row is named by its place in the octave:
// key 64 is "Third", and key 61 is "-".
std::string StyleProgrammer::rowLabel(int row) const {
    const int key = gridRowKey(row);
    if (style().tracks.count() <= selectedTrack_) return {};
    const StyleTrack& t = track();
    if (t.type == StyleTrack::Drums) return percussionName(key);
    if (t.type == StyleTrack::VoicedChords) {
        if (key == 60) return "Chord";
        if (key >= 72) return std::to_string(key - 71);
    }
    switch (key % 12) {
        case 0: return "Root";
        case 4: return "Third";
        case 7: return "Fifth";
        case 9: return "Sixth";
        default: return "-";
    }
}

// A positive tag repeats the notes before that step through the pattern: with tag 4 and length 16,
// a note at 1 is copied to 5, 9 and 13, and notes at 4 or later are dropped. Other tags choose a
// command in the switch, and unknown ones change nothing.
void StyleProgrammer::patternCommand(int tag) {
    StyleTrack& t = track();
    StyleArp& arp = t.arp;
    Llist<StyleNote>& notes = arp.notes;
    if (tag > 0) {
        Llist<StyleNote> kept;
        for (const StyleNote& note : notes) {
            if (note.pos < tag) kept.add(note);
        }
        Llist<StyleNote> result = kept;
        for (const StyleNote& note : kept) {
            for (int pos = note.pos + tag; pos < arp.length; pos += tag) {
                StyleNote copy = note;
                copy.pos = pos;
                result.add(copy);
            }
        }
        notes = std::move(result);
        edited();
        return;
    }
    switch (tag) {
        case DoubleSpeed:
            // Positions are halved with integer division, so pos 5 becomes 2; lengths are halved
            // exactly.
            arp.length /= 2;
            for (StyleNote& note : notes) {
                note.pos /= 2;
                note.len *= 0.5;
            }
            break;
        case HalfSpeed:
            arp.length *= 2;
            for (StyleNote& note : notes) {
                note.pos *= 2;
                note.len *= 2.0;
            }
            break;
        case DoubleNoteLength:
            // Doubles and rounds down to a half step: 0.75 becomes 1.5, and 1.3 becomes 2.5.
            for (StyleNote& note : notes) note.len = std::floor(note.len * 2.0 * 2.0) * 0.5;
            break;
        case HalfNoteLength:
            // Halves and rounds down to a half step: 3 becomes 1.5, and 1.5 becomes 0.5.
            for (StyleNote& note : notes) note.len = std::floor(note.len * 0.5 * 2.0) * 0.5;
            break;
        case OctaveUp:
        case OctaveDown:
        case SemitoneUp:
        case SemitoneDown: {
            const int shift = tag == OctaveUp ? 12 : tag == OctaveDown ? -12 : tag == SemitoneUp ? 1 : -1;
            for (StyleNote& note : notes) note.key += shift;
            break;
        }
        case SwitchFillBassNotes:
        case SwitchFillSusNotes:
        case SwitchFillEmptyChords: {
            // The fill switches live on the track, not the pattern; each flips between 0 and 1 and
            // is re-applied so the band follows at once.
            int& flag = tag == SwitchFillBassNotes  ? t.fillBassNotes
                        : tag == SwitchFillSusNotes ? t.fillSusNotes
                                                    : t.fillEmptyChords;
            flag = flag == 0 ? 1 : 0;
            modified_ = true;
            reapply();
            return;
        }
        case ClearPattern: notes.clear(); break;
        // Display only: neither the style nor its modified flag changes.
        case ShowVelocities:
            showVelocities_ = !showVelocities_;
            readGrid();
            return;
        case TransformTo54: {
            // Never a zero-length pattern, even on a bar shorter than four steps.
            const int q = std::max(1, std::max(1, app_.core.stepsPerBar()) / 4);
            const int bar = std::max(1, app_.core.stepsPerBar());
            Llist<StyleNote> result;
            for (const StyleNote& note : notes) {
                if (note.pos < bar) result.add(note);
            }
            // Only the notes kept from the bar are copied, not the copies being added.
            const int keptCount = result.count();
            for (int i = 0; i < keptCount; ++i) {
                StyleNote note = result.get(i);
                if (note.pos < 3 * q) continue;
                note.pos += q;
                result.add(note);
            }
            notes = std::move(result);
            arp.length = 5 * q;
            arp.kickNotes.clear();
            arp.snareNotes.clear();
            arp.breakHits.clear();
            arp.firstLowNotes.clear();
            arp.firstHighNotes.clear();
            break;
        }
        default: return;
    }
    edited();
}

// Exchanges the selected track with another one whole, pattern and settings alike; the other must
// be 1 or more and differ from the selected track.
void StyleProgrammer::swapTracks(int other) {
    if (other < 1 || other >= StyleFile::trackCount || other == selectedTrack_) return;
    std::swap(tracks().at(selectedTrack_), tracks().at(other));
    modified_ = true;
    reapply();
}

// Text is converted with textToInt; steps per beat and per bar are kept at 1 or more, and the
// tempo is not limited.
void StyleProgrammer::setStyleFields(const std::string& name, const std::string& bpm, const std::string& stepsPerBeat,
                                     const std::string& stepsPerBar) {
    StyleFile& s = style();
    s.name = name;
    s.bpm = textToInt(bpm);
    s.stepsPerBeat = std::max(1, textToInt(stepsPerBeat));
    s.stepsPerBar = std::max(1, textToInt(stepsPerBar));
    modified_ = true;
    reapply();
}

void StyleProgrammer::setPatternLength(const std::string& length) {
    // Stores the length as given, without clamping, and only refreshes the grid.
    pattern().length = textToInt(length);
    edited();
}

// Empty for an unknown category.
const char* StyleProgrammer::categoryName(int category) {
    return category >= 0 && category < categoryCount ? categoryNames[category] : "";
}

// Lists the playing tracks of every style whose pattern fits the category. Drum and bass patterns
// go by type. Of the other types, patterns whose notes all start at step 0, an empty one included,
// are hits; the rest are arpeggios if they strum and others if not.
std::vector<BrowserEntry> StyleProgrammer::browse(int category) const {
    std::vector<BrowserEntry> entries;
    const Styles& library = app_.styles;
    // The selected pattern is compared only when the selected track exists in the current style.
    const bool haveSelected = style().tracks.count() > selectedTrack_;
    for (int i = 0; i < library.count(); ++i) {
        const StyleFile& s = library.styleAt(i);
        for (int t = 0; t < s.tracks.count(); ++t) {
            const StyleTrack& tr = s.tracks.get(t);
            if (tr.mode == StyleTrack::Off) continue;
            bool allAtStart = true;
            for (const StyleNote& note : tr.arp.notes) allAtStart = allAtStart && note.pos == 0;
            bool listed = false;
            switch (category) {
                case DrumPatterns: listed = tr.type == StyleTrack::Drums; break;
                case BassPatterns: listed = tr.type == StyleTrack::Bass; break;
                case HitPatterns: listed = tr.type >= 2 && allAtStart; break;
                case ArpPatterns: listed = tr.type >= 2 && !allAtStart && tr.arp.strumHeight != 0; break;
                case OtherPatterns: listed = tr.type >= 2 && !allAtStart && tr.arp.strumHeight == 0; break;
                default: break;
            }
            if (!listed) continue;
            // The style index is padded to two digits, so entries read like "03:2 | ".
            std::string text = (i < 10 ? "0" : "") + std::to_string(i) + ":" + std::to_string(t) + " | ";
            // ">>>" marks the same pattern as the selected track's, and "@@@" marks the selected
            // track itself.
            if (haveSelected && tr.arp.samePattern(pattern())) text += ">>>";
            if (i == library.currentIndex() && t == selectedTrack_) text += "@@@";
            text += " " + s.name;
            text += tr.type == StyleTrack::Drums ? " Drums" : " : " + generalMidiProgramName(tr.prog);
            // A star marks a pattern some earlier track already has.
            bool earlier = false;
            // Searches all tracks of earlier styles and the tracks before t in this style,
            // stopping at the first match, so the listing grows quadratically with the number of
            // tracks.
            for (int j = 0; j <= i && !earlier; ++j) {
                const StyleFile& other = library.styleAt(j);
                const int end = j == i ? t : other.tracks.count();
                for (int u = 0; u < end && !earlier; ++u) earlier = other.tracks.get(u).arp.samePattern(tr.arp);
            }
            if (earlier) text += "*";
            entries.push_back(BrowserEntry{i, t, std::move(text)});
        }
    }
    return entries;
}

// Replaces the selected track's whole pattern with the source track's, then re-applies; invalid
// indices change nothing.
void StyleProgrammer::copyPattern(int styleIndex, int t) {
    if (styleIndex < 0 || styleIndex >= app_.styles.count()) return;
    const StyleFile& source = app_.styles.styleAt(styleIndex);
    if (t < 0 || t >= source.tracks.count()) return;
    track().arp = source.tracks.get(t).arp;
    modified_ = true;
    reapply();
}

// Re-applies the current style to the application so the band plays the edits, then refreshes the
// grid.
void StyleProgrammer::reapply() {
    app_.applyStyle(-2, true, true, false);
    readGrid();
}

// Packs the time in the classic 32-bit file-date layout. The upper half holds years since 1980
// (clamped to 0..127) from bit 9, the month in bits 5..8 and the day below. The lower half holds
// the hour from bit 11, the minute in bits 5..10 and the seconds halved, so 59 seconds stores 29.
long long StyleProgrammer::packedFileDate(int year, int month, int day, int hour, int minute, int second) {
    const long long date = (static_cast<long long>(std::clamp(year - 1980, 0, 127)) << 9) | (month << 5) | day;
    const long long time = (hour << 11) | (minute << 5) | (second / 2);
    return (date << 16) | time;
}

// Writes nothing while any range problem remains, and needs a known user folder it can create. A
// plain save uses the style's own file name and then reloads the library; a dated save uses a
// backup name built from the local time.
StyleSaveResult StyleProgrammer::save(bool dated) {
    StyleSaveResult result;
    result.problems = styleRangeProblems(style());
    if (!result.problems.empty()) return result;
    const std::string& folder = app_.styles.userFolder();
    if (folder.empty()) {
        result.problems.push_back("No folder for your own styles is known.");
        return result;
    }
    if (!ensureDirectory(folder)) {
        result.problems.push_back("The folder " + folder + " cannot be created.");
        return result;
    }
    std::string name = StyleFile::fileNameFor(style().styleNumber);
    if (dated) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        name = StyleFile::backupFileNameFor(
            style().styleNumber, packedFileDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                local.tm_min, local.tm_sec));
    }
    result.path = folder + "/" + name;
    // The file cannot tell "no layer" from "no layer given" on a track that
    // plays: reading derives the layer from the mode. Derive it now, so the
    // style in use is the one that loads back.
    for (StyleTrack& t : tracks()) {
        // Tracks that are off, or already have a layer, keep theirs; On gets layer B, Sus layer C
        // and any other playing mode layer A.
        if (t.abc != StyleTrack::NoLayer || t.mode == StyleTrack::Off) continue;
        t.abc = t.mode == StyleTrack::On    ? StyleTrack::LayerB
                : t.mode == StyleTrack::Sus ? StyleTrack::LayerC
                                            : StyleTrack::LayerA;
    }
    StyleFile copy = style();
    if (!copy.save(result.path)) {
        result.problems.push_back("The style could not be written to " + result.path + ".");
        // A failed write returns no path.
        result.path.clear();
        return result;
    }
    result.saved = true;
    // A backup is only a copy: the edits stay in the style in use, unsaved.
    if (dated) return result;
    // A plain save clears the modified flag, reloads the library and re-applies the current style,
    // so what plays is what was written.
    modified_ = false;
    app_.styles.loadAll();
    app_.applyStyle(-1, false, true, false);
    readGrid();
    return result;
}

// Returns whether the window may be left. An unmodified style leaves at once. Yes saves, and on
// failure shows the problems and stays. No drops the edits. Cancel or any other answer stays.
bool StyleProgrammer::confirmLeave(UserPrompts& prompts) {
    if (!modified_) return true;
    Prompt question;
    question.title = "Grooveloom";
    question.lines = {"Save changes to style " + std::to_string(style().styleNumber) + "?"};
    question.buttons = PromptButtons::yesNoCancel;
    switch (prompts.ask(question)) {
        case PromptAnswer::yes: {
            const StyleSaveResult saved = save(false);
            if (saved.saved) return true;
            Prompt report;
            report.title = "The style was not saved";
            report.lines = saved.problems;
            prompts.ask(report);
            return false;
        }
        case PromptAnswer::no:
            modified_ = false;
            // The edits are dropped at once, so what plays is the saved style.
            app_.applyStyle(-1, false, true, false);
            readGrid();
            return true;
        default: return false;
    }
}

// Ends any solo and any drag in progress.
void StyleProgrammer::close() {
    setSolo(-1);
    dragging_ = false;
}
