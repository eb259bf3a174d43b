/*
 * Test doubles for the two interfaces that commands use to ask the user. ScriptedPrompts answers
 * questions and file choices from queues that tests fill beforehand, and ScriptedDialogs returns
 * answers held in its fields. Both record every call in public vectors, in order. A test sets up
 * the answers, runs a command, then checks what was asked, chosen, opened or shown.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogRunner.h"
#include "app/UserPrompts.h"

/// Answers questions and file dialogs from a script and records what was asked.
class ScriptedPrompts : public UserPrompts {
public:
    // Every prompt, file choice and external target, in call order.
    std::vector<Prompt> asked;
    std::vector<FileChoice> choices;
    std::vector<std::string> opened;
    /// Answers in order; when empty, the first button.
    std::deque<PromptAnswer> answers;
    /// Files in order; when empty, Cancel.
    std::deque<std::string> files;
    bool openSucceeds = true;

    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (!answers.empty()) {
            const PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        // With no scripted answer left, OK and OK/Cancel prompts get ok, and every other button
        // set gets yes.
        return prompt.buttons == PromptButtons::ok || prompt.buttons == PromptButtons::okCancel ? PromptAnswer::ok
                                                                                                : PromptAnswer::yes;
    }
    std::optional<std::string> chooseFile(const FileChoice& choice) override {
        choices.push_back(choice);
        // An empty queue returns no file; the choice is still recorded.
        if (files.empty()) return std::nullopt;
        std::string file = files.front();
        files.pop_front();
        return file;
    }
    bool openExternal(const std::string& target) override {
        opened.push_back(target);
        return openSucceeds;
    }
    /// The message lines of every prompt shown, title first.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        // Each entry is the title, followed by " / " and the first message line when the prompt
        // has one.
        for (const Prompt& p : asked) titles.push_back(p.title + (p.lines.empty() ? "" : " / " + p.lines[0]));
        return titles;
    }
};

/// Dialogs that record which were shown and give scripted answers.
class ScriptedDialogs : public DialogRunner {
public:
    // Names of the dialogs in call order. The value-returning dialogs give back the matching field
    // as it stands, so an unset optional returns empty.
    std::vector<std::string> shown;
    bool acceptExport = true;
    std::optional<PresetChoice> preset;
    std::optional<int> semitones;
    std::optional<std::string> sequence;
    std::optional<int> historyEntry;
    bool linksChanged = false;
    std::optional<int> recent;
    bool reopenOutput = false;
    /// What the user does while a dialog that edits the session is open.
    std::function<void()> whileShown;

    void closeDialog() override { shown.push_back("close"); }
    void fadeOut() override { shown.push_back("fade out"); }
    void accompaniment() override { shown.push_back("accompaniment"); }
    void chordVoicing() override { shown.push_back("chord voicing"); }
    void precount() override { shown.push_back("precount"); }
    void visualTranspose() override { shown.push_back("visual transpose"); }
    void chordAudition() override { shown.push_back("chord audition"); }
    void chordSymbols() override { shown.push_back("chord symbols"); }
    void visualizerOptions() override { shown.push_back("visualizer options"); }
    void moreOptions() override { shown.push_back("more options"); }
    void showStyleProgrammer() override { shown.push_back("style programmer"); }
    void hotKeys() override { shown.push_back("hot keys"); }
    void soundTest() override { shown.push_back("sound test"); }
    void outOfTune() override { shown.push_back("out of tune"); }
    void about() override { shown.push_back("about"); }
    void loopHelp() override { shown.push_back("loop help"); }
    void referenceTones() override { shown.push_back("reference tones"); }
    bool output() override {
        shown.push_back("output");
        return reopenOutput;
    }
    bool midiExportSettings() override {
        shown.push_back("midi export");
        return acceptExport;
    }
    bool textExportSettings() override {
        shown.push_back("text export");
        return acceptExport;
    }
    std::optional<PresetChoice> presetProgression() override {
        shown.push_back("presets");
        return preset;
    }
    std::optional<int> transpose(bool selectedOnly) override {
        // The entry tells the selected-only form apart from the whole-session form.
        shown.push_back(selectedOnly ? "transpose selected" : "transpose all");
        return semitones;
    }
    std::optional<std::string> sequenceText(const std::string& current) override {
        shown.push_back("sequence " + current);
        return sequence;
    }
    std::optional<int> history() override {
        shown.push_back("history");
        return historyEntry;
    }
    bool sessionLinks(int focus) override {
        shown.push_back("links " + std::to_string(focus));
        // whileShown runs after the entry is recorded and before the answer is returned, so a test
        // can change the session as a user would while the dialog is open.
        if (whileShown) whileShown();
        return linksChanged;
    }
    std::optional<int> recentFile(const Llist<std::string>&) override {
        shown.push_back("recent");
        return recent;
    }
    void showMixer() override { shown.push_back("mixer"); }
    void showSessionNotes() override { shown.push_back("session notes"); }
    void showGlobalNotes() override { shown.push_back("global notes"); }
    // Gives an empty string when nothing was shown, so tests can compare with a name without
    // checking for emptiness first.
    std::string last() const { return shown.empty() ? std::string() : shown.back(); }
};
