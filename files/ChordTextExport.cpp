/*
 * Builds a plain-text chord chart. fromCore copies the live session's tempo, metre, page sequence
 * and named chords into a ChordTextSession. exportChordsText writes the header lines, then each
 * page's chord lines from pageLines, then spaces every line out with blank ones. write saves the
 * joined lines through a temporary file. The settings choose whether each page is printed once
 * next to the sequence or in playing order, and whether chords are laid out in bars with beat
 * symbols.
 */
#include "files/ChordTextExport.h"

#include "files/Options.h"
#include "files/format/AtomicFile.h"
#include "files/format/TextStream.h"
#include "model/GrCore.h"

namespace {

// Appends one blank unless the line is empty or already ends in a blank.
void addSeparator(std::string& line) {
    if (!line.empty() && line.back() != ' ') line += ' ';
}

// Splits at the last '/', and the folder keeps its slash: "a/b/s.txt" gives "a/b/" and "s.txt". A
// path without a slash is all name and no folder.
void split(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

}  // namespace

ChordTextSettings ChordTextSettings::fromOptions(const Options& options) {
    return {options.exportToText_pages, options.exportToText_bars, options.exportToText_4bars,
            options.exportToText_dots};
}

ChordTextSession ChordTextExport::fromCore(const GrCore& core, const ChordTypes& types, const ChordNameSettings& naming,
                                           const std::string& fileName, const std::string& styleName) {
    ChordTextSession session;
    session.fileName = fileName;
    session.styleName = styleName;
    session.tempo = core.tempo();
    session.threeFour = core.isThreeFour();
    session.sequence = core.pageSequence;
    // The loop runs over the session's 36 pages, so core.pages must hold at least that many.
    for (std::size_t p = 0; p < session.pages.size(); ++p) {
        for (const GrChord& chord : core.pages[p].chords())
            session.pages[p].push_back({chord.chordName(types, naming), chord.len});
    }
    return session;
}

std::string ChordTextExport::pageName(int index) {
    const char code = GrCore::pageCode(index);
    // pageCode's '?' for an index that names no page is printed as "0".
    return std::string(1, code == '?' ? '0' : code);
}

Llist<std::string> ChordTextExport::pageLines(const std::vector<ChordTextChord>& chords, bool threeFour,
                                              const ChordTextSettings& settings) {
    Llist<std::string> out;
    std::string line;
    // Without bars every chord name goes on one line, each followed by a blank, and chord lengths
    // are ignored. An empty page gives one empty line.
    if (!settings.bars) {
        for (const ChordTextChord& chord : chords) line += chord.name + " ";
        out.add(line);
        return out;
    }
    const std::string bar = "|";
    const std::string beat = settings.dots ? "." : "/";
    const int beatTicks = threeFour ? 16 : 12;
    const int beatsPerBar = threeFour ? 3 : 4;
    // n counts the beats written so far on the page; bar lines and four-bar line breaks are placed
    // by it.
    int n = 0;
    for (std::size_t k = 0; k < chords.size(); ++k) {
        const ChordTextChord& chord = chords[k];
        if (line.empty()) {
            line = bar;
        } else if (line != bar && n % beatsPerBar == 0) {
            line += " " + bar;
        }
        addSeparator(line);
        line += chord.name + " ";
        // Integer division by beatTicks: in 4/4 a chord of 48 ticks spans 4 beats and one of 30
        // ticks spans 2.
        int beats = chord.length / beatTicks;
        if (beats < 0) beats = 0;
        if (k + 1 == chords.size()) {
            // The last chord is stretched to fill its bar. In 4/4 with n = 5 and 2 beats, the
            // remainder is 3 and beats becomes 4 + 2 - 3 = 3, so the page ends at beat 8.
            const int remainder = (n + beats) % beatsPerBar;
            if (remainder != 0) beats = beatsPerBar + beats - remainder;
        }
        for (int i = 0; i < beats; ++i) {
            // The first beat is the chord name itself. Each further beat adds a beat symbol, after
            // a bar line when it starts a bar.
            if (i > 0) {
                if (n % beatsPerBar == 0) {
                    addSeparator(line);
                    line += bar;
                }
                addSeparator(line);
                line += beat;
            }
            ++n;
            // With fourBars the line is closed and a new one begun after every 16 beats in 4/4, or
            // 12 in 3/4.
            if (settings.fourBars && n % (4 * beatsPerBar) == 0) {
                addSeparator(line);
                line += bar;
                out.add(line);
                line.clear();
            }
        }
    }
    if (chords.empty()) {
        line = bar;
        for (int i = 0; i < beatsPerBar; ++i) line += " " + beat;
    }
    // A line that fourBars has just flushed is empty here and is not added again.
    if (line != bar && !line.empty()) out.add(line + " " + bar);
    return out;
}

Llist<std::string> ChordTextExport::exportChordsText(const ChordTextSession& session,
                                                     const ChordTextSettings& settings) {
    Llist<std::string> lines;
    std::string folder;
    std::string name;
    split(session.fileName, folder, name);
    // An unsaved session is shown as "[NEW]" and gets no Folder line.
    lines.add("Session: " + (session.fileName.empty() ? std::string("[NEW]") : name));
    if (!session.fileName.empty()) lines.add("Folder: " + folder);
    lines.add("Style: " + session.styleName);
    lines.add("Tempo: " + std::to_string(session.tempo) + " BPM");
    if (settings.pages) {
        std::string text = "Page sequence: ";
        for (int page : session.sequence) text += pageName(page) + " ";
        lines.add(text);
    }
    lines.add(std::string(50, '-'));

    // With the page sequence shown each page is printed once; otherwise the
    // song is printed as it plays, repeats included.
    std::vector<int> printed;
    for (int page : session.sequence) {
        if (settings.pages) {
            bool seen = false;
            for (int p : printed) seen = seen || p == page;
            if (seen) continue;
        }
        printed.push_back(page);
    }
    for (std::size_t j = 0; j < printed.size(); ++j) {
        const int page = printed[j];
        if (settings.pages) {
            lines.add("Page " + pageName(page) + ":");
        } else if (j == 0) {
            lines.add("Chords:");
            lines.add("");
        } else if (settings.bars && settings.fourBars) {
            lines.add("");
        }
        // A sequence entry that names no page plays page 0, so it prints page 0.
        const bool valid = page >= 0 && page < static_cast<int>(session.pages.size());
        lines.appendAll(
            pageLines(session.pages[valid ? static_cast<std::size_t>(page) : 0], session.threeFour, settings));
    }

    Llist<std::string> spaced;
    // One blank line before the first line and one after each line gives 2 × count + 1 lines.
    spaced.setCapacity(2 * lines.count() + 1, false);
    spaced.add("");
    for (const std::string& line : lines) {
        spaced.add(line);
        spaced.add("");
    }
    return spaced;
}

bool ChordTextExport::write(const std::string& path, const Llist<std::string>& lines, std::string* error) {
    return writeFileAtomically(path, joinLines(lines), error);
}
