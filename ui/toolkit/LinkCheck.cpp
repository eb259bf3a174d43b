#include "ui/toolkit/LinkCheck.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "ui/toolkit/Utf8.h"

namespace {

// Only the first prefix.size() characters are lowered and compared, so the prefix must be given in
// lower case; a text shorter than the prefix never matches.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return Utf8::asciiLower(text.substr(0, prefix.size())) == prefix;
}

/// "scheme:" as an address starts (RFC 3986 letters), at least two letters
/// long so that a drive letter of an old Windows path is not taken for one.
bool hasScheme(const std::string& text) {
    const std::size_t colon = text.find(':');
    // colon < 2 rejects "C:\dir" (colon at index 1) and a leading colon, while "ab:x" passes the
    // length test.
    if (colon == std::string::npos || colon < 2) return false;
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(text[0])) return false;
    // Between the first letter and the colon only letters, digits, '+', '-' and '.' may appear, so
    // "svn+ssh:" counts as a scheme and "my file:" does not.
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Returns 0..15 for a hex digit in either case, or -1 so callers can test for a non-digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' followed by two hex digits becomes one byte, e.g. "a%20b" gives "a b"; otherwise
        // the character is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string extensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.find_last_of('.');
    // A name without a dot, or whose only dot leads as in ".bashrc", has no extension; otherwise
    // the text after the last dot is lowered, so "Setup.EXE" gives "exe" and "a.tar.gz" gives
    // "gz".
    return dot == std::string::npos || dot == 0 ? std::string() : Utf8::asciiLower(name.substr(dot + 1));
}

/// Types that desktops start as programs whatever their permission bits
/// (Windows programs through an emulator, Java archives, self-running images).
bool runsByType(const std::string& path) {
    static const std::array<const char*, 12> types = {"exe", "com", "bat",      "cmd", "msi", "scr",
                                                      "pif", "jar", "appimage", "run", "sh",  "desktop"};
    // Matches are exact on the lowered extension, so "run.SH" counts and "run.sh.txt" does not.
    const std::string ext = extensionOf(path);
    for (const char* t : types)
        if (ext == t) return true;
    return false;
}

LinkTarget checkPath(const std::string& path, const std::string& argument) {
    LinkTarget target;
    target.path = path;
    target.argument = argument;
    struct stat info {};
    // stat follows symbolic links, so a dangling link is notFound and a link to a folder is
    // accepted as a folder.
    if (::stat(path.c_str(), &info) != 0) {
        target.problem = LinkProblem::notFound;
        return target;
    }
    if (S_ISDIR(info.st_mode)) return target;
    // Devices, sockets and pipes are refused; only regular files and folders go on.
    if (!S_ISREG(info.st_mode)) {
        target.problem = LinkProblem::unsupported;
        return target;
    }
    // A link may be a symbolic link to a launcher: look at both names.
    std::error_code error;
    // canonical resolves every symbolic link; when it fails, error is set and the resolved name is
    // ignored by the tests below.
    const std::string resolved = std::filesystem::canonical(path, error).string();
    // Launchers are tested first, so a .desktop file with execute bits reports desktopEntry rather
    // than program.
    if (extensionOf(path) == "desktop" || (!error && extensionOf(resolved) == "desktop")) {
        target.problem = LinkProblem::desktopEntry;
    } else if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || runsByType(path) ||
               (!error && runsByType(resolved))) {
        // Any execute bit for user, group or others counts, as does a runnable type in either the
        // given or the resolved name; a plain document keeps problem none.
        target.problem = LinkProblem::program;
    }
    return target;
}

}  // namespace

LinkTarget checkLink(const std::string& rawLink, const std::string& baseFolder) {
    // Blanks around a pasted link are not part of it.
    const std::size_t first = rawLink.find_first_not_of(" \t\r\n");
    const std::size_t last = rawLink.find_last_not_of(" \t\r\n");
    // last is found whenever first is, so the substring runs from the first to the last non-blank;
    // a link of blanks only becomes empty.
    const std::string link = first == std::string::npos ? std::string() : rawLink.substr(first, last - first + 1);
    LinkTarget target;
    if (link.empty()) {
        target.problem = LinkProblem::empty;
        return target;
    }
    if (startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://") || startsWithNoCase(link, "mailto:")) {
        target.argument = link;
        return target;
    }
    if (startsWithNoCase(link, "www.")) {
        target.argument = "https://" + link;
        return target;
    }
    if (startsWithNoCase(link, "file:")) {
        // file:///path, file://localhost/path or file:/path; the anchor and
        // query stay in what the opener gets but not in the file checked.
        std::string rest = link.substr(5);
        if (rest.rfind("//", 0) == 0) {
            rest = rest.substr(2);
            const std::size_t slash = rest.find('/');
            const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
            if (!host.empty() && Utf8::asciiLower(host) != "localhost") {
                target.problem = LinkProblem::unsupported;
                return target;
            }
            rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        }
        const std::string path = percentDecode(rest.substr(0, rest.find_first_of("?#")));
        // Only an absolute path is accepted, so "file:doc.txt" is refused.
        if (path.empty() || path[0] != '/') {
            target.problem = LinkProblem::unsupported;
            return target;
        }
        return checkPath(path, link);
    }
    // Reached only after the known schemes failed, so "ftp:" is refused here, while a Windows
    // drive path falls through to the path handling.
    if (hasScheme(link)) {
        target.problem = LinkProblem::unsupported;
        return target;
    }
    std::filesystem::path path(link);
    if (link == "~" || link.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        // substr skips "~/" or the lone "~", so "~/notes.txt" becomes HOME/notes.txt and "~" the
        // home folder; without HOME the root folder is used.
        path = std::filesystem::path(home ? home : "/") / link.substr(link.size() > 1 ? 2 : 1);
    } else if (path.is_relative()) {
        std::error_code error;
        const std::filesystem::path base =
            baseFolder.empty() ? std::filesystem::current_path(error) : std::filesystem::path(baseFolder);
        path = base / path;
    }
    // An absolute path never looks like an option to the opener.
    const std::string absolute = path.lexically_normal().string();
    // lexically_normal folds "." and ".." without touching the disk, e.g. "/base/sub/../a.txt"
    // becomes "/base/a.txt", and that one string is both checked and handed to the opener.
    return checkPath(absolute, absolute);
}

// None gives no lines; empty and notFound give a title only; the other refusals give a title, an
// empty separator line, and text that quotes the link on its own line.
std::vector<std::string> linkProblemLines(LinkProblem problem, const std::string& link) {
    switch (problem) {
        case LinkProblem::none: return {};
        case LinkProblem::empty: return {"Please browse for a file or enter/paste an internet address."};
        case LinkProblem::notFound: return {"File not found."};
        case LinkProblem::program:
            return {"Programs are not started from links.", "", "The link points to a program or a script:", link,
                    "A session may come from anyone, so Grooveloom opens documents, folders and web pages only."};
        case LinkProblem::desktopEntry:
            return {"Launchers are not started from links.", "",
                    "The link points to a desktop launcher (.desktop file):", link,
                    "A session may come from anyone, so Grooveloom opens documents, folders and web pages only."};
        case LinkProblem::unsupported:
            return {"This link cannot be opened.", "", link,
                    "Grooveloom opens local files and folders, web pages (http, https) and mail addresses only."};
    }
    return {};
}
