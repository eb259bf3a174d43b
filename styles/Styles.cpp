#include "styles/Styles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <utility>

#include "files/format/AtomicFile.h"

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The order of the lower-case names (bytes compared as unsigned, as strings
// compare), without making them.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // a fixed order for names that differ only in case
}

// A file of `folder` (never empty) by name, as std::filesystem joins them.
std::string filePath(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The style returned for indexes outside the library: a default style with
// the seven silent tracks every loaded style has, so callers that walk the
// tracks of "the style at index 0" of an empty library find them.
StyleFile silentStyle() {
    StyleFile style;
    style.normaliseTracks();
    style.analyse();
    return style;
}

template <class Key>
void stableSortBy(Llist<int>& order, const Llist<StyleFile>& styles, Key key) {
    std::vector<int> indexes(order.begin(), order.end());
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int a, int b) { return key(styles.get(a)) < key(styles.get(b)); });
    order.clear();
    order.setCapacity(static_cast<int>(indexes.size()), false);
    for (int index : indexes) order.add(index);
}

}  // namespace

Styles::Styles() : styles_(silentStyle()), current_(silentStyle()) {}

Styles::Styles(std::string shippedFolder, std::string userFolder) : Styles() {
    setFolders(std::move(shippedFolder), std::move(userFolder));
    loadAll();
}

void Styles::setFolders(std::string shippedFolder, std::string userFolder) {
    shippedFolder_ = std::move(shippedFolder);
    userFolder_ = std::move(userFolder);
}

int Styles::styleNumberOfFileName(const std::string& fileName) {
    if (fileName.size() < 5) return -1;
    const std::string base = fileName.substr(0, fileName.size() - 4);
    if (lowerCase(fileName.substr(fileName.size() - 4)) != ".gms") return -1;
    long long number = 0;
    for (char c : base) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) return -1;
    }
    return static_cast<int>(number);
}

std::vector<std::string> Styles::styleFileNames(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (styleNumberOfFileName(name) < 0) continue;
        // A regular file, or a link to one; the type is asked for only when
        // the folder's listing does not tell.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = ::stat(filePath(folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

void Styles::loadAll() {
    styles_.clear();
    unread_.clear();
    // A file of the user's folder replaces the shipped file of the same name.
    std::map<std::string, std::string> pathByName;
    for (const std::string& name : styleFileNames(shippedFolder_)) pathByName[name] = filePath(shippedFolder_, name);
    for (const std::string& name : styleFileNames(userFolder_)) pathByName[name] = filePath(userFolder_, name);
    std::vector<std::pair<std::string, std::string>> files(pathByName.begin(), pathByName.end());
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
    styles_.setCapacity(static_cast<int>(files.size()), false);
    unread_.reserve(files.size());
    unreadableFiles_.clear();
    cappedFiles_.clear();
    for (const auto& [name, path] : files) {
        StyleFile style;
        const int number = styleNumberOfFileName(name);
        std::string text;
        int noteLines = 0;
        // A style that cannot be read would play silence under a number of
        // its own; it is left out, and named in the notice. The header check
        // refuses exactly what a full read refuses, so this is decided here.
        if (!readWholeFile(path, text, StyleFile::maxFileBytes) ||
            !style.loadHeaderFromString(text, number, &noteLines)) {
            unreadableFiles_.push_back(path);
            continue;
        }
        // Only a file with that many note lines can have a pattern cut short;
        // it is read in full now, so that the notice names it at start.
        if (noteLines > StyleArp::maxNotes) {
            style.loadFromString(text, number);
            text.clear();
            for (const StyleTrack& track : style.tracks) {
                if (track.arp.notesCapped) {
                    cappedFiles_.push_back(path);
                    break;
                }
            }
        }
        styles_.add(std::move(style));
        unread_.push_back(std::move(text));
    }
    currentIndex_ = 0;
    totalsKnown_ = false;
    buildSortedLists();
}

std::string Styles::loadNotice() const {
    std::string notice;
    if (!unreadableFiles_.empty()) {
        notice = unreadableFiles_.size() == 1 ? "A style file could not be read and was left out: "
                                              : "Style files that could not be read were left out: ";
        for (std::size_t i = 0; i < unreadableFiles_.size(); ++i) notice += (i > 0 ? ", " : "") + unreadableFiles_[i];
        notice += ".";
    }
    if (!cappedFiles_.empty()) {
        notice += notice.empty() ? "" : " ";
        notice += "Patterns with more than " + std::to_string(StyleArp::maxNotes) + " notes were cut short in: ";
        for (std::size_t i = 0; i < cappedFiles_.size(); ++i) notice += (i > 0 ? ", " : "") + cappedFiles_[i];
        notice += ".";
    }
    return notice;
}

namespace {

// Styles 90 to 109 are not part of the music library proper.
bool countsInTotals(const StyleFile& style) { return style.styleNumber < 90 || style.styleNumber > 109; }

}  // namespace

void Styles::computeTotals() const {
    if (totalsKnown_) return;
    totalNotes_ = 0;
    totalTracks_ = 0;
    for (int i = 0; i < styles_.count(); ++i) {
        if (!countsInTotals(styles_.get(i))) continue;
        for (const StyleTrack& track : styleAt(i).tracks) {
            if (track.mode == StyleTrack::Off) continue;
            totalNotes_ += track.arp.notes.count();
            ++totalTracks_;
        }
    }
    totalsKnown_ = true;
}

int Styles::totalNotes() const {
    computeTotals();
    return totalNotes_;
}

int Styles::totalTracks() const {
    computeTotals();
    return totalTracks_;
}

int Styles::styleCount() const {
    int count = 0;
    for (const StyleFile& style : styles_) count += countsInTotals(style);
    return count;
}

void Styles::buildSortedLists() {
    byName_.clear();
    for (int i = 0; i < styles_.count(); ++i) byName_.add(i);
    // std::string compares character codes as unsigned bytes, so "Z" < "a".
    stableSortBy(byName_, styles_, [](const StyleFile& s) -> const std::string& { return s.name; });
    const auto tempo = [](const StyleFile& s) { return s.bpm; };
    const auto rank = [](const StyleFile& s) { return timeSignatureRank(s); };
    byTempo_.copy(byName_);
    stableSortBy(byTempo_, styles_, tempo);
    byTimeSignature_.copy(byName_);
    stableSortBy(byTimeSignature_, styles_, rank);
    byTimeSignatureAndTempo_.copy(byName_);
    stableSortBy(byTimeSignatureAndTempo_, styles_, tempo);
    stableSortBy(byTimeSignatureAndTempo_, styles_, rank);
}

const StyleFile& Styles::styleAt(int index) const {
    if (!isRead(index)) {
        StyleFile& style = styles_.at(index);
        std::string text = std::move(unread_[static_cast<std::size_t>(index)]);
        unread_[static_cast<std::size_t>(index)].clear();
        // The header of this text was accepted at load time, so the full read succeeds.
        style.loadFromString(text, style.styleNumber);
    }
    return styles_.get(index);
}

bool Styles::isRead(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= unread_.size()) return true;
    return unread_[static_cast<std::size_t>(index)].empty();
}

