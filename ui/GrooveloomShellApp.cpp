/*
 * Adapts the Grooveloom engine to the window shell. The constructor builds the engine, a prompt
 * adapter and the command table; attach later wires the window's message boxes, dialogs, mixer,
 * programmer and menus to the engine through lambdas that capture this. Until attach and after
 * detach, main_, windows_, boxes_ and windowDialogs_ are null, and each callback checks them and
 * then does nothing or gives a fixed answer. File choices and links go through prompts_, which
 * only setPrompts sets, so they can be missing while a window is attached.
 */
#include "ui/GrooveloomShellApp.h"

#include <clocale>
#include <iterator>

#include "files/format/TextStream.h"
#include "ui/DisplayColours.h"
#include "ui/TFmain.h"
#include "ui/WindowPrompts.h"

GrooveloomShellApp::GrooveloomShellApp(const CommandLine& commandLine, const AppPaths& paths, bool saveSettings,
                                       std::unique_ptr<MidiDeviceList> devices, const MillisecondClock* clock,
                                       std::function<void(int)> sleep)
    : sessionPath_(commandLine.sessionPath), devices_(std::move(devices)) {
    // The engine gets a raw pointer to devices_. Members are destroyed in reverse declaration
    // order, so devices_ outlives app_, and app_, commandPrompts_ and dialogs_ outlive commands_,
    // which holds references to them.
    GrooveloomSetup setup;
    setup.clock = clock;
    setup.sleep = std::move(sleep);
    setup.paths = paths;
    setup.devices = devices_.get();
    setup.saveSettingsOnExit = saveSettings;
    app_ = std::make_unique<Grooveloom>(std::move(setup));
    commandPrompts_ = std::make_unique<CommandPrompts>(*this);
    commands_ = std::make_unique<AppCommands>(*app_, *commandPrompts_, dialogs_);
}

// The command table's questions, file choices and links go to the window's
// message boxes and prompts, whichever are attached at the time.
class GrooveloomShellApp::CommandPrompts final : public UserPrompts {
public:
    explicit CommandPrompts(GrooveloomShellApp& shell) : shell_(shell) {}
    // Questions go through askWithMessageBox, so without a window they get its fixed fallback
    // answer.
    PromptAnswer ask(const Prompt& prompt) override { return shell_.askWithMessageBox(prompt); }
    std::optional<std::string> chooseFile(const FileChoice& choice) override {
        // Without a prompts object there is no file choice and no link opening: nullopt and false.
        if (!shell_.prompts_) return std::nullopt;
        return shell_.prompts_->chooseFile(choice);
    }
    bool openExternal(const std::string& target) override {
        return shell_.prompts_ != nullptr && shell_.prompts_->openExternal(target);
    }

private:
    GrooveloomShellApp& shell_;
};

GrooveloomShellApp::~GrooveloomShellApp() = default;

