#include "ui/toolkit/FileChooser.h"

#include <cstdlib>
#include <filesystem>

#include "ui/toolkit/ZenityArguments.h"

FileChooser::FileChooser(ProcessLauncher& launcher, FileDialogHost host,
                         std::function<std::optional<std::string>(FileDialogModel&)> ownDialog, Setup setup)
    : launcher_(launcher), host_(std::move(host)), ownDialog_(std::move(ownDialog)), setup_(std::move(setup)) {}

bool FileChooser::desktopPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::optional<std::optional<std::string>> FileChooser::askDesktop(const FileDialogSetup& request,
                                                                  const std::string& folder) {
    if (!setup_.desktopDialogs || !desktopPresent()) return std::nullopt;
    const std::string zenity = launcher_.findProgram("zenity");
    if (zenity.empty()) return std::nullopt;
    std::unique_ptr<ChildProcess> child = launcher_.start(zenityArguments(zenity, request, folder), true);
    if (!child) return std::nullopt;
    // zenity's window is not ours, so the wait is modal on our side: the
    // music plays on and the main window ignores its input meanwhile.
    if (host_.loop) {
        if (!host_.loop->runModal([&] { return child->finished(); })) {
            child->terminate();
            return std::optional<std::string>();
        }
    } else {
        while (!child->finished()) {}
    }
    // zenity answers 0 with a path and 1 for Cancel (also when it could not
    // open its window: then nothing was shown, and the drawn dialog is used).
    const std::string path = zenityChosenPath(child->output());
    if (child->exitStatus() == 0 && !path.empty()) return std::optional<std::string>(path);
    if (child->exitStatus() == 1 || child->exitStatus() == 0) return std::optional<std::string>();
    return std::nullopt;
}

std::optional<std::string> FileChooser::choose(const FileDialogSetup& request) {
    // The main window is locked while a dialog waits; a second dialog asked
    // for meanwhile from elsewhere is answered with a cancel.
    if (busy_) return std::nullopt;
    busy_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};
    FileDialogModel model(request, setup_.fallbackFolder, setup_.bookmarks);
    lastUsed_ = Used::desktop;
    const auto desktop = askDesktop(request, model.folder());
    if (!desktop) {
        lastUsed_ = Used::own;
        return ownDialog_ ? ownDialog_(model) : std::nullopt;
    }
    if (!*desktop) return std::nullopt;
    std::string path = **desktop;
    std::error_code error;
    if (request.save) {
        // zenity asked about the name as typed; with the extension added it
        // may name another file that exists.
        const std::string completed = withDefaultExtension(path, request.extension);
        if (completed != path && std::filesystem::exists(completed, error)) {
            const std::string shown = completed.substr(completed.find_last_of('/') + 1);
            if (host_.askYesNo &&
                !host_.askYesNo(request.title, {shown + " already exists.", "Do you want to replace it?"}))
                return std::nullopt;
        }
        return completed;
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        if (host_.report) host_.report(request.title, {"File not found.", path});
        return std::nullopt;
    }
    return path;
}
