#pragma once

#include <string>

#include "common/Llist.h"
#include "files/format/TextStream.h"

/// The recently used session files, most recent first, kept in "recent.cfg"
/// of the config folder. Every change is written at once, so a crash loses
/// nothing; the list is never longer than its maximum.
class RecentFiles : public TextStream {
public:
    static constexpr const char* kFileName = "recent.cfg";
    static constexpr const char* kTag = "Recent Files";
    static constexpr int defaultMaximum = 20;

    /// Reads `path` (empty: no file, for tests); a missing or damaged file
    /// gives an empty list (see `damaged`). Entries without a folder are taken as files in
    /// the folder that holds `path`.
    explicit RecentFiles(std::string path = {}, int maximum = defaultMaximum);
    /// Writes the file when the list changed since the last write.
    ~RecentFiles() override;
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    /// Puts `path` at the front, dropping any entry equal to it ignoring
    /// letter case and, at the maximum, the oldest entry; saves at once.
    void addRecent(const std::string& path);
    /// Removes the first entry exactly equal to `path`; saves at once.
    void removeRecent(const std::string& path);
    /// A copy of the list, most recent first.
    Llist<std::string> entries() const { return list_; }
    bool empty() const { return list_.empty(); }
    int maximum() const { return maximum_; }

    /// Writes the file; false when it could not be written or a damaged
    /// file could not be moved aside.
    bool save();

    /// Set when the file could not be read: moved aside to "recent.cfg.damaged",
    /// or left in place, and then nothing is saved over it.
    DamagedFile damaged;

    void exchange() override;

private:
    void load();

    std::string path_;
    int maximum_;
    Llist<std::string> list_;
    bool changed_ = false;
};
