/*
 * Answers what commands ask of the window: questions and reports go to the ask hook, file choices
 * go through a FileChooser that uses the desktop's dialogs unless told otherwise and otherwise
 * runs the program's own FileDialog, and files and links open through an ExternalOpener. The
 * constructor builds the own dialog, then the chooser, then the opener; all of them share the
 * services and wait in the loop hook's passes.
 */
#include "ui/WindowPrompts.h"

#include <cstdlib>

#include "ui/toolkit/TextServices.h"
#include "ui/toolkit/WindowSystem.h"

WindowPrompts::WindowPrompts(Services services, const AppPaths& paths, Hooks hooks)
    : services_(services),
      paths_(paths),
      hooks_(std::move(hooks)),
      webPages_(WebPages::helpFileIn(paths.dataDir), WebPages::builtInSite()) {
    // The chooser's fallback lambda reaches this dialog through the member at call time; members
    // are destroyed in reverse order, so the chooser goes before the dialog it calls.
    ownDialog_ =
        std::make_unique<FileDialog>(services_.windows, services_.fonts, services_.text, services_.clock, dialogHost());
    FileChooser::Setup setup;
    setup.fallbackFolder = paths_.documentsDir;
    const char* home = std::getenv("HOME");
    // The Home bookmark is added only when HOME is set and not empty.
    if (home && *home) setup.bookmarks.push_back({"Home", home});
    setup.bookmarks.push_back({"Documents", paths_.documentsDir});
    setup.bookmarks.push_back({"Samples", paths_.samplesDir()});
    // GROOVELOOM_FILE_DIALOG=own keeps to the program's own dialog.
    const char* which = std::getenv("GROOVELOOM_FILE_DIALOG");
    // Unset or any other value keeps the desktop dialogs on.
    setup.desktopDialogs = !(which && std::string(which) == "own");
    chooser_ = std::make_unique<FileChooser>(
        services_.launcher, dialogHost(), [this](FileDialogModel& model) { return ownDialog_->run(model); },
        std::move(setup));
    opener_ = std::make_unique<ExternalOpener>(services_.launcher, services_.clock, hooks_.loop);
}

WindowPrompts::~WindowPrompts() = default;

FileDialogHost WindowPrompts::dialogHost() {
    FileDialogHost h;
    h.loop = hooks_.loop;
    h.askYesNo = [this](const std::string& title, const std::vector<std::string>& lines) {
        // Only a yes answer counts as true; cancel or anything else is false.
        return ask({title, lines, PromptButtons::yesNo}) == PromptAnswer::yes;
    };
    h.report = [this](const std::string& title, const std::vector<std::string>& lines) {
        ask({title, lines, PromptButtons::ok});
    };
    return h;
}

PromptAnswer WindowPrompts::ask(const Prompt& prompt) {
    if (hooks_.ask) return hooks_.ask(prompt);
    // Without an ask hook nothing waits: an OK-only report answers ok, and every other prompt
    // answers cancel.
    return prompt.buttons == PromptButtons::ok ? PromptAnswer::ok : PromptAnswer::cancel;
}

FileDialogSetup WindowPrompts::setupFor(const FileChoice& choice) {
    FileDialogSetup s;
    s.save = choice.save;
    s.title = choice.title;
    s.filterName = choice.filterName;
    s.extension = choice.extension;
    s.folder = choice.folder;
    s.proposedName = choice.proposedName;
    return s;
}

FileChoice WindowPrompts::choiceFor(const FileDialogRequest& request, bool save) {
    FileChoice c;
    c.save = save;
    c.title = request.title;
    const std::size_t paren = request.filter.find(" (");
    // With "Grooveloom Session (*.grs)| *.grs", the name is "Grooveloom Session" and the last
    // three letters give "grs"; without " (", find gives npos and the whole filter is the name.
    c.filterName = request.filter.substr(0, paren);
    // A filter shorter than three letters leaves the extension empty.
    if (request.filter.size() >= 3) c.extension = request.filter.substr(request.filter.size() - 3);
    // "*.*" and the like are no extension.
    if (c.extension.find_first_of("*.? ") != std::string::npos) c.extension.clear();
    c.folder = request.folder;
    const std::size_t slash = request.fileName.find_last_of('/');
    // Only the part after the last slash is proposed; the folder comes from the request alone.
    c.proposedName = slash == std::string::npos ? request.fileName : request.fileName.substr(slash + 1);
    return c;
}

std::optional<std::string> WindowPrompts::chooseFile(const FileChoice& choice) {
    return chooser_->choose(setupFor(choice));
}

bool WindowPrompts::openExternal(const std::string& pathOrUrl) {
    const std::string folder = hooks_.linkFolder ? hooks_.linkFolder() : std::string();
    // No hook or an empty folder falls back on the documents folder.
    const ExternalOpener::Result result = opener_->open(pathOrUrl, folder.empty() ? paths_.documentsDir : folder);
    if (result.outcome == ExternalOpener::Outcome::opened) return true;
    Prompt report;
    report.title = result.message.empty() ? std::string() : result.message.front();
    // The message's first line becomes the title and the rest the body; an empty message gives an
    // empty title and no lines.
    report.lines.assign(result.message.begin() + (result.message.empty() ? 0 : 1), result.message.end());
    ask(report);
    return false;
}
