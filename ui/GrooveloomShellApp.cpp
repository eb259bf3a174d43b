#include "ui/GrooveloomShellApp.h"

#include <SDL.h>

#include <clocale>
#include <iterator>

#include "files/format/TextStream.h"
#include "ui/toolkit/Colours.h"
#include "ui/TFmain.h"
#include "ui/WindowPrompts.h"

namespace {

/// The colours behind the "Display text color" choices.
constexpr int displayColours[] = {
    Colours::make(255, 150, 140), Colours::make(230, 205, 150), Colours::make(200, 210, 140),
    Colours::make(150, 225, 150), Colours::make(140, 220, 210), Colours::make(120, 220, 255),
    Colours::make(150, 180, 255), Colours::make(195, 165, 255), Colours::make(255, 165, 210),
    Colours::make(200, 200, 200)};

}  // namespace

GrooveloomShellApp::GrooveloomShellApp(const CommandLine& commandLine, const AppPaths& paths, bool saveSettings,
                                       std::unique_ptr<MidiDeviceList> devices)
    : sessionPath_(commandLine.sessionPath), devices_(std::move(devices)) {
    GrooveloomSetup setup;
    setup.paths = paths;
    setup.devices = devices_.get();
    setup.saveSettingsOnExit = saveSettings;
    app_ = std::make_unique<Grooveloom>(std::move(setup));
    session_ = std::make_unique<SessionFile>(app_->core, app_->options, app_->styles, app_->history, *this,
                                             paths.samplesDir(), paths.documentsDir);
}

GrooveloomShellApp::~GrooveloomShellApp() = default;

void GrooveloomShellApp::attach(TFmain& mainWindow, WindowSystem& windows) {
    main_ = &mainWindow;
    windows_ = &windows;
    app_->setView(this);
}

void GrooveloomShellApp::detach() {
    app_->setView(nullptr);
    main_ = nullptr;
    windows_ = nullptr;
}

void GrooveloomShellApp::startUp() {
    app_->startUp();
    session_->setFileName("");
    if (!sessionPath_.empty()) session_->openSession(sessionPath_);
}

NoticeSettings GrooveloomShellApp::noticeSettings() const {
    NoticeSettings s;
    const Options& o = app_->options;
    s.masterTuneCents = o.masterTune_cents;
    s.masterTuneSemitones = o.masterTune_semitones;
    s.visualTranspose = o.visualTranspose;
    s.visualTransposeName = Options::choiceText(o.visualTransposeChoices, o.visualTranspose);
    const std::lconv* conv = std::localeconv();
    s.decimalSeparator = conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
    return s;
}

int GrooveloomShellApp::displayTextColour() const {
    const int index = app_->options.displayTextColor;
    return displayColours[index >= 0 && index < static_cast<int>(std::size(displayColours)) ? index : 6];
}

MenuState GrooveloomShellApp::menuState() const {
    MenuState s;
    const Options& o = app_->options;
    s.playing = app_->transport.running();
    s.repeatMode = app_->core.loopMode;
    s.loopSet = app_->core.loopStart >= 0 && app_->core.loopEnd >= 0;
    s.loopActive = app_->core.loopRegionActive;
    s.canUndo = app_->history.canUndo();
    s.canRedo = app_->history.canRedo();
    if (s.canUndo) s.undoLabel = app_->history.undoLabel();
    if (s.canRedo) s.redoLabel = app_->history.redoLabel();
    s.visualizerShown = o.visualizeNotes;
    s.visualizerKind = o.visualizeMode;
    s.showChordNotesInSelector = o.displayChordNotesInChordSelector;
    s.showActualTotalTime = o.displayTime;
    s.showBarNumbers = o.displayBarNumbers;
    return s;
}

