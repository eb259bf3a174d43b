#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Writes one file whole: the bytes go into a temporary file in the target's
/// folder, which `commit` flushes to disk and renames over the target. Until
/// then the target is untouched; a writer that is neither committed nor
/// otherwise ended removes its temporary file.
///
/// A target that is a symbolic link is written through: the file the link
/// points to is replaced and the link stays. Temporary files are named
/// "NAME.grooveloom-tmp-PID-XXXXXX" after their target NAME; one left behind
/// by a process that no longer runs (killed, say) is removed the next time
/// the same target is written.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Creates the temporary file for `path`; false, with the reason in
    /// `error()`, when it cannot be created.
    bool open(const std::string& path);
    /// Appends bytes; false (and the reason) on a short or failed write.
    bool write(std::string_view bytes);
    /// Writes `bytes` at byte `offset` of the temporary file (for headers
    /// whose sizes are known only at the end).
    bool writeAt(std::size_t offset, std::string_view bytes);
    /// Reads back `size` bytes at `offset` into `out`; false on failure.
    bool readAt(std::size_t offset, std::size_t size, char* out);
    /// Cuts the temporary file to `size` bytes (after its tail served as scratch).
    bool truncate(std::size_t size);
    /// Flushes the temporary file to disk and renames it over the target.
    bool commit();
    /// Removes the temporary file; the target stays as it was.
    void abandon();

    /// What went wrong, with the system's own reason ("No space left on device").
    const std::string& error() const { return error_; }
    /// The file that is replaced on commit (a link's target when `path` is a link).
    const std::string& target() const { return target_; }

private:
    bool fail(const char* what);

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string error_;
};

/// Writes `contents` to `path` whole through an `AtomicFileWriter`. On any
/// failure the target is left as it was and false is returned, with the
/// reason ("cannot write file: No space left on device") in `error` when given.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

/// Why a file could not be read.
enum class ReadStatus { ok, missing, notRegular, tooLarge, unreadable };

/// The outcome of `readFileChecked`: a status and, unless ok, a short reason
/// for the user ("not a regular file", "Permission denied", ...).
struct ReadResult {
    ReadStatus status = ReadStatus::ok;
    std::string reason;
    bool ok() const { return status == ReadStatus::ok; }
};

/// Reads a whole regular file of at most `maxBytes`. Special files (folders,
/// pipes, devices) are refused without reading from them, so a pipe cannot
/// hang the program.
ReadResult readFileChecked(const std::string& path, std::string& contents, std::size_t maxBytes);

/// The same, as a flag; false when the file cannot be read, is not a regular
/// file or is larger than `maxBytes`.
bool readWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes = std::size_t(1) << 30);

/// What became of a settings file that exists but could not be read.
struct DamagedFile {
    /// The line that tells the user; "" when there was nothing to keep.
    std::string notice;
    /// The file could not be moved aside and is still in place: saving the
    /// settings must not write over it (nor remove it).
    bool leftInPlace = false;
};

/// Moves a settings file that exists but could not be read aside, to
/// "PATH.damaged", so that saving the settings does not write over what the
/// user had. When it cannot be moved, it is left where it is and
/// `leftInPlace` tells the owner not to save over it.
DamagedFile keepDamagedFile(const std::string& path, const std::string& reason);