int Styles::indexOf(int styleNumber) const {
    for (int i = styles_.top(); i >= 0; --i) {
        if (styles_.get(i).styleNumber == styleNumber) return i;
    }
    return -1;
}

bool Styles::contains(int styleNumber) const { return indexOf(styleNumber) >= 0; }

void Styles::select(int styleNumber) {
    currentIndex_ = std::max(indexOf(styleNumber), 0);
    current_ = styleAt(currentIndex_);
}

bool Styles::isThreeFour(int styleNumber) const {
    for (const StyleFile& style : styles_) {
        if (style.styleNumber == styleNumber) return style.isThreeFour();
    }
    return false;
}

int Styles::sortedIndex(int position, int order) const {
    switch (order) {
        case ByTempo: return byTempo_.get(position);
        case ByTimeSignature: return byTimeSignature_.get(position);
        case ByTimeSignatureAndTempo: return byTimeSignatureAndTempo_.get(position);
        default: return byName_.get(position);
    }
}

int Styles::timeSignatureRank(const StyleFile& style) {
    const int s = style.stepsPerBeat;
    int rank = s == 6 ? 2 : s == 3 ? 1 : 0;
    if (style.stepsPerBar == 3 * s) rank += 10;
    return rank;
}

std::string Styles::timeSignatureLabel(const StyleFile& style, bool longForm) {
    const int s = style.stepsPerBeat;
    const int b = style.stepsPerBar;
    const bool three = b == 3 * s;
    if ((!three && b != 4 * s) || (s != 2 && s != 3 && s != 4 && s != 6 && s != 8)) return {};
    if (longForm) {
        std::string label = three ? "3/4" : "4/4";
        if (s == 3) label += " T";
        if (s == 6) label += " 16T";
        return label;
    }
    std::string label = three ? "3/4" : "";
    if (s % 3 == 0) {
        if (!label.empty()) label += " ";
        label += s == 6 ? "16T" : "T";
    }
    return label;
}
