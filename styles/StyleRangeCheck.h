#pragma once

#include <string>
#include <vector>

class StyleFile;

/// The values a saved style may hold, so that the file reads back equal and
/// plays. Editing can push values past them (an octave up on a high note, a
/// pattern shortened below its notes); saving checks first and reports.
struct StyleRanges {
    static constexpr int minBpm = 20, maxBpm = 220;
    static constexpr int maxStepsPerBar = 128;
    static constexpr int maxGlobalVol = 200;
    static constexpr int maxCategory = 7;
    static constexpr int maxAutoCymbal = 64;
    static constexpr int maxTrackVol = 100;
    static constexpr int minTrackKey = -120, maxTrackKey = 120;
    static constexpr int maxBreakLength = 100;
    static constexpr int maxPercentVolume = 200;
    static constexpr int maxPatternLength = 1024;
    static constexpr int maxNotesPerPattern = 4096;
    /// Longest note in steps.
    static constexpr double maxNoteLength = 1024.0;
    /// True for the grids a style may use: 2, 3, 4, 6 or 8 steps per beat.
    static bool validStepsPerBeat(int steps);
};

/// One line per value outside its range ("Track 2, note 36;100;4;1: key 140
/// is outside 0..127"); empty when the style may be saved. At most
/// `maxLines` lines, the last one then telling how many more there are.
std::vector<std::string> styleRangeProblems(const StyleFile& style, int maxLines = 12);
