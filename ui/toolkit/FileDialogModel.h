#pragma once

#include <string>
#include <vector>

/// One file dialog as the caller asks for it.
struct FileDialogSetup {
    bool save = false;
    std::string title;
    /// What the user reads for the filter ("Grooveloom Session").
    std::string filterName;
    /// The filter's extension without the dot ("grs"); empty lists every file.
    std::string extension;
    /// The folder to start in; empty for `fallbackFolder` of the model.
    std::string folder;
    /// The name proposed (save) or preselected (open), without folder.
    std::string proposedName;
};

/// The filter as the user reads it: "Grooveloom Session (*.grs)".
std::string filterLabel(const FileDialogSetup& request);

/// A save dialog's name completed with the extension when the user typed
/// none ("song" → "song.grs"; "song.old" stays).
std::string withDefaultExtension(const std::string& path, const std::string& extension);

/// The folders, files, name and rules of the program's own file dialog,
/// apart from any window: moving up and into folders, the extension filter,
/// and what a typed name leads to.
class FileDialogModel {
public:
    struct Bookmark {
        std::string label;
        std::string folder;
    };

    /// What pressing the accept button (or Enter) with a name leads to.
    enum class Decision {
        stay,           ///< nothing to do yet (an empty name)
        enteredFolder,  ///< the name was a folder, which is now shown
        accept,         ///< `path` is the answer
        askOverwrite,   ///< a save over an existing file: ask, then accept `path`
        notFound,       ///< an open dialog names a file that does not exist
    };
    struct Outcome {
        Decision decision = Decision::stay;
        std::string path;
    };

    /// Starts in the request's folder, else in `fallbackFolder`, else in the
    /// nearest folder above them that can be read. Bookmarks whose folder does
    /// not exist are left out.
    FileDialogModel(FileDialogSetup request, const std::string& fallbackFolder, std::vector<Bookmark> bookmarks);

    const FileDialogSetup& request() const { return request_; }
    const std::string& folder() const { return folder_; }
    /// Sub-folders of the shown folder, sorted, hidden ones left out; ".."
    /// first unless the folder is the root.
    const std::vector<std::string>& folders() const { return folders_; }
    /// Files of the shown folder matching the extension (in any case), sorted.
    const std::vector<std::string>& files() const { return files_; }
    const std::vector<Bookmark>& bookmarks() const { return bookmarks_; }

    /// Shows another folder; false (and the folder stays) when it cannot be read.
    bool openFolder(const std::string& folder);
    bool up();
    /// A name from `folders()` (".." goes up).
    bool into(const std::string& name);
    /// Reads the shown folder again.
    void refresh();

    /// The name field's text: a file name, a path relative to the shown
    /// folder, an absolute path or "~/...".
    Outcome accept(const std::string& typedName);

private:
    FileDialogSetup request_;
    std::string folder_;
    std::vector<std::string> folders_;
    std::vector<std::string> files_;
    std::vector<Bookmark> bookmarks_;
};
