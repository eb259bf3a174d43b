#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AppPaths.h"
#include "app/UserPrompts.h"
#include "app/WebPages.h"
#include "files/SessionFile.h"
#include "ui/toolkit/ExternalOpener.h"
#include "ui/toolkit/FileChooser.h"

class WindowSystem;
class TextRasterizer;
class TextServices;

/// The window's answers to what commands ask: file dialogs (the desktop's
/// when it has one, the program's own otherwise), and opening files, links
/// and the help page with the desktop's applications. Questions and reports
/// go to the message box function it is given.
class WindowPrompts final : public UserPrompts {
public:
    struct Services {
        WindowSystem& windows;
        TextRasterizer& fonts;
        TextServices& text;
        const MillisecondClock& clock;
        ProcessLauncher& launcher;
    };
    struct Hooks {
        /// Shows a question or report and waits.
        std::function<PromptAnswer(const Prompt&)> ask;
        /// The program's loop: dialogs and openers wait in its passes as
        /// modal waits (null in tests that need no waiting).
        LoopPass* loop = nullptr;
        /// The folder relative links start from (the session's); "" for the documents folder.
        std::function<std::string()> linkFolder;
    };

    WindowPrompts(Services services, const AppPaths& paths, Hooks hooks);
    ~WindowPrompts() override;

    PromptAnswer ask(const Prompt& prompt) override;
    std::optional<std::string> chooseFile(const FileChoice& choice) override;
    bool openExternal(const std::string& pathOrUrl) override;

    const WebPages& webPages() const { return webPages_; }
    FileChooser& chooser() { return *chooser_; }

    /// The dialog a session flow asks for ("Grooveloom Session (*.grs)| *.grs"):
    /// the name before " (", and the last three letters as the extension.
    static FileChoice choiceFor(const FileDialogRequest& request, bool save);
    static FileDialogSetup setupFor(const FileChoice& choice);

private:
    FileDialogHost dialogHost();

    Services services_;
    AppPaths paths_;
    Hooks hooks_;
    WebPages webPages_;
    std::unique_ptr<FileDialog> ownDialog_;
    std::unique_ptr<FileChooser> chooser_;
    std::unique_ptr<ExternalOpener> opener_;
};
