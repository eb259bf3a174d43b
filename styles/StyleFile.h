#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/Llist.h"
#include "files/format/TextStream.h"
#include "styles/StyleTrack.h"

/// One music style: tempo, step grid, volume, category and exactly seven
/// tracks once loaded (track 0 is the drum kit). Stored as a tagged text file
/// whose root block is "Grooveloom Style File"; the style's number comes from
/// the file name (027.gms is style 27), never from the file's contents.
class StyleFile : public TextStream {
public:
    static constexpr const char* fileTag = "Grooveloom Style File";
    /// The largest volume percentage a style may give (global or per track).
    static constexpr int maxLevel = 1000;
    static constexpr int trackCount = 7;
    /// Styles numbered from here on use the newer drum break hits.
    static constexpr int firstNewDrumSetStyle = 320;
    /// Files larger than this are treated as unreadable: a real style is a
    /// few kilobytes, and the cap keeps a stray huge file from stalling start-up.
    static constexpr std::size_t maxFileBytes = std::size_t(4) << 20;

    /// Category indexes.
    enum Category { Pop = 0, Rock = 1, JazzBlues = 2, Synth = 3, Country = 4, World = 5, Extra = 6, Training = 7 };

    StyleFile();

    int fileVersion = 1;
    std::string name;
    int bpm = 120;
    /// Steps per beat: 4 sixteenths, 3 eighth triplets, 6 sixteenth triplets,
    /// 8 thirty-seconds, 2 eighths.
    int stepsPerBeat = 4;
    /// Steps per bar; divided by `stepsPerBeat` it gives the beats per bar.
    int stepsPerBar = 16;
    /// Style volume in percent.
    int globalVol = 100;
    /// Default interval in bars of the automatic crash cymbal; 0 = none.
    int autoCymbal_nthBar = 0;
    int category = Pop;
    Llist<StyleTrack> tracks;
    /// The number spelled by the file's base name; -1 until loaded.
    int styleNumber = -1;

    void exchange() override;

    /// Loads the file at `path` as style `number`. An unreadable, empty or
    /// foreign file (or one over `maxFileBytes`) gives a default style with
    /// seven silent tracks and number -1, and returns false. Never throws.
    bool load(const std::string& path, int number);
    /// The same from text in memory.
    bool loadFromString(std::string_view text, int number);
    /// Reads only what a list of styles shows (name, tempo, grid, volume,
    /// cymbal interval, category) and leaves the tracks empty. It accepts
    /// exactly the texts `loadFromString` accepts, with the same values, at a
    /// small part of the cost. `noteLines` (when given) receives a number of
    /// lines that no pattern of the style has more notes than.
    bool loadHeaderFromString(std::string_view text, int number, int* noteLines = nullptr);

    /// Writes the style whole (atomically). False when it cannot be written.
    bool save(const std::string& path);
    /// The file contents `save` would write.
    std::string saveToString();

    /// True when the bar has three beats.
    bool isThreeFour() const;

    /// Brings the track list to seven tracks with the drum track first, and
    /// every drum track switched on.
    void normaliseTracks();
    /// Recomputes the derived pattern values of every track.
    void analyse();

    /// Resets every field to a default style with no tracks and number -1.
    void reset();

    /// Equal when every stored field, every track and the number are equal.
    bool operator==(const StyleFile& other) const;

    /// The file name the style is saved under: at least three digits ("007.gms").
    static std::string fileNameFor(int styleNumber);
    /// A backup file name: the number, " - ", a time stamp and the extension.
    /// It is not all digits, so the library never loads backups.
    static std::string backupFileNameFor(int styleNumber, long long timeStamp);

private:
    // The checks and limits both ways of reading apply to the header values.
    bool headerIsUsable();
    void keepHeaderWithinLimits();
    void finishLoading(int number);
};
