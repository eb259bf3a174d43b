#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogRunner.h"
#include "files/Options.h"
#include "model/GrHistory.h"
#include "ui/TFmixer.h"
#include "ui/TFnotes.h"
#include "ui/TFprogrammer.h"
#include "ui/toolkit/TFdialog.h"
#include "ui/toolkit/TextServices.h"

class Grooveloom;
class ListBox;
class LoopHelpAnimation;
class TextEdit;

/// The dialogs of the program, each shown in the one reusable dialog window.
///
/// The settings dialogs edit the options and the session in place, so a
/// change is heard and seen while the dialog is open and the music plays on.
/// Closing with OK keeps the changes; Esc, Cancel or closing the window puts
/// back the options and the session as they were at opening, also after
/// faders and switches were moved inside the dialog.
class WindowDialogs : public DialogRunner {
public:
    WindowDialogs(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock,
                  TextServices* text = nullptr);
    ~WindowDialogs() override;

    /// The menu of a value box: items in the menu language (a leading "-"
    /// draws a separator), the checked index and the box on the screen;
    /// returns the chosen index or −1. Without it a value box steps to its
    /// next entry (runs without a menu window).
    std::function<int(const Llist<std::string>& items, int checked, const Rect& screenBox)> chooseFromList;
    /// A yes/no question in a help-style message; true for yes.
    std::function<bool(const std::vector<std::string>& lines)> askYesNo;
    /// The main display shows something a dialog changed.
    std::function<void()> redrawMain;
    /// The display model changed ("Silver", "Wide", text colour, ...): the
    /// main window lays itself out again before the dialog reappears.
    std::function<void()> relayoutMain;
    /// The MIDI output devices after "Midi Mapper" (the system's ports).
    std::function<std::vector<std::string>()> deviceNames;
    /// Chooses a soundfont file (".sf2", ".sf3") for the built-in synthesizer.
    std::function<std::optional<std::string>()> chooseSoundFont;
    /// The "Browse" file dialog of the session links.
    std::function<std::optional<std::string>()> chooseLinkFile;
    /// Opens a link of a dialog (the About page, a session link's "Test").
    std::function<bool(const std::string& link)> openLink;

    TFdialog& dialog() { return dialog_; }
    /// The session mixer window beside the main one.
    TFmixer& mixer() { return *mixer_; }
    /// The Style Programmer's window, hidden until the command opens it.
    TFprogrammer& programmer() { return *programmer_; }
    /// The session notes window beside the main one.
    TFnotes& notes() { return *notes_; }
    /// The editor and list of the dialogs that have one (tests type and click).
    TextEdit& lineEditor() { return *lineEdit_; }
    TextEdit& textEditor() { return *multiEdit_; }
    ListBox& list() { return *list_; }

    /// The value-box texts of the open dialog, by slot (tests read them).
    std::string valueText(int slot) const;
    /// Chooses entry `index` of value box `slot` as the menu would.
    void chooseValue(int slot, int index);

    // DialogRunner.
    void closeDialog() override;
    void fadeOut() override;
    void accompaniment() override;
    void chordVoicing() override;
    void precount() override;
    void visualTranspose() override;
    void chordAudition() override;
    void chordSymbols() override;
    void visualizerOptions() override;
    void moreOptions() override;
    void hotKeys() override;
    void soundTest() override;
    void outOfTune() override;
    void about() override;
    void loopHelp() override;
    void referenceTones() override;
    bool output() override;
    bool midiExportSettings() override;
    bool textExportSettings() override;
    std::optional<PresetChoice> presetProgression() override;
    std::optional<int> transpose(bool selectedOnly) override;
    std::optional<std::string> sequenceText(const std::string& current) override;
    std::optional<int> history() override;
    bool sessionLinks(int focus) override;
    void showGlobalNotes() override;
    void showMixer() override { mixer_->open(); }
    void showStyleProgrammer() override { programmer_->open(); }
    void showSessionNotes() override { notes_->open(); }
    void takePendingEdits() override { notes_->commit(); }

