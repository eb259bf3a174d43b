#pragma once

#include <optional>
#include <string>
#include <vector>

/// The buttons of a question or report.
enum class PromptButtons { ok, okCancel, yesNo, yesNoCancel };

/// What the user pressed; `cancel` also when the box was closed another way.
enum class PromptAnswer { ok, yes, no, cancel };

/// One question or report: a title line and the message lines below it
/// (the reports of the file formats put an empty line and "Possible reasons
/// include:" in `lines` themselves).
struct Prompt {
    std::string title;
    std::vector<std::string> lines;
    PromptButtons buttons = PromptButtons::ok;
};

/// One file dialog. `filterName` is what the user reads ("Grooveloom session"),
/// `extension` the pattern's extension without the dot ("grs"); a save dialog
/// adds it to a name typed without one and asks before overwriting, an open
/// dialog only accepts a file that exists.
struct FileChoice {
    bool save = false;
    std::string title;
    std::string filterName;
    std::string extension;
    /// The folder the dialog starts in; empty for the documents folder.
    std::string folder;
    /// The name proposed in a save dialog, without folder.
    std::string proposedName;
};

/// How commands ask the user something without knowing about windows. The
/// window answers with its own message boxes and file dialogs while the music
/// keeps playing; tests answer with a scripted fake. Every call returns only
/// when the user has answered.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    /// Shows a question or report and waits for the answer.
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
    /// Shows a file dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const FileChoice& choice) = 0;
    /// Opens a file or address with the program the desktop associates with
    /// it; false (after reporting why) when that failed.
    virtual bool openExternal(const std::string& pathOrUrl) = 0;
};

/// The answers of a program without a window: every question takes its
/// first button (OK or Yes), no file is chosen and nothing is opened.
class HeadlessPrompts : public UserPrompts {
public:
    PromptAnswer ask(const Prompt& prompt) override {
        return prompt.buttons == PromptButtons::ok || prompt.buttons == PromptButtons::okCancel ? PromptAnswer::ok
                                                                                                : PromptAnswer::yes;
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
    bool openExternal(const std::string&) override { return false; }
};