void GrooveloomShellApp::attach(TFmain& mainWindow, WindowSystem& windows, TextRasterizer& fonts,
                                const MillisecondClock& clock) {
    main_ = &mainWindow;
    windows_ = &windows;
    boxes_ = std::make_unique<MessageBoxes>(windows, fonts, app_->loop, clock);
    // The theme is a function rather than a value, so it follows options.whiteModel at the moment
    // the boxes read it.
    boxes_->theme = [this] { return app_->options.whiteModel ? Theme::silver() : Theme::dark(); };
    windowDialogs_ = std::make_unique<WindowDialogs>(*app_, windows, fonts, clock);
    WindowDialogs& d = *windowDialogs_;
    d.redrawMain = [this] { redrawAll(); };
    d.relayoutMain = [this] {
        redrawAll();
        // The windows beside the main one take the new display model's colours.
        if (windowDialogs_) {
            windowDialogs_->mixer().retheme();
            windowDialogs_->notes().retheme();
        }
    };
    d.chooseFromList = [this](const Llist<std::string>& items, int checked, const Rect& box) {
        // The menu opens under the box, a little wider than it.
        return main_ ? main_->menu().showMenu(items, checked, box.left - 5, box.bottom + 1) : -1;
    };
    d.askYesNo = [this](const std::vector<std::string>& lines) {
        Prompt prompt;
        prompt.lines = lines;
        prompt.buttons = PromptButtons::yesNo;
        // Any answer but Yes, including the No given when no window is attached, counts as false.
        return askWithMessageBox(prompt) == PromptAnswer::yes;
    };
    d.deviceNames = [this] {
        std::vector<std::string> names;
        const Llist<std::string> list = app_->midi.deviceNames();
        for (int i = 0; i < list.count(); ++i) names.push_back(list.get(i));
        return names;
    };
    d.openLink = [this](const std::string& link) { return prompts_ && prompts_->openExternal(link); };
    // Browsing starts in the session's folder, which is "" for a new session.
    d.chooseLinkFile = [this]() -> std::optional<std::string> {
        if (!prompts_) return std::nullopt;
        FileChoice choice;
        choice.title = "Browse";
        choice.folder = sessionFolder();
        return prompts_->chooseFile(choice);
    };
    d.chooseSoundFont = [this]() -> std::optional<std::string> {
        if (!prompts_) return std::nullopt;
        FileChoice choice;
        choice.title = "Soundfont";
        choice.filterName = "Soundfont (*.sf2, *.sf3)";
        choice.extension = "sf2";
        return prompts_->chooseFile(choice);
    };
    TFmixer& mixer = d.mixer();
    mixer.mixChanged = [this] { redrawAll(); };
    // The main window's client area, from its x and y and its client size, with inclusive right
    // and bottom edges; none while no window is attached.
    mixer.mainBounds = [this]() -> Rect {
        if (!main_) return Rect::none();
        PlatformWindow& w = main_->window();
        return {w.x(), w.y(), w.x() + w.clientWidth() - 1, w.y() + w.clientHeight() - 1};
    };
    mixer.popupMenu = [this](const Llist<std::string>& items, int x, int y) {
        return main_ ? main_->menu().showMenu(items, -1, x, y) : -1;
    };
    // Keys pressed while the mixer has focus reach the main window's key handler.
    mixer.passKey = [this](int key, const InputState& state) {
        if (main_) main_->onKeyDown(key, state);
    };
    TFprogrammer::Host programmer;
    // Play and stop from the programmer go through the command table, not straight to the
    // transport.
    programmer.togglePlay = [this] { commands_->run(CommandId::PlayOrStop); };
    programmer.redrawMain = [this] { redrawAll(); };
    programmer.menu = &mainWindow.menu();
    programmer.prompts = commandPrompts_.get();
    d.programmer().setHost(std::move(programmer));
    d.notes().notesChanged = [this] { redrawAll(); };
    dialogs_.target = windowDialogs_.get();
    dialogs_.recentFileMenu = [this](const Llist<std::string>& entries) -> std::optional<int> {
        if (!main_) return std::nullopt;
        Llist<std::string> items;
        // A name is shown as it is: one starting with a mark of the menu language gets a space first.
        for (const std::string& entry : entries)
            items.add(entry.empty() || std::string(">-~@#$^").find(entry[0]) != std::string::npos ? " " + entry
                                                                                                  : entry);
        // The items keep the order of entries, so a chosen index is an index into entries; a
        // negative result means nothing was chosen.
        const int chosen = main_->menu().showMenu(items);
        if (chosen < 0) return std::nullopt;
        return chosen;
    };
    // The view is set last, so engine callbacks reach this object only once everything above is
    // wired.
    app_->setView(this);
}

void GrooveloomShellApp::detach() {
    // The view is removed first, so the engine stops calling back before the window objects go;
    // dialogs_.target is cleared before windowDialogs_ is reset, so it never points at a destroyed
    // object. prompts_ is left for setPrompts to clear.
    app_->setView(nullptr);
    dialogs_.target = nullptr;
    dialogs_.recentFileMenu = nullptr;
    windowDialogs_.reset();
    boxes_.reset();
    main_ = nullptr;
    windows_ = nullptr;
}

