#pragma once

#include <optional>
#include <string>

#include "common/Llist.h"

/// The dialogs and secondary windows a command opens. The window layer
/// implements it; the defaults are those of a program without a window
/// (nothing shown, every dialog cancelled), so commands run headless and
/// tests script the answers they need.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    /// The answer of the preset progression dialog.
    struct PresetChoice {
        int index = -1;
        bool replace = true;
    };

    /// Closes an open dialog (before the close question).
    virtual void closeDialog() {}

    // Dialogs that only show or edit settings.
    virtual void fadeOut() {}
    virtual void accompaniment() {}
    virtual void chordVoicing() {}
    virtual void precount() {}
    virtual void visualTranspose() {}
    virtual void chordAudition() {}
    virtual void chordSymbols() {}
    virtual void visualizerOptions() {}
    virtual void moreOptions() {}
    /// The Style Programmer's window, on the current style.
    virtual void showStyleProgrammer() {}
    virtual void hotKeys() {}
    virtual void soundTest() {}
    virtual void outOfTune() {}
    virtual void about() {}
    /// The first-time help of the loop drag on the bar ruler.
    virtual void loopHelp() {}
    /// Runs while the reference tones sound; the dialog drives their tick.
    virtual void referenceTones() {}
    /// The MIDI output dialog; true when it asks for the output to be reopened.
    virtual bool output() { return false; }

    // Dialogs whose answer a command acts on.
    /// The MIDI export settings; false for Cancel.
    virtual bool midiExportSettings() { return false; }
    /// The chord text export settings; false for Cancel.
    virtual bool textExportSettings() { return false; }
    virtual std::optional<PresetChoice> presetProgression() { return std::nullopt; }
    /// Semitones to transpose by; nothing for Cancel or no change.
    virtual std::optional<int> transpose(bool selectedOnly) {
        (void)selectedOnly;
        return std::nullopt;
    }
    /// The new page sequence as page codes; nothing for Cancel.
    virtual std::optional<std::string> sequenceText(const std::string& current) {
        (void)current;
        return std::nullopt;
    }
    /// The history entry to go to; nothing for Cancel.
    virtual std::optional<int> history() { return std::nullopt; }
    /// Edits the session links (on link `focus`, -1 none); true when one changed.
    virtual bool sessionLinks(int focus) {
        (void)focus;
        return false;
    }
    /// The recent files list as a second menu; the chosen entry.
    virtual std::optional<int> recentFile(const Llist<std::string>& entries) {
        (void)entries;
        return std::nullopt;
    }

    // Windows beside the main one.
    virtual void showMixer() {}
    virtual void showSessionNotes() {}
    /// Edits waiting in a window that is not modal (the session notes) go
    /// into the session now, before a command acts on it.
    virtual void takePendingEdits() {}
    virtual void showGlobalNotes() {}
};
