/*
 * Keeps the recently used session files in memory and in the file at `path_`. The constructor
 * fills the list through `loadSettingsFile`, which is handed `*this`. `exchange` moves the list to
 * the stream's `lines` when writing and rebuilds it from them when reading. `addRecent` and
 * `removeRecent` edit the list and call `save` at once, and `changed_` stays set only while an
 * edit is unwritten, which is what the destructor checks. The list is cut to `maximum_` after
 * loading and before each insert.
 */
#include "files/RecentFiles.h"

#include <algorithm>
#include <cctype>

namespace {

// Sizes are compared first, so `std::equal` never reads past `b`. Each char is cast to unsigned
// char because `std::tolower` on a negative char is undefined.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Keeps the trailing slash so `folder + entry` is already a path: "/cfg/recent.cfg" gives "/cfg/",
// and a path without a slash gives "".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// A maximum below 1 becomes 1, so the list can always hold the newest file.
RecentFiles::RecentFiles(std::string path, int maximum) : path_(std::move(path)), maximum_(std::max(1, maximum)) {
    list_.setOrdered(true);
    load();
}

RecentFiles::~RecentFiles() {
    if (changed_) save();
}

void RecentFiles::load() {
    list_.clear();
    if (!loadSettingsFile(*this, kTag, path_, damaged)) {
        // Cleared again because a failed read may have left part of the file's entries in the
        // list.
        list_.clear();
        return;
    }
    // A hand-edited or damaged file may list more than the maximum; the
    // menu shows only that many, and adding would otherwise never shrink it.
    while (list_.count() > maximum_) list_.remove(list_.top());
    const std::string folder = folderOf(path_);
    // An entry without a slash is taken to sit beside the config file: "song.grs" becomes
    // "/cfg/song.grs". Empty entries are left empty.
    for (std::string& entry : list_) {
        if (!entry.empty() && entry.find('/') == std::string::npos) entry = folder + entry;
    }
}

void RecentFiles::exchange() {
    if (isWriting()) {
        for (const std::string& entry : list_) lines.add(entry);
        return;
    }
    list_.clear();
    for (const std::string& line : lines) {
        // Leading spaces and tabs are dropped, and a line of blanks becomes an empty entry.
        const std::size_t first = line.find_first_not_of(" \t");
        list_.add(first == std::string::npos ? std::string() : line.substr(first));
    }
}

void RecentFiles::addRecent(const std::string& path) {
    // Walks backwards so removing entry `i` does not shift the entries still to be checked.
    for (int i = list_.top(); i >= 0; --i) {
        if (equalIgnoringCase(list_.get(i), path)) list_.remove(i);
    }
    while (list_.count() >= maximum_) list_.remove(list_.top());
    list_.insert(path, 0);
    changed_ = true;
    save();
}

void RecentFiles::removeRecent(const std::string& path) {
    for (int i = 0; i <= list_.top(); ++i) {
        if (list_.get(i) == path) {
            list_.remove(i);
            break;
        }
    }
    changed_ = true;
    save();
}

bool RecentFiles::save() {
    // Nothing is written without a path, or over a damaged file that was left in place.
    if (path_.empty() || damaged.leftInPlace) return false;
    const bool saved = saveToFile(*this, kTag, path_);
    // `exchange` appends to `lines` when writing, so they are cleared after each save. On failure
    // `changed_` stays set and the destructor tries again.
    lines.clear();
    if (saved) changed_ = false;
    return saved;
}
