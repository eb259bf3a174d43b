#pragma once

#include <string>

#include "common/Llist.h"
#include "files/format/TextStream.h"

/// The user's own notes, shared by every session, kept in "globalNotes.cfg"
/// of the config folder and written when the program ends.
class GlobalNotes : public TextStream {
public:
    static constexpr const char* kFileName = "globalNotes.cfg";
    static constexpr const char* kTag = "Grooveloom Global Notes";

    /// Reads `path` (empty: no file); a missing or damaged file leaves the
    /// notes empty (see `damaged`).
    explicit GlobalNotes(std::string path = {}, bool saveOnExit = true);
    ~GlobalNotes() override;
    GlobalNotes(const GlobalNotes&) = delete;
    GlobalNotes& operator=(const GlobalNotes&) = delete;

    /// The notes, one entry per line; the notes window reads and replaces them.
    Llist<std::string> notes;

    /// Writes the file; false when it could not be written or a damaged
    /// file could not be moved aside.
    bool save();

    /// Set when the file could not be read: moved aside to
    /// "globalNotes.cfg.damaged", or left in place, and then nothing is saved over it.
    DamagedFile damaged;

    void exchange() override;

private:
    std::string path_;
    bool saveOnExit_;
};
