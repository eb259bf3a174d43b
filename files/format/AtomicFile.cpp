#include "files/format/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void setError(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    // mkstemp fills in the X's of the name in place.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        setError(error, "cannot create file");
        return false;
    }
    // mkstemp creates the file private to the user; give it the usual mode,
    // or the mode of the file it replaces.
    struct stat existing {};
    ::fchmod(fd, ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);

    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            setError(error, "cannot write file");
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (ok && ::fsync(fd) != 0) {
        setError(error, "cannot write file");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        setError(error, "cannot write file");
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        setError(error, "cannot replace file");
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool readWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    contents.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got > 0) {
            if (contents.size() + got > maxBytes) {
                ok = false;
                break;
            }
            contents.append(buffer, got);
        }
        if (got < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok) contents.clear();
    return ok;
}