bool GrooveloomShellApp::menuCommand(const MenuEntry& entry) {
    // The commands that exist so far; the rest are wired with the command set.
    switch (entry.command) {
        case MenuCommand::NewSession:
            if (session_->newSession(false)) redrawAll();
            return true;
        case MenuCommand::SaveSession: session_->saveSession(); return true;
        case MenuCommand::OpenSession: session_->openSession("", 2); return true;
        case MenuCommand::OpenSamples: session_->openSession("", 1); return true;
        case MenuCommand::SaveAs: session_->saveSessionAs(); return true;
        default: break;
    }
    if (!prompts_) return false;
    // The help page and the product's pages (sections of the help page unless the build names a site).
    const WebPages& pages = prompts_->webPages();
    switch (entry.command) {
        case MenuCommand::Help:
            stopPlayback();
            prompts_->openExternal(pages.helpFile());
            return true;
        case MenuCommand::WebsiteHeading:
        case MenuCommand::WebsiteHome: prompts_->openExternal(pages.address(WebPages::home)); return true;
        case MenuCommand::WebsiteVideos: prompts_->openExternal(pages.address(WebPages::videos)); return true;
        case MenuCommand::WebsiteSupport: prompts_->openExternal(pages.address(WebPages::contact)); return true;
        case MenuCommand::CheckForUpdates: prompts_->openExternal(pages.updatePage(WebPages::programVersion())); return true;
        default: return false;
    }
}

std::string GrooveloomShellApp::sessionName() const {
    const std::string& path = session_->fileName();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool GrooveloomShellApp::isActive() const { return windows_ && windows_->applicationActive(); }

bool GrooveloomShellApp::confirm(const Llist<std::string>& lines, bool withCancel) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    const std::string text = joinLines(lines);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Grooveloom", text.c_str(),
                                 withCancel ? 2 : 1, buttons, nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return !withCancel;
    return answer == 1 || !withCancel;
}

void GrooveloomShellApp::redrawAll() {
    if (main_) main_->redrawAll();
}

void GrooveloomShellApp::stopPlayback() {
    if (app_->transport.running()) app_->transport.togglePlayback();
}

void GrooveloomShellApp::sessionReset() {
    for (auto& instrument : app_->instruments) instrument.reset();
    for (auto& renderer : app_->renderers) renderer.reset();
    app_->transport.reset();
    app_->applyStyle(-1, true, false, false);
}

SaveChangesAnswer GrooveloomShellApp::askSaveChanges(const std::string& question) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {0, 1, "No"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr, "Grooveloom", question.c_str(), 3, buttons,
                                 nullptr};
    int answer = 2;
    // When no box can be shown the answer is Cancel, so nothing is lost.
    if (SDL_ShowMessageBox(&box, &answer) != 0) return SaveChangesAnswer::Cancel;
    return answer == 0 ? SaveChangesAnswer::Yes : answer == 1 ? SaveChangesAnswer::No : SaveChangesAnswer::Cancel;
}

void GrooveloomShellApp::show(const Llist<std::string>& lines) {
    const std::string title = lines.empty() ? std::string("Grooveloom") : lines.get(0);
    std::string text;
    for (int i = 1; i < lines.count(); ++i) text += lines.get(i) + "\n";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

void GrooveloomShellApp::setPrompts(WindowPrompts* prompts) {
    prompts_ = prompts;
    session_->setUpdateAddress(prompts ? prompts->webPages().updateAddress()
                                       : std::string(SessionFile::productWebSite));
}

std::string GrooveloomShellApp::sessionFolder() const {
    const std::string& path = session_->fileName();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GrooveloomShellApp::chooseFileToOpen(const FileDialogRequest& request) {
    if (!prompts_) return {};
    return prompts_->chooseFile(WindowPrompts::choiceFor(request, false)).value_or("");
}

std::string GrooveloomShellApp::chooseFileToSave(const FileDialogRequest& request) {
    if (!prompts_) return {};
    return prompts_->chooseFile(WindowPrompts::choiceFor(request, true)).value_or("");
}

PromptAnswer GrooveloomShellApp::askWithMessageBox(const Prompt& prompt) {
    std::string text;
    for (const std::string& line : prompt.lines) text += line + "\n";
    const std::string title = prompt.title.empty() ? std::string("Grooveloom") : prompt.title;
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (prompt.buttons) {
        case PromptButtons::ok: buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}}; break;
        case PromptButtons::okCancel:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "Cancel"}};
            break;
        case PromptButtons::yesNo:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
            break;
        case PromptButtons::yesNoCancel:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}, {0, 2, "No"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "Cancel"}};
            break;
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(),
                                 static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int answer = 3;
    // Without a box the answer is the safe one: Cancel, or No, or OK for a report.
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        answer = prompt.buttons == PromptButtons::ok ? 0 : (prompt.buttons == PromptButtons::yesNo ? 2 : 3);
    constexpr PromptAnswer answers[] = {PromptAnswer::ok, PromptAnswer::yes, PromptAnswer::no, PromptAnswer::cancel};
    return answers[answer >= 0 && answer <= 3 ? answer : 3];
}
