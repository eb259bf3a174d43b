/*
 * Writes a file whole by way of a temporary file beside it, reads whole files with checks, and
 * moves unreadable settings files aside. `open` follows links, removes temporaries left by dead
 * processes, creates the temporary and copies the target's mode. `write`, `writeAt`, `readAt` and
 * `truncate` then work on that descriptor. `commit` syncs, closes and renames it over the target,
 * while `abandon` (also run by the destructor and by `open`) closes and unlinks it. Each failing
 * step records its reason through `fail`, which reads errno.
 */
#include "files/format/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Put between the target's name and the process id; `removeStaleTemporaries` recognises leftovers
// by the same text, so both names must keep using this one constant.
constexpr const char* temporaryMark = ".grooveloom-tmp-";

// Examples: "a.txt" gives ".", "/a" gives "/", "x/y/a" gives "x/y".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names: symbolic links are followed (their target
// need not exist yet), so writing replaces the target and keeps the link.
std::string resolveLinks(std::string path) {
    // At most 40 links are followed, so a loop of links ends by returning the path reached so far.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        // A path that does not exist (a dangling link's target) or is no link ends the walk, so
        // the writer creates that file.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        // A link's size is its target's length; when it reads 0 a 255-byte guess is used. The
        // extra byte lets a filled buffer show that the text was cut.
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        // A result that fills the whole buffer means the link changed since `lstat`, so the walk
        // stops at the link itself.
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(length));
        // A relative target is read from the link's folder, not the working directory.
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return path;
}

// Removes temporary files of `target` left by processes that no longer run.
void removeStaleTemporaries(const std::string& target) {
    // For "song.txt" only names that start with "song.txt" and the mark are considered.
    const std::string prefix = baseOf(target) + temporaryMark;
    const std::string folder = folderOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // The id must be followed by '-'. This process's own temporaries are skipped, as one of
        // its writers may still hold them open.
        if (pid <= 0 || end == nullptr || *end != '-' || pid == ::getpid()) continue;
        // Signal 0 only tests whether the process exists. Only ESRCH counts as gone; EPERM means
        // it runs under another user, so its file is kept.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

// An uncommitted writer removes its temporary file when it goes.
AtomicFileWriter::~AtomicFileWriter() { abandon(); }

// Must run straight after the failing call, before errno changes. It always returns false, so
// callers can return or chain it.
bool AtomicFileWriter::fail(const char* what) {
    error_ = std::string(what) + ": " + std::strerror(errno);
    return false;
}

bool AtomicFileWriter::open(const std::string& path) {
    // Reopening drops any earlier temporary file.
    abandon();
    error_.clear();
    if (path.empty()) {
        error_ = "no file name";
        return false;
    }
    // Resolved first, so the temporary lies in the real file's folder and the rename in `commit`
    // stays on one file system.
    target_ = resolveLinks(path);
    removeStaleTemporaries(target_);
    // With pid 1234 the name ends "-1234-XXXXXX".
    temporary_ = target_ + temporaryMark + std::to_string(::getpid()) + "-XXXXXX";
    // mkstemp fills in the X's of the name in place.
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        // Cleared so that `abandon` unlinks nothing that was never created.
        temporary_.clear();
        return fail("cannot create file");
    }
    // mkstemp creates the file private to the user; give it the usual mode,
    // or the mode of the file it replaces.
    struct stat existing {};
    ::fchmod(fd_, ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A short write is continued from where it stopped; EINTR retries the same call.
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write file");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::writeAt(std::size_t offset, std::string_view bytes) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write file");
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::readAt(std::size_t offset, std::size_t size, char* out) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file before `size` bytes has no errno of its own, so EIO supplies the reason.
            if (got == 0) errno = EIO;
            return fail("cannot read back file");
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool AtomicFileWriter::truncate(std::size_t size) {
    if (fd_ < 0) return false;
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return fail("cannot write file");
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0) return false;
    // Synced before the rename, so the new name never points at data still in memory. A failed
    // sync still closes the descriptor.
    bool ok = ::fsync(fd_) == 0 || fail("cannot write file");
    // A close error is recorded only when the sync succeeded, keeping the first reason.
    if (::close(fd_) != 0 && ok) ok = fail("cannot write file");
    fd_ = -1;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) ok = fail("cannot replace file");
    // After a failure the temporary is removed and the target is left as it was. After a
    // successful rename there is nothing left to remove.
    if (!ok) ::unlink(temporary_.c_str());
    temporary_.clear();
    return ok;
}

void AtomicFileWriter::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    AtomicFileWriter writer;
    // Each step runs only when the one before succeeded.
    const bool ok = writer.open(path) && writer.write(contents) && writer.commit();
    if (!ok) {
        writer.abandon();
        if (error) *error = writer.error();
    }
    return ok;
}

ReadResult readFileChecked(const std::string& path, std::string& contents, std::size_t maxBytes) {
    contents.clear();
    auto failure = [](ReadStatus status, std::string reason) { return ReadResult{status, std::move(reason)}; };
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        // ENOENT and ENOTDIR count as missing; any other cause, such as EACCES, counts as
        // unreadable.
        return failure(code == ENOENT || code == ENOTDIR ? ReadStatus::missing : ReadStatus::unreadable,
                       std::strerror(code));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return failure(ReadStatus::unreadable, std::strerror(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(ReadStatus::notRegular, S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    const std::string tooLarge = "too large (more than " + std::to_string(maxBytes) + " bytes)";
    // The size from `fstat` is checked before any byte is read. The loop below checks again, as
    // the file may grow while it is being read.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return failure(ReadStatus::tooLarge, tooLarge);
    }
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            contents.clear();
            return failure(ReadStatus::unreadable, std::strerror(code));
        }
        if (got == 0) break;
        // Exceeding `maxBytes` mid-read drops what was read, so `contents` is never partial.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            contents.clear();
            return failure(ReadStatus::tooLarge, tooLarge);
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // A default `ReadResult` is ok, with an empty reason.
    return {};
}

bool readWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
    return readFileChecked(path, contents, maxBytes).ok();
}

DamagedFile keepDamagedFile(const std::string& path, const std::string& reason) {
    struct stat info {};
    // `lstat` counts a dangling link as present. When nothing is there, the notice is empty and
    // `leftInPlace` is false.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return {};
    // Through a link the file itself is kept aside, as writing would replace it.
    const std::string file = resolveLinks(path);
    const std::string kept = file + ".damaged";
    // When the rename fails, the file stays where it is and `leftInPlace` is true, so the caller
    // must not save over it.
    if (std::rename(file.c_str(), kept.c_str()) != 0) {
        return {"The settings file " + file + " could not be read (" + reason + ") and could not be kept aside: " +
                    std::strerror(errno) + ". It stays as it is, and the defaults are used without saving them.",
                true};
    }
    return {"The settings file " + file + " could not be read (" + reason + "); it was kept as " + kept +
                " and the defaults are used.",
            false};
}
