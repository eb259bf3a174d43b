#pragma once

#include <string>
#include <string_view>

#include "common/Llist.h"
#include "files/format/AtomicFile.h"

class GrCore;
class GrHistory;
class Options;
class Styles;
struct NewSessionDefaults;

/// What a file dialog is asked to show.
struct FileDialogRequest {
    std::string title;
    std::string filter;    ///< "Grooveloom Session (*.grs)| *.grs"
    std::string folder;    ///< the folder it starts in
    std::string fileName;  ///< the name it proposes or preselects

    bool operator==(const FileDialogRequest&) const = default;
};

/// The answers to the save-changes question.
enum class SaveChangesAnswer { Yes, No, Cancel };

/// What the session flows need from the rest of the program: playback, the
/// display, dialogs, message boxes and the recent files. The window and the
/// command line each implement it; the defaults suit a caller without a
/// window (no dialogs, nothing to refresh).
class SessionHost {
public:
    virtual ~SessionHost() = default;

    /// Stops playback if it runs.
    virtual void stopPlayback() {}
    /// After the core was reset to a new session: resets instruments, style
    /// patterns and the transport, and applies the session's style with its tempo.
    virtual void sessionReset() {}
    /// Applies the session's style without changing its tempo or converting metre.
    virtual void applySessionStyle() {}
    /// Redraws the display and window title, and any open mixer and notes windows.
    virtual void refresh() {}

    /// The open-file dialog; an empty result means Cancel.
    virtual std::string chooseFileToOpen(const FileDialogRequest&) { return {}; }
    /// The save-file dialog (it asks before overwriting); empty means Cancel.
    virtual std::string chooseFileToSave(const FileDialogRequest&) { return {}; }
    /// The save-changes question with Yes, No and Cancel.
    virtual SaveChangesAnswer askSaveChanges(const std::string&) { return SaveChangesAnswer::Cancel; }
    /// A report or notice: one message box with these lines and an OK button.
    virtual void show(const Llist<std::string>&) {}
    /// Before a new or opened session replaces the style in use: asks about
    /// unsaved style edits; false when the user cancelled.
    virtual bool confirmStyleEdits() { return true; }

    virtual void addRecentFile(const std::string&) {}
    virtual void removeRecentFile(const std::string&) {}
};

/// The session as a file: its stored form (the block "Grooveloom Session"
/// with its keys in a fixed order and the rules for reading older files) and
/// the New, Open, Save and Save As flows with their questions and reports.
class SessionFile {
public:
    static constexpr const char* fileTag = "Grooveloom Session";
    /// The version every session is written as.
    static constexpr const char* currentVersion = "2.6";
    static constexpr const char* fileFilter = "Grooveloom Session (*.grs)| *.grs";
    static constexpr const char* productWebSite = "https://grooveloom.org";
    /// Files larger than this are not sessions (the largest song the program
    /// reads, every page full of one-tick chords and points, is under 8 MB);
    /// reading them would only stall. Nothing larger is written either.
    static constexpr std::size_t maxFileBytes = 16u << 20;

    /// The objects must outlive the session file. `samplesFolder` is the
    /// shipped Samples folder; `documentsFolder` where dialogs start by default.
    SessionFile(GrCore& core, Options& options, const Styles& styles, GrHistory& history, SessionHost& host,
                std::string samplesFolder, std::string documentsFolder);

    /// Full path of the session's file; empty for a new, unsaved session.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
    /// Version of the program that wrote the open session ("2.6" once newer
    /// files have been accepted).
    const std::string& version() const { return version_; }

    /// Starts a new session. Unless `silent`, asks to save changes first
    /// (false when the user cancels) and resets the undo history.
    bool newSession(bool silent);
    /// Opens `fileName`, or asks for a file when it is empty. `source` 1 starts
    /// the dialog in the samples folder; 2 does so when the session folder
    /// holds no session. False when nothing was opened; a file that fails to
    /// load leaves a new session.
    bool openSession(const std::string& fileName, int source = 0);
    /// Saves to the session's file, or asks for one when it has none. The
    /// unsaved-changes mark is cleared only when the file was written.
    bool saveSession();
    /// Asks for a file name and saves there.
    bool saveSessionAs();
    /// The save-changes question; true when the caller may replace the session.
    bool confirmDiscard();

    /// The question `confirmDiscard` asks.
    std::string saveChangesQuestion() const;

    // The stored form, for callers that need no flow (command line, tests).

    /// The file's contents, lines joined by LF.
    static std::string writeText(GrCore& core);
    /// Writes the session whole through a temporary file; false on failure,
    /// with the system's reason in `error`. A session whose file would be
    /// larger than `maxFileBytes` is not written, as it could not be read.
    static bool writeFile(GrCore& core, const std::string& path, std::string* error = nullptr);
    /// Reads a session over `core`, which should hold a new session: missing
    /// keys keep their values. `version` receives the file's version ("1.1"
    /// when absent). False, with `core` untouched, when the text is no session.
    static bool readText(GrCore& core, std::string_view text, std::string& version);
    /// The same from a file; false also when it cannot be read, is not a
    /// regular file or is too large, and then `why` says which.
    static bool readFile(GrCore& core, const std::string& path, std::string& version, ReadResult* why = nullptr);

    /// A version text as a number that orders versions: major and minor
    /// compared as numbers ("2.10" above "2.6"); a text that does not start
    /// with digits counts as 0.
    static long long versionValue(const std::string& version);

    // Reports and notices, line by line.

    // `detail`, when given, names the file and the particular reason; it
    // goes before the usual possible reasons.
    static Llist<std::string> fileNotFoundReport(const std::string& detail = {});
    static Llist<std::string> openFailedReport(const std::string& detail = {});
    static Llist<std::string> saveFailedReport(const std::string& detail = {});
    /// `address` is where updates are found (the product site, or the help
    /// page's section on updates when the build names no site).
    static Llist<std::string> higherVersionNotice(const std::string& fileVersion,
                                                  const std::string& address = productWebSite);
    /// The address the higher-version notice names.
    void setUpdateAddress(std::string address) { updateAddress_ = std::move(address); }
    static Llist<std::string> waltzNotice();
    static Llist<std::string> styleNotFoundNotice(int style);

    /// The option values a new session starts from.
    static NewSessionDefaults newSessionDefaults(const Options& options);

private:
    bool load(const std::string& path, ReadResult& why);
    bool isInSamplesFolder(const std::string& path) const;
    std::string dialogStartFolder() const;

    GrCore& core_;
    Options& options_;
    const Styles& styles_;
    GrHistory& history_;
    SessionHost& host_;
    std::string samplesFolder_;
    std::string documentsFolder_;
    std::string rememberedSamplesFolder_;
    std::string updateAddress_ = productWebSite;
    std::string fileName_;
    std::string version_ = currentVersion;
};
