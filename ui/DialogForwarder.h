/*
 * Forwards each DialogRunner call to a target that can be set later, so the command table can be
 * bound before the window's dialogs exist. Every override goes through to(), which picks target
 * when it is set and otherwise a default DialogRunner held by value. That fallback behaves as the
 * base class does. The recent-files choice alone can be diverted to a separate callback. The
 * forwarder does not own target, so the owner must clear it before the dialogs it points to are
 * destroyed.
 */
#pragma once

#include <functional>

#include "app/DialogRunner.h"

/// Hands every dialog of the command table to the window's dialogs once
/// they exist; before that (and after the window is gone) nothing is shown
/// and every dialog counts as cancelled.
class DialogForwarder final : public DialogRunner {
public:
    // Not owned; null selects the fallback. It is read on every call, so it can be set or cleared
    // between any two calls.
    DialogRunner* target = nullptr;

    void closeDialog() override { to().closeDialog(); }
    void fadeOut() override { to().fadeOut(); }
    void accompaniment() override { to().accompaniment(); }
    void chordVoicing() override { to().chordVoicing(); }
    void precount() override { to().precount(); }
    void visualTranspose() override { to().visualTranspose(); }
    void chordAudition() override { to().chordAudition(); }
    void chordSymbols() override { to().chordSymbols(); }
    void visualizerOptions() override { to().visualizerOptions(); }
    void moreOptions() override { to().moreOptions(); }
    void showStyleProgrammer() override { to().showStyleProgrammer(); }
    void hotKeys() override { to().hotKeys(); }
    void soundTest() override { to().soundTest(); }
    void outOfTune() override { to().outOfTune(); }
    void about() override { to().about(); }
    void loopHelp() override { to().loopHelp(); }
    void referenceTones() override { to().referenceTones(); }
    // Bool and optional results come straight from whichever runner to() picks.
    bool output() override { return to().output(); }
    bool midiExportSettings() override { return to().midiExportSettings(); }
    bool textExportSettings() override { return to().textExportSettings(); }
    std::optional<PresetChoice> presetProgression() override { return to().presetProgression(); }
    std::optional<int> transpose(bool selectedOnly) override { return to().transpose(selectedOnly); }
    std::optional<std::string> sequenceText(const std::string& current) override { return to().sequenceText(current); }
    std::optional<int> history() override { return to().history(); }
    bool sessionLinks(int focus) override { return to().sessionLinks(focus); }
    std::optional<int> recentFile(const Llist<std::string>& entries) override {
        // When recentFileMenu is set it is used even if target is null, and target's recentFile is
        // then never called.
        return recentFileMenu ? recentFileMenu(entries) : to().recentFile(entries);
    }
    /// The recent files as a second pop-up menu at the pointer.
    std::function<std::optional<int>(const Llist<std::string>& entries)> recentFileMenu;
    void showMixer() override { to().showMixer(); }
    void showSessionNotes() override { to().showSessionNotes(); }
    void takePendingEdits() override { to().takePendingEdits(); }
    void showGlobalNotes() override { to().showGlobalNotes(); }

private:
    // Returns the fallback member rather than null, so no override needs a null check.
    DialogRunner& to() { return target ? *target : none_; }
    DialogRunner none_;
};