void GrooveloomShellApp::startUp() {
    app_->startUp();
    const Llist<std::string> notices = app_->startupNotices();
    // Start-up notices are shown in one box titled with the program name, one line each.
    if (!notices.empty()) {
        Llist<std::string> lines;
        lines.add("Grooveloom");
        for (const std::string& notice : notices) lines.add(notice);
        show(lines);
    }
    // The sound check needs the flag, an attached window and an option saying it has not been done
    // yet.
    if (soundCheckAtStart && windowDialogs_ && !app_->options.soundCheckDone) {
        // About 200 ms of loop passes (20 ms each while stopped) before the check.
        for (int i = 0; i < 10; ++i) app_->loop.pass();
        windowDialogs_->soundCheck();
    }
    // The file name is cleared first, so without a command-line path the session counts as new and
    // sessionFolder gives "".
    commands_->session().setFileName("");
    if (!sessionPath_.empty()) commands_->session().openSession(sessionPath_);
}

NoticeSettings GrooveloomShellApp::noticeSettings() const {
    NoticeSettings s;
    const Options& o = app_->options;
    s.masterTuneCents = o.masterTune_cents;
    s.masterTuneSemitones = o.masterTune_semitones;
    s.visualTranspose = o.visualTranspose;
    s.visualTransposeName = Options::choiceText(o.visualTransposeChoices, o.visualTranspose);
    const std::lconv* conv = std::localeconv();
    // The decimal separator comes from the C locale, falling back to '.' when localeconv gives
    // null or an empty string.
    s.decimalSeparator = conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
    return s;
}

int GrooveloomShellApp::displayTextColour() const { return DisplayColours::textColour(app_->options.displayTextColor); }

MenuState GrooveloomShellApp::menuState() const {
    MenuState s;
    const Options& o = app_->options;
    s.playing = app_->transport.running();
    s.repeatMode = app_->core.loopMode;
    // A loop counts as set only when both of its ends are non-negative.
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
    // Entries that carry a CommandId run with their arguments, and the run's result is returned.
    // For mapped MenuCommand values true is returned whatever run gives; unmapped ones return
    // false.
    if (entry.id != CommandId::Count) return commands_->run(entry.id, entry.args);
    // Menus still built from the item lists name their items by MenuCommand.
    CommandId id = CommandId::Count;
    switch (entry.command) {
        case MenuCommand::NewSession: id = CommandId::NewSession; break;
        case MenuCommand::SaveSession: id = CommandId::SaveSession; break;
        case MenuCommand::OpenSession: id = CommandId::OpenSession; break;
        case MenuCommand::OpenSamples: id = CommandId::OpenSamples; break;
        case MenuCommand::SaveAs: id = CommandId::SaveAs; break;
        case MenuCommand::Help: id = CommandId::Help; break;
        case MenuCommand::WebsiteHeading: id = CommandId::WebsiteHeading; break;
        case MenuCommand::WebsiteHome: id = CommandId::WebsiteHome; break;
        case MenuCommand::WebsiteVideos: id = CommandId::WebsiteVideos; break;
        case MenuCommand::WebsiteSupport: id = CommandId::WebsiteSupport; break;
        case MenuCommand::CheckForUpdates: id = CommandId::CheckForUpdates; break;
        default: return false;
    }
    commands_->run(id);
    return true;
}

