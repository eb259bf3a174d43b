/*
 * Models the drawn file dialog apart from any window, using std::filesystem. The constructor picks
 * a readable starting folder; `openFolder` reads one folder into sorted folder and file lists and
 * is the only place the shown folder changes, so `up`, `into`, `refresh` and `accept` all go
 * through it. `accept` resolves a typed name against the shown folder and returns a Decision for
 * the dialog to act on.
 */
#include "ui/toolkit/FileDialogModel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ui/toolkit/Utf8.h"

namespace fs = std::filesystem;

namespace {

bool isFolder(const std::string& path) {
    // Filesystem errors give false rather than throwing, as does an empty path.
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool lessNoCase(const std::string& a, const std::string& b) {
    const std::string la = Utf8::asciiLower(a), lb = Utf8::asciiLower(b);
    // Compares ASCII-lowercased names and breaks ties by bytes, so "A" sorts just before "a" and
    // both before "B".
    return la != lb ? la < lb : a < b;
}

std::string expandHome(const std::string& name) {
    // Only "~" and "~/..." expand; "~name" stays as typed. With HOME unset, "~/x" becomes "//x",
    // which callers then normalize.
    if (name != "~" && name.rfind("~/", 0) != 0) return name;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/") + name.substr(1);
}

}  // namespace

std::string filterLabel(const FileDialogSetup& request) {
    // For example, an empty extension and filter name give "All files".
    if (request.extension.empty()) return request.filterName.empty() ? "All files" : request.filterName;
    return request.filterName + " (*." + request.extension + ")";
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty()) return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot (".hidden") is a name, not an extension.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) return path;
    // A trailing dot gets the extension without another dot: "song." becomes "song.grs".
    if (dot != std::string::npos && dot + 1 == name.size()) return path + extension;
    return path + "." + extension;
}

FileDialogModel::FileDialogModel(FileDialogSetup request, const std::string& fallbackFolder,
                                 std::vector<Bookmark> bookmarks)
    : request_(std::move(request)) {
    // Bookmarks are checked once, here; a folder removed later stays listed.
    for (Bookmark& b : bookmarks)
        if (isFolder(b.folder)) bookmarks_.push_back(std::move(b));
    std::vector<std::string> starts = {request_.folder, fallbackFolder};
    for (std::string start : starts) {
        std::error_code error;
        if (start.empty()) continue;
        fs::path p = fs::absolute(expandHome(start), error).lexically_normal();
        // A folder that has gone: the nearest one above it that is still there.
        while (!error && !p.empty() && !isFolder(p.string()) && p != p.parent_path()) p = p.parent_path();
        // The first start that can be read wins; the request's folder comes before the fallback.
        if (openFolder(p.string())) return;
    }
    if (!openFolder(expandHome("~"))) openFolder("/");
}

bool FileDialogModel::openFolder(const std::string& folder) {
    std::error_code error;
    fs::path path = fs::absolute(expandHome(folder), error).lexically_normal();
    if (error) return false;
    std::string shown = path.string();
    // A trailing '/' left by normalizing is dropped, so `folder_` reads "/a/b", while the root
    // stays "/".
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    fs::directory_iterator it(shown, fs::directory_options::skip_permission_denied, error);
    if (error) return false;
    std::vector<std::string> folders, files;
    // The extension is compared in lowercase, so "Song.GRS" passes a "grs" filter; a name without
    // a dot passes only when there is no filter.
    const std::string wanted = Utf8::asciiLower(request_.extension);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // An error while stepping ends the listing with the entries read so far.
        if (error) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            folders.push_back(name);
        } else if (it->is_regular_file(kindError)) {
            const std::size_t dot = name.find_last_of('.');
            const std::string ext = dot == std::string::npos ? std::string() : Utf8::asciiLower(name.substr(dot + 1));
            if (wanted.empty() || ext == wanted) files.push_back(name);
        }
    }
    std::sort(folders.begin(), folders.end(), lessNoCase);
    std::sort(files.begin(), files.end(), lessNoCase);
    // Added after sorting so ".." always comes first.
    if (shown != "/") folders.insert(folders.begin(), "..");
    // The shown folder and lists change only after a successful read, so a failure leaves the
    // previous listing.
    folder_ = shown;
    folders_ = std::move(folders);
    files_ = std::move(files);
    return true;
}

bool FileDialogModel::up() {
    if (folder_ == "/") return false;
    return openFolder(fs::path(folder_).parent_path().string());
}

bool FileDialogModel::into(const std::string& name) {
    if (name == "..") return up();
    // A name with '/' is refused, so `into` moves exactly one level down.
    if (name.empty() || name.find('/') != std::string::npos) return false;
    return openFolder((fs::path(folder_) / name).string());
}

void FileDialogModel::refresh() { openFolder(folder_); }

FileDialogModel::Outcome FileDialogModel::accept(const std::string& typedName) {
    Outcome outcome;
    const std::size_t first = typedName.find_first_not_of(' ');
    // An empty or all-space name stays; only leading spaces are trimmed.
    if (first == std::string::npos) return outcome;
    const std::string name = expandHome(typedName.substr(first));
    fs::path path(name);
    if (path.is_relative()) path = fs::path(folder_) / path;
    std::string full = path.lexically_normal().string();
    if (isFolder(full)) {
        // A typed folder is entered; if it cannot be read, the decision stays `stay`.
        if (openFolder(full)) outcome.decision = Decision::enteredFolder;
        return outcome;
    }
    std::error_code error;
    if (request_.save) {
        // The extension is added before the existence check, so "song" is checked as "song.grs".
        full = withDefaultExtension(full, request_.extension);
        outcome.path = full;
        outcome.decision = fs::exists(full, error) ? Decision::askOverwrite : Decision::accept;
        return outcome;
    }
    outcome.path = full;
    // An open needs an existing regular file; folders were handled above.
    outcome.decision = fs::is_regular_file(full, error) ? Decision::accept : Decision::notFound;
    return outcome;
}
