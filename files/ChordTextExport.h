#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "model/GrPage.h"

class ChordTypes;
class GrCore;
class Options;
struct ChordNameSettings;

/// One chord as the chord chart shows it.
struct ChordTextChord {
    std::string name;                  ///< the chord's symbol as the session names it
    int length = GrPage::ticksPerBar;  ///< length in ticks

    bool operator==(const ChordTextChord&) const = default;
};

/// What the chord chart is built from: the session's file name, style,
/// tempo, metre, page sequence and the chords of its 36 pages.
struct ChordTextSession {
    std::string fileName;  ///< full path; empty for an unsaved session
    std::string styleName;
    int tempo = 120;
    bool threeFour = false;  ///< 3/4: a beat is 16 ticks and a bar 3 beats
    Llist<int> sequence;     ///< page indexes in playing order
    std::array<std::vector<ChordTextChord>, 36> pages;

    bool operator==(const ChordTextSession&) const = default;
};

/// The four switches of the chord text export.
struct ChordTextSettings {
    bool pages = true;     ///< page sequence plus each page once
    bool bars = true;      ///< bar lines and beat symbols
    bool fourBars = true;  ///< at most four bars per line
    bool dots = true;      ///< beat symbol "." instead of "/"

    bool operator==(const ChordTextSettings&) const = default;

    static ChordTextSettings fromOptions(const Options& options);
};

/// Builds the plain-text chord chart of a session and writes it.
class ChordTextExport {
public:
    /// The lines of the chart, already spaced out: the first line is empty and
    /// every line is followed by an empty one.
    static Llist<std::string> exportChordsText(const ChordTextSession& session, const ChordTextSettings& settings);

    /// The chart's input from the live session: chord names spelled as the
    /// display spells them, `fileName` the session's file ("" when unsaved).
    static ChordTextSession fromCore(const GrCore& core, const ChordTypes& types, const ChordNameSettings& naming,
                                     const std::string& fileName, const std::string& styleName);

    /// The chord lines of one page (bar mode or plain list).
    static Llist<std::string> pageLines(const std::vector<ChordTextChord>& chords, bool threeFour,
                                        const ChordTextSettings& settings);

    /// The one-character code of page `index`: "1".."9", "0", "A".."Z"; "0"
    /// for anything else.
    static std::string pageName(int index);

    /// Writes `lines`, each followed by a line break, through a temporary
    /// file; false when the file cannot be written.
    static bool write(const std::string& path, const Llist<std::string>& lines, std::string* error = nullptr);
};