std::string GrooveloomShellApp::sessionName() const {
    const std::string& path = commands_->session().fileName();
    // Only '/' separates folders: "/a/b/song.x" gives "song.x", and a new session's "" gives "".
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// False while no window is attached.
bool GrooveloomShellApp::isActive() const { return windows_ && windows_->applicationActive(); }

bool GrooveloomShellApp::confirm(const Llist<std::string>& lines, bool withCancel) {
    Prompt prompt;
    for (int i = 0; i < lines.count(); ++i) prompt.lines.push_back(lines.get(i));
    prompt.buttons = withCancel ? PromptButtons::okCancel : PromptButtons::ok;
    // Without Cancel the result is always true. With Cancel only OK gives true, so the Cancel
    // given when no window is attached gives false.
    return askWithMessageBox(prompt) == PromptAnswer::ok || !withCancel;
}

void GrooveloomShellApp::redrawAll() {
    if (main_) main_->redrawAll();
    // The mixer shows the session mix too (undo, new session, style changes, the main faders).
    if (windowDialogs_) {
        windowDialogs_->mixer().refresh();
        // Undo, a new or an opened session may bring other notes.
        windowDialogs_->notes().refresh();
    }
}

void GrooveloomShellApp::mixChanged() {
    if (windowDialogs_) windowDialogs_->mixer().refresh();
}

void GrooveloomShellApp::styleChanged() {
    // The library's copy was replaced or re-applied: an open Style Programmer shows it.
    if (windowDialogs_) windowDialogs_->programmer().styleApplied();
}

void GrooveloomShellApp::stopPlayback() {
    // Toggles only while running, so this only ever stops and never starts.
    if (app_->transport.running()) app_->transport.togglePlayback();
}

void GrooveloomShellApp::sessionReset() {
    for (auto& instrument : app_->instruments) instrument.reset();
    for (auto& renderer : app_->renderers) renderer.reset();
    app_->transport.reset();
    // Instruments, renderers and transport are reset before the style is applied again; this call
    // differs from applySessionStyle only in its second argument, true here.
    app_->applyStyle(-1, true, false, false);
}

SaveChangesAnswer GrooveloomShellApp::askSaveChanges(const std::string& question) {
    Prompt prompt;
    prompt.lines.push_back(question);
    prompt.buttons = PromptButtons::yesNoCancel;
    // Any answer but Yes or No, including the Cancel given without a window, becomes Cancel.
    switch (askWithMessageBox(prompt)) {
        case PromptAnswer::yes: return SaveChangesAnswer::Yes;
        case PromptAnswer::no: return SaveChangesAnswer::No;
        default: return SaveChangesAnswer::Cancel;
    }
}

void GrooveloomShellApp::show(const Llist<std::string>& lines) {
    // The first line is the title, the rest the message.
    Prompt prompt;
    // An empty list gives a box with no title and no lines, still shown; {"Grooveloom", "A", "B"}
    // gives the title "Grooveloom" and the lines "A" and "B".
    prompt.title = lines.empty() ? std::string() : lines.get(0);
    for (int i = 1; i < lines.count(); ++i) prompt.lines.push_back(lines.get(i));
    askWithMessageBox(prompt);
}

void GrooveloomShellApp::setPrompts(WindowPrompts* prompts) {
    prompts_ = prompts;
    // The update address comes from the prompts' web pages, or from the product website constant
    // once the prompts are disconnected.
    commands_->session().setUpdateAddress(prompts ? prompts->webPages().updateAddress()
                                                  : std::string(SessionFile::productWebSite));
}

std::string GrooveloomShellApp::sessionFolder() const {
    const std::string& path = commands_->session().fileName();
    const std::size_t slash = path.find_last_of('/');
    // "" when the name has no '/', as for a new session; "/a/b/c.x" gives "/a/b".
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GrooveloomShellApp::chooseFileToOpen(const FileDialogRequest& request) {
    if (!prompts_) return {};
    // "" when no prompts object is connected or the chooser returns nothing; the save form differs
    // only in the flag passed to choiceFor.
    return prompts_->chooseFile(WindowPrompts::choiceFor(request, false)).value_or("");
}

std::string GrooveloomShellApp::chooseFileToSave(const FileDialogRequest& request) {
    if (!prompts_) return {};
    return prompts_->chooseFile(WindowPrompts::choiceFor(request, true)).value_or("");
}

PromptAnswer GrooveloomShellApp::askWithMessageBox(const Prompt& prompt) {
    if (boxes_) return boxes_->ask(prompt);
    // Without a window nothing can be asked: the safe answer.
    return prompt.buttons == PromptButtons::ok      ? PromptAnswer::ok
           : prompt.buttons == PromptButtons::yesNo ? PromptAnswer::no
                                                    : PromptAnswer::cancel;
}
