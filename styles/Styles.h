#pragma once

#include <string>
#include <vector>

#include "common/Llist.h"
#include "styles/StyleFile.h"

/// The library of music styles: every style file of the shipped folder and
/// the user's folder, plus a copy of the style in use.
///
/// A file of the user's folder with the same name as a shipped file replaces
/// it. Only files named with decimal digits and the extension ".gms" are
/// loaded; the digits are the style's number.
///
/// Loading reads every file and checks it, but takes only what a list shows
/// (name, tempo, grid, category); a style's patterns are read when the style
/// is first asked for in full (`styleAt`, `select`, the totals), from the
/// text read at load time.
class Styles {
public:
    /// Values of the `order` argument of `sortedIndex`.
    enum Order { ByName = 0, ByTempo = 1, ByTimeSignature = 2, ByTimeSignatureAndTempo = 3 };

    /// An empty library; call `setFolders` and `loadAll` to fill it.
    Styles();
    /// Loads the styles of the given folders (either may be empty or missing).
    explicit Styles(std::string shippedFolder, std::string userFolder = {});

    void setFolders(std::string shippedFolder, std::string userFolder);
    const std::string& shippedFolder() const { return shippedFolder_; }
    const std::string& userFolder() const { return userFolder_; }

    /// Reloads the whole library from the folders. The current index returns
    /// to 0; the current style copy is left as it was.
    void loadAll();

    /// The style files the last `loadAll` could not read (full paths); they
    /// are not in the library.
    const std::vector<std::string>& unreadableFiles() const { return unreadableFiles_; }
    /// One line naming them (and styles whose patterns were cut to
    /// `StyleArp::maxNotes` notes) for the user; "" when every file was read whole.
    std::string loadNotice() const;

    /// The style at `index`, patterns and all; outside the list a default style.
    const StyleFile& styleAt(int index) const;
    /// What a list of styles shows of the style at `index`: number, name,
    /// tempo, grid, volume, cymbal interval and category. Its tracks may not
    /// be read yet. Outside the list a default style.
    const StyleFile& headerAt(int index) const { return styles_.get(index); }
    /// True once the patterns of the style at `index` have been read.
    bool isRead(int index) const;
    int count() const { return styles_.count(); }

    /// The copy of the selected style that the renderers and editors use.
    StyleFile& currentStyle() { return current_; }
    const StyleFile& currentStyle() const { return current_; }
    int currentIndex() const { return currentIndex_; }

    /// Selects the last style with this number (or index 0 when none has it)
    /// and makes the current style a copy of it.
    void select(int styleNumber);
    /// True when some style has this number.
    bool contains(int styleNumber) const;
    /// Index of the last style with this number, -1 when none.
    int indexOf(int styleNumber) const;
    /// Whether the first style with this number is in 3/4; false when none.
    bool isThreeFour(int styleNumber) const;

    /// The style index at `position` of a sorted order (`Order`; any other
    /// value means by name). 0 when the position is outside the list.
    int sortedIndex(int position, int order) const;

    /// 0 for 4/4 straight, +1 for eighth triplets, +2 for sixteenth
    /// triplets, +10 for 3/4.
    static int timeSignatureRank(const StyleFile& style);
    /// "4/4", "3/4 T", ... in the long form; "", "T", "3/4 16T", ... in the
    /// short form; empty for grids that are neither 3/4 nor 4/4.
    static std::string timeSignatureLabel(const StyleFile& style, bool longForm);

    /// Totals over all styles except those numbered 90 to 109: notes of the
    /// tracks that play, tracks that play (both read every style in full, on
    /// the first call), and styles.
    int totalNotes() const;
    int totalTracks() const;
    int styleCount() const;

    /// The style file names of one folder that the library would load, sorted
    /// without regard to case. A missing or unreadable folder gives none.
    static std::vector<std::string> styleFileNames(const std::string& folder);
    /// The style number a file name spells, or -1 when it is not digits + ".gms".
    static int styleNumberOfFileName(const std::string& fileName);

private:
    void computeTotals() const;
    void buildSortedLists();

    std::string shippedFolder_;
    std::string userFolder_;
    // Headers until read in full; the texts of the styles not read yet (an
    // empty text once read).
    mutable Llist<StyleFile> styles_;
    mutable std::vector<std::string> unread_;
    StyleFile current_;
    std::vector<std::string> unreadableFiles_;
    std::vector<std::string> cappedFiles_;
    int currentIndex_ = 0;
    Llist<int> byName_;
    Llist<int> byTempo_;
    Llist<int> byTimeSignature_;
    Llist<int> byTimeSignatureAndTempo_;
    mutable bool totalsKnown_ = false;
    mutable int totalNotes_ = 0;
    mutable int totalTracks_ = 0;
};
