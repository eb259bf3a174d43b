#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/FileDialogModel.h"
#include "ui/toolkit/ProcessLauncher.h"

/// Chooses a file with the desktop's own dialog (zenity) when the desktop has
/// one, and with the program's drawn dialog otherwise. zenity runs from an
/// argument vector and is polled from the loop's passes, so the music keeps
/// playing while it is open.
class FileChooser {
public:
    /// Which dialog answered the last `choose`.
    enum class Used { none, desktop, own };

    struct Setup {
        /// Where a dialog without a folder starts (the documents folder).
        std::string fallbackFolder;
        std::vector<FileDialogModel::Bookmark> bookmarks;
        /// False never asks the desktop (GROOVELOOM_FILE_DIALOG=own).
        bool desktopDialogs = true;
    };

    /// `ownDialog` shows the drawn dialog for a model and waits.
    FileChooser(ProcessLauncher& launcher, FileDialogHost host,
                std::function<std::optional<std::string>(FileDialogModel&)> ownDialog, Setup setup);

    /// Shows a dialog and waits: a save dialog adds the extension to a name
    /// typed without one and asks before overwriting; an open dialog answers
    /// only with a file that exists. Nothing when cancelled.
    std::optional<std::string> choose(const FileDialogSetup& request);
    Used lastUsed() const { return lastUsed_; }

    /// True when a display is there for the desktop's dialogs to appear on.
    static bool desktopPresent();

private:
    /// The desktop's answer: a path, a cancel, or "not available" (nullopt
    /// outer) so that the drawn dialog is used instead.
    std::optional<std::optional<std::string>> askDesktop(const FileDialogSetup& request, const std::string& folder);

    ProcessLauncher& launcher_;
    FileDialogHost host_;
    std::function<std::optional<std::string>(FileDialogModel&)> ownDialog_;
    Setup setup_;
    Used lastUsed_ = Used::none;
    bool busy_ = false;
};