    /// The first-start sound check: the MIDI output test with the transport
    /// stopped, repeated while the user asks for it; then `soundCheckDone`.
    /// Runs only while the option is off.
    void soundCheck();

    /// The hot key list as pairs of action and key.
    static std::vector<std::pair<std::string, std::string>> hotKeyRows();
    /// The text of a fade-out value: "Off", "12 sec", "1 bar", "4 bars", "From last arrangement point".
    static std::string fadeOutText(int mode);
    /// The fade-out value of a menu entry's text ("-30 sec" → 30, "4 bars" → −4, "Off" → 0).
    static int fadeOutValueOf(const std::string& entry);
    /// The piano chord of the MIDI output test: program 0 and four keys.
    void playTestChord();
    /// Ends the test chord's notes (when the dialog closes or the chord is played again).
    void endTestChord();

private:
    struct Box {
        int slot;
        ValueBox* box;
        std::function<Llist<std::string>()> items;
        std::function<int()> current;
        std::function<void(int)> choose;
        std::function<std::string()> text;
    };
    /// A history mark that ends when the dialog's snapshot goes, so entries
    /// are kept for a Cancel only while the dialog is open.
    struct HeldMark {
        GrHistory* history = nullptr;
        GrHistory::Mark mark;
        HeldMark() = default;
        explicit HeldMark(GrHistory& h) : history(&h), mark(h.mark()) {}
        HeldMark(HeldMark&& other) noexcept : history(other.history), mark(other.mark) { other.history = nullptr; }
        HeldMark(const HeldMark&) = delete;
        HeldMark& operator=(const HeldMark&) = delete;
        HeldMark& operator=(HeldMark&&) = delete;
        ~HeldMark() {
            if (history) history->release(mark);
        }
    };
    /// What Cancel puts back.
    struct Snapshot {
        OptionValues options;
        HeldMark history;
        // The session settings the dialogs edit.
        int fadeOutMode = 0;
        bool autoCymbal = false, cymbalOnPageStart = false, rewindStyleInLoops = false,
             restartStyleOnPageChange = false;
        int autoCymbal_nthBar = 0;
        bool rootlessVoicing = false, rootlessVoicing_slashChords = false, drop2Voicing = false;
        int defaultVoiceLeadingOffset = 0;
    };

    Theme theme() const;
    void setUp(int width, int height, const std::string& title, int kind);
    Snapshot take() const;
    void restore(const Snapshot& s);
    /// Shows the dialog; on −1 (Esc, closed) restores the snapshot.
    int showSettings(const Snapshot& s, const std::string& b1, const std::string& b2 = "", const std::string& b3 = "");
    /// A settings dialog whose every change shows at once on the main window.
    void redrawMainOnChange();
    Box& addBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                std::function<Llist<std::string>()> items, std::function<int()> current,
                std::function<void(int)> choose, std::function<std::string()> text = {});
    /// A value box bound to an option's choice list.
    Box& addChoiceBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                      const OptionChoices& choices, int* field);
    void refreshBoxes();
    void changed();
    static Llist<std::string> menuItems(const OptionChoices& choices);
    void record(const std::string& label, bool merge);

    Grooveloom& app_;
    WindowSystem& windows_;
    TextRasterizer& fonts_;
    const MillisecondClock& clock_;
    LocalTextServices localText_;
    TextServices& text_;
    TFdialog dialog_;
    std::unique_ptr<TFmixer> mixer_;
    std::unique_ptr<TFprogrammer> programmer_;
    std::unique_ptr<TFnotes> notes_;
    std::unique_ptr<TextEdit> lineEdit_;
    std::unique_ptr<TextEdit> multiEdit_;
    std::unique_ptr<ListBox> list_;
    /// The loop help's picture (the dialog keeps a pointer to it until its next set-up).
    std::unique_ptr<LoopHelpAnimation> loopPicture_;
    std::vector<Box> boxes_;
    std::function<void(const void*)> onVariable_;
    std::vector<int> testKeys_;
    int testChannel_ = -1;
    std::uint32_t testChordAt_ = 0;
    int presetIndex_ = 0;
};
