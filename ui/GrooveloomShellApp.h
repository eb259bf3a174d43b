#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AppCommands.h"
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/DialogRunner.h"
#include "app/Grooveloom.h"
#include "files/SessionFile.h"
#include "playback/MidiDeviceList.h"
#include "ui/DialogForwarder.h"
#include "ui/MessageBoxes.h"
#include "ui/ShellApp.h"
#include "ui/WindowDialogs.h"

class TFmain;
class WindowPrompts;
class WindowSystem;
struct Prompt;
enum class PromptAnswer;

/// Joins the window shell to the application object: the shell calls the
/// engine through ShellApp, the engine reaches the window through AppView,
/// and the session flows ask their questions through SessionHost.
class GrooveloomShellApp final : public ShellApp, public AppView, public SessionHost {
public:
    /// `clock` and `sleep` replace the real ones (tests run on a manual clock).
    GrooveloomShellApp(const CommandLine& commandLine, const AppPaths& paths, bool saveSettings,
                       std::unique_ptr<MidiDeviceList> devices, const MillisecondClock* clock = nullptr,
                       std::function<void(int)> sleep = {});
    ~GrooveloomShellApp() override;

    /// Connects the window once it exists (with the fonts and clock of its
    /// message boxes); `detach` before it goes away.
    void attach(TFmain& mainWindow, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock);
    void detach();

    /// Connects the file dialogs and the opening of links and help; null disconnects.
    void setPrompts(WindowPrompts* prompts);
    /// A question or report in our message box, with the prompt's buttons;
    /// without a window the safe answer (OK for a report, else No or Cancel).
    PromptAnswer askWithMessageBox(const Prompt& prompt);
    /// The message boxes; null while no window is attached.
    MessageBoxes* messageBoxes() { return boxes_.get(); }
    /// The dialogs and the mixer; null while no window is attached.
    WindowDialogs* dialogs() { return windowDialogs_.get(); }
    /// Runs the first-start sound check at start-up (the real program; tests leave it off).
    bool soundCheckAtStart = false;
    /// The folder of the open session; "" for a new session.
    std::string sessionFolder() const;

    // ShellApp.
    void startUp() override;
    LoopPass& loop() override { return app_->loop; }
    void playbackStep() override { app_->playbackStep(); }
    bool transportRunning() const override { return app_->transport.running(); }
    void togglePlay() override { app_->transport.togglePlayback(); }
    void playFromActualPage() override { app_->transport.playFromActualPage(); }
    void playFromStart() override { app_->transport.playFromStart(); }
    void playFromLoopStart() override { app_->transport.playFromLoopStart(); }
    bool confirmDiscard() override { return commands_->session().confirmDiscard(); }
    bool wideModel() const override { return app_->options.wideModel; }
    NoticeSettings noticeSettings() const override;
    int displayTextColour() const override;
    MenuState menuState() const override;
    bool menuCommand(const MenuEntry& entry) override;
    std::string sessionName() const override;
    Grooveloom* engine() override { return app_.get(); }
    AppCommands* commandTable() override { return commands_.get(); }
    void mixChanged() override;

    // AppView.
    bool isActive() const override;
    bool confirm(const Llist<std::string>& lines, bool withCancel) override;
    void redrawAll() override;
    void playingStateChanged(bool) override { redrawAll(); }
    void styleChanged() override;

    // SessionHost.
    void stopPlayback() override;
    void sessionReset() override;
    void applySessionStyle() override { app_->applyStyle(-1, false, false, false); }
    void refresh() override { redrawAll(); }
    SaveChangesAnswer askSaveChanges(const std::string& question) override;
    std::string chooseFileToOpen(const FileDialogRequest& request) override;
    std::string chooseFileToSave(const FileDialogRequest& request) override;
    void show(const Llist<std::string>& lines) override;

private:
    std::string sessionPath_;
    std::unique_ptr<MidiDeviceList> devices_;
    std::unique_ptr<Grooveloom> app_;
    class CommandPrompts;
    std::unique_ptr<CommandPrompts> commandPrompts_;
    /// Dialogs not drawn yet do nothing.
    DialogForwarder dialogs_;
    std::unique_ptr<WindowDialogs> windowDialogs_;
    std::unique_ptr<AppCommands> commands_;
    TFmain* main_ = nullptr;
    WindowSystem* windows_ = nullptr;
    WindowPrompts* prompts_ = nullptr;
    std::unique_ptr<MessageBoxes> boxes_;
};
