#pragma once

#include <string>
#include <vector>

#include "styles/StyleFile.h"

class Grooveloom;
class UserPrompts;

/// One cell of the step grid: the note that starts there, if any.
struct GridCell {
    /// 0 = no note.
    int velocity = 0;
    double length = 1.0;
    /// Another note of the same key overlaps this one in time.
    bool overlap = false;
};

/// Modifier keys held during a click on the grid or the track table.
struct ClickModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

/// One entry of the pattern browser.
struct BrowserEntry {
    int styleIndex = 0;  ///< index in the library's list
    int track = 0;
    std::string text;
};

/// The result of saving a style.
struct StyleSaveResult {
    bool saved = false;
    /// The file written, when saved.
    std::string path;
    /// What went wrong: values out of range, or why the file could not be written.
    std::vector<std::string> problems;
};

/// The Style Programmer without its window: edits the library's copy of the
/// current style in place while the accompaniment plays, and saves it to the
/// user's style folder. Every edit marks the copy as modified until it is
/// saved or discarded; the ways that replace the copy ask first (`confirmLeave`).
///
/// Grid coordinates: column c (0..63) is step `firstStep() + c` of the
/// selected track's pattern; row r (0..46) is key 35 + r, row 0 at the bottom.
class StyleProgrammer {
public:
    static constexpr int gridColumns = 64;
    static constexpr int gridRows = 47;
    static constexpr int lowestKey = 35;
    static constexpr int highestKey = lowestKey + gridRows - 1;
    static constexpr int gridPages = 4;
    /// Track table columns (4 is not used).
    // clang-format off
    enum Column { ProgramColumn = 0, VolColumn = 1, KeyColumn = 2, ModeColumn = 3, TypeColumn = 5,
                  LayerColumn = 6, BreakLengthColumn = 7, BreakVolumeColumn = 8, SusVolumeColumn = 9 };
    // clang-format on
    /// Pattern browser categories.
    enum Category { DrumPatterns = 0, BassPatterns = 1, HitPatterns = 2, ArpPatterns = 3, OtherPatterns = 4 };
    /// Tags of the pattern menu's commands (positive tags copy the first n steps).
    // clang-format off
    enum PatternCommand { DoubleSpeed = -1, HalfSpeed = -2, DoubleNoteLength = -3, HalfNoteLength = -4,
                          OctaveUp = -5, OctaveDown = -6, SemitoneUp = -7, SemitoneDown = -8,
                          SwitchFillBassNotes = -9, SwitchFillSusNotes = -10, SwitchFillEmptyChords = -11,
                          ClearPattern = -12, ShowVelocities = -13, TransformTo54 = -14 };
    // clang-format on

    explicit StyleProgrammer(Grooveloom& app);

    /// The style being edited: the library's current copy.
    StyleFile& style();
    const StyleFile& style() const;
    /// The selected track and its pattern.
    StyleTrack& track();
    const StyleTrack& track() const;
    StyleArp& pattern() { return track().arp; }
    const StyleArp& pattern() const { return track().arp; }

    // Window state.
    int selectedTrack() const { return selectedTrack_; }
    void selectTrack(int track);
    int soloTrack() const;
    int gridPage() const { return gridPage_; }
    /// F1..F4: shows steps G x page onwards.
    void setGridPage(int page);
    bool showVelocities() const { return showVelocities_; }
    const StyleNote& brush() const { return brush_; }

    /// Steps the grid shows: 36 for 9 steps per bar, 48 for 6, 12 or 24, else 64.
    int gridSteps() const;
    int firstStep() const { return gridSteps() * gridPage_; }
    /// The grid as last read from the pattern (`readGrid` runs after every command).
    const GridCell& cell(int column, int row) const;
    void readGrid();

    // The grid's mouse commands.
    /// A button press on a cell; `right` for the right button.
    void gridPress(int column, int row, bool right, ClickModifiers mods);
    /// The pointer entered a cell while a button is held.
    void gridDrag(int column, int row);
    void gridRelease() { dragging_ = false; }

    /// Adds a note to the selected pattern. A note of that key already at that
    /// step is removed instead (the grid cell toggles). A note overlapping
    /// another of the same key is refused: false, nothing changes.
    bool addNote(const StyleNote& note);
    /// Removes the note of `key` at step `pos`; false when there is none.
    bool removeNote(int key, int pos);
    /// Changes the note of `key` at `pos` to `changed`; refused (false) when
    /// it would overlap another note of the same key.
    bool changeNote(int key, int pos, const StyleNote& changed);

    // Track table.
    /// A click on the solo box of `track`: toggles solo for the selected track,
    /// and selects the track.
    void soloBoxClick(int track);
    /// A click on a value cell: right adds the column's step, left subtracts
    /// it (Ctrl: 1), limited to the column's range; then the style is re-applied.
    void adjustTrackValue(int track, int column, bool right, bool ctrl);
    void setProgram(int track, int program);
    /// The text a table cell shows.
    std::string trackCellText(int track, int column) const;
    /// The row label of grid row `row` for the selected track.
    std::string rowLabel(int row) const;
    /// "Ac Bass Drum" .. "Open Triangle" for keys 35..81, "" otherwise.
    static std::string percussionName(int key);

    // Menus.
    void patternCommand(int tag);
    /// Exchanges every field and the pattern of the selected track with `other` (1..6).
    void swapTracks(int other);

    // Fields.
    /// Enter in a style field: stores all four (numbers read leniently) and re-applies.
    void setStyleFields(const std::string& name, const std::string& bpm, const std::string& stepsPerBeat,
                        const std::string& stepsPerBar);
    /// Enter in the pattern length field.
    void setPatternLength(const std::string& length);

    // Pattern browser.
    static constexpr int categoryCount = 5;
    static const char* categoryName(int category);
    std::vector<BrowserEntry> browse(int category) const;
    /// Copies the pattern of `track` of library style `styleIndex` into the
    /// selected track and re-applies.
    void copyPattern(int styleIndex, int track);

    /// Applies the edited copy again (it is heard from the next step on) with its tempo.
    void reapply();

    /// True while the copy holds edits that are neither saved nor discarded.
    bool modified() const { return modified_; }

    /// Writes the style to the user's style folder under its number (with
    /// `dated`, a backup named with the number and a time stamp), after
    /// checking every value's range; then reloads the library and applies the
    /// session's style again. Nothing is written when a value is out of range.
    StyleSaveResult save(bool dated = false);
    /// Asks "Save changes to style N?" when the copy holds edits. Yes saves
    /// (a failed save is reported and counts as Cancel), No discards the
    /// edits; true when the caller may go on and replace the style.
    bool confirmLeave(UserPrompts& prompts);
    /// Closing the window: solo ends and the levels are applied again.
    void close();

    /// The packed date-and-time integer of a backup name (two-second steps).
    static long long packedFileDate(int year, int month, int day, int hour, int minute, int second);

private:
    void edited();
    Llist<StyleTrack>& tracks();
    int gridRowKey(int row) const { return lowestKey + row; }
    int indexOfNote(int key, int pos) const;
    bool overlapsOthers(const StyleNote& note, int ignoreIndex) const;
    void paintCell(int column, int row, bool shift);
    void setSolo(int track);

    Grooveloom& app_;
    int selectedTrack_ = 0;
    int gridPage_ = 0;
    bool showVelocities_ = false;
    StyleNote brush_{0, 100, 0, 1.0};
    bool paintMode_ = false;
    bool dragging_ = false;
    bool dragShift_ = false;
    bool modified_ = false;
    std::vector<GridCell> grid_;
};
