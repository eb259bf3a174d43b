/*
 * Tests WindowDialogs through DialogFixture: helpers such as then, choose, esc, ok and
 * clickCaption queue steps, and the following dialog call runs them against the dialog it shows
 * (dlg()). The settings dialogs must change options, the session and the history only on OK, and
 * put everything back on Esc. Further tests cover live transpose, history browsing, the length
 * limit on the page sequence text, global notes, MIDI sound tests, the output choice, the fade-out
 * text conversions, session links, hot keys, the about link, and Esc on a full history.
 */
#include "ui/WindowDialogs.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "DialogFixture.h"
#include "app/WebPages.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TextEdit.h"

namespace {

using Dialogs = DialogFixture;

// Label of the history entry at the current index.
std::string lastLabel(Grooveloom& e) { return e.history.entryLabel(e.history.currentIndex()); }

TEST_F(Dialogs, SettingsDialogsChangeOptionsSessionAndHistoryAndEscPutsThemBack) {
    Options& o = engine().options;
    GrCore& core = engine().core;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> act;
        bool confirm;
        std::function<void()> check;  // after OK
        const char* label;            // the history entry OK leaves; "" none
    };
    // Finds the fade-out menu's "4 bars" entry by its text, or gives -1, instead of assuming its
    // position.
    const int fourBars = [&] {
        for (int i = 0; i < core.fadeOutChoices.count(); ++i)
            if (core.fadeOutChoices.get(i) == "4 bars") return i;
        return -1;
    }();
    ASSERT_GE(fourBars, 0);
    // Values from before any case runs, against which each case's check compares after OK.
    const bool drop2 = core.drop2Voicing, pageStart = core.cymbalOnPageStart, m7b5 = o.altNotation_m7b5;
    const bool flat = o.flatNotesByDefault, showC4 = o.noteVisualizer_keyboard_showC4;
    const double precountVolume = o.precountVolume;
    const std::vector<Case> cases = {
        {"precount mode", [&] { dialogs().precount(); }, [&] { choose(0, 2); }, true,
         [&] { EXPECT_EQ(o.precountMode, o.precountModeChoices.get(2).value); }, ""},
        {"precount volume", [&] { dialogs().precount(); }, [&] { dragFader(&o.precountVolume, 20); }, true,
         [&] { EXPECT_GT(o.precountVolume, precountVolume); }, ""},
        {"chord symbols", [&] { dialogs().chordSymbols(); }, [&] { clickBound(&o.altNotation_m7b5); }, true,
         [&] { EXPECT_NE(o.altNotation_m7b5, m7b5); }, ""},
        {"chord voicing twice merges", [&] { dialogs().chordVoicing(); },
         [&] {
             // Three clicks flip the option an odd number of times, so it ends changed, yet OK
             // must leave one merged history entry.
             clickBound(&core.drop2Voicing);
             clickBound(&core.drop2Voicing);
             clickBound(&core.drop2Voicing);
         },
         true, [&] { EXPECT_NE(core.drop2Voicing, drop2); }, "Chord voicing options"},
        {"accompaniment", [&] { dialogs().accompaniment(); }, [&] { clickBound(&core.cymbalOnPageStart); }, true,
         [&] { EXPECT_NE(core.cymbalOnPageStart, pageStart); },
         pageStart ? "Auto cymbal on page start: off" : "Auto cymbal on page start: on"},
        {"auto cymbal interval", [&] { dialogs().accompaniment(); }, [&] { choose(0, 4); }, true,
         [&] { EXPECT_EQ(core.autoCymbal_nthBar, 4); }, "Auto cymbal every n-th bar: 4"},
        {"fade out", [&] { dialogs().fadeOut(); }, [&] { choose(0, fourBars); }, true,
         [&] {
             EXPECT_EQ(core.fadeOutMode, -4);
             EXPECT_EQ(dialogs().valueText(0), "");  // the dialog is closed
         },
         "Fade out: 4 bars"},
        {"visual transpose", [&] { dialogs().visualTranspose(); }, [&] { choose(0, 10); }, true,
         [&] { EXPECT_EQ(o.visualTranspose, o.visualTransposeChoices.get(10).value); }, ""},
        {"chord audition", [&] { dialogs().chordAudition(); }, [&] { choose(0, 0); }, true,
         [&] { EXPECT_EQ(o.chordAudition_modeIdx, o.chordAuditionModeChoices.get(0).value); }, ""},
        {"visualizer", [&] { dialogs().visualizerOptions(); }, [&] { clickBound(&o.noteVisualizer_keyboard_showC4); },
         true, [&] { EXPECT_NE(o.noteVisualizer_keyboard_showC4, showC4); }, ""},
        {"options check", [&] { dialogs().moreOptions(); }, [&] { clickBound(&o.flatNotesByDefault); }, true,
         [&] { EXPECT_NE(o.flatNotesByDefault, flat); }, ""},
        {"options chord colours reopen", [&] { dialogs().moreOptions(); }, [&] { choose(2, 0); }, true,
         [&] { EXPECT_EQ(o.chordColoring, o.chordColoringChoices.get(0).value); }, ""},
    };
    for (const Case& c : cases) {
        // Each case runs first with Esc and then with OK, so the Esc run starts from the untouched
        // state.
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (confirm ? " OK" : " Esc"));
            const OptionValues optionsBefore = o;
            const int index = engine().history.currentIndex(), count = engine().history.entryCount();
            const std::string notesBefore = core.sequenceText();
            const int fadeBefore = core.fadeOutMode;
            const bool drop2Before = core.drop2Voicing, pageStartBefore = core.cymbalOnPageStart;
            const int cymbalBefore = core.autoCymbal_nthBar;
            // The case's steps are queued now and run only when c.open() shows the dialog.
            c.act();
            if (confirm) {
                // The options dialog closes and reappears after a layout change: OK it every time.
                for (int i = 0; i < 3; ++i)
                    then([this] {
                        if (dlg().visible()) clickRect(dlg().buttonRect(0));
                    });
            } else {
                esc();
            }
            c.open();
            // Steps that were not used are dropped so they cannot act on the next dialog.
            script.clear();
            EXPECT_FALSE(dlg().visible());
            if (confirm) {
                c.check();
                if (*c.label) {
                    EXPECT_EQ(lastLabel(engine()), c.label);
                    // A single entry, even when several clicks were made.
                    EXPECT_EQ(engine().history.entryCount(), count + 1) << "one merged entry";
                }
                // Put the state back for the next case.
                static_cast<OptionValues&>(o) = optionsBefore;
                core.fadeOutMode = fadeBefore;
                core.drop2Voicing = drop2Before;
                core.cymbalOnPageStart = pageStartBefore;
                core.autoCymbal_nthBar = cymbalBefore;
            } else {
                // After Esc, every option, the current history index, the core fields and the
                // sequence text must be as before.
                EXPECT_TRUE(o == optionsBefore);
                EXPECT_EQ(engine().history.currentIndex(), index);
                EXPECT_EQ(core.fadeOutMode, fadeBefore);
                EXPECT_EQ(core.drop2Voicing, drop2Before);
                EXPECT_EQ(core.cymbalOnPageStart, pageStartBefore);
                EXPECT_EQ(core.autoCymbal_nthBar, cymbalBefore);
                EXPECT_EQ(core.sequenceText(), notesBefore);
            }
        }
    }
}

TEST_F(Dialogs, OptionsReappearAfterALayoutChange) {
    Options& o = engine().options;
    const bool wide = o.wideModel;
    int showings = 0;
    // The queued click changes the layout option. The dialog closes, comes back, and the then step
    // sees it visible again before pressing OK.
    clickBound(&o.wideModel);
    then([&] {
        showings = dlg().visible() ? 1 : 0;
        EXPECT_EQ(o.wideModel, !wide);
        clickRect(dlg().buttonRect(0));
    });
    dialogs().moreOptions();
    EXPECT_EQ(showings, 1) << "the dialog came back after the change";
    EXPECT_EQ(o.wideModel, !wide);
}

TEST_F(Dialogs, TransposeIsLiveAndCancelTakesItBack) {
    GrCore& core = engine().core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    page.clear();
    page.addChord(GrChord(0, 0, 0, GrChord::noBass, false, 48));
    page.addChord(GrChord(7, 0, 0, GrChord::noBass, false, 48));
    page.setSelected(1, true);
    // The next page after the shown one, wrapping at GrCore::pageCount, shows whether a transpose
    // reaches beyond the shown page.
    GrPage& other = core.pages[(core.pageIndexOfSlot(core.shownSlot) + 1) % GrCore::pageCount];
    other.clear();
    other.addChord(GrChord(2, 0, 0, GrChord::noBass, false, 48));
    struct Case {
        bool selectedOnly;
        int semitones;
        int target;  // -1: the opening's default
        bool confirm;
        std::optional<int> result;
        int first, second, onOther;  // roots afterwards
    };
    // Traced roots: OK with +3 gives 0→3, 7→10 and 2→5 on the other page. Selected-only +2 moves
    // only 10, which wraps to 0. Target 1 with +5 moves both chords of the shown page (3→8, 0→5)
    // but not the other page. A shift of 0 returns nothing.
    const Case cases[] = {
        {false, 3, -1, false, std::nullopt, 0, 7, 2},
        {false, 3, -1, true, 3, 3, 10, 5},
        {true, 2, -1, true, 2, 3, 0, 5},  // only the selected chord: 10 + 2 wraps to 0
        {true, 5, 1, true, 5, 8, 5, 5},   // "Actual page"
        {false, 0, -1, true, std::nullopt, 8, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.semitones) + (c.confirm ? " OK" : " Cancel"));
        // The semitone radios are counted from the first radio, and the target radios from the
        // 13th (12 + target).
        then([&, c] {
            int seen = 0;
            for (const auto& b : dlg().widgets().buttons()) {
                if (b->kind() != ScButton::Kind::radio) continue;
                if (seen++ == c.semitones) clickRect(b->rect());
            }
        });
        if (c.target >= 0)
            then([&, c] {
                int seen = 0;
                for (const auto& b : dlg().widgets().buttons()) {
                    if (b->kind() != ScButton::Kind::radio) continue;
                    if (seen++ == 12 + c.target) clickRect(b->rect());
                }
            });
        then([&, c] { clickRect(dlg().buttonRect(c.confirm ? 0 : 1)); });
        // transpose returns the shift on OK and nothing on Cancel or for a zero shift. Cancel must
        // also take back the live changes.
        const std::optional<int> result = dialogs().transpose(c.selectedOnly);
        script.clear();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(page.chordRef(0).root, c.first);
        EXPECT_EQ(page.chordRef(1).root, c.second);
        EXPECT_EQ(other.chordRef(0).root, c.onOther);
    }
}

TEST_F(Dialogs, HistoryMovesAtOnceAndOkKeepsTheState) {
    GrCore& core = engine().core;
    // Three recorded tempos, so two Up presses in the dialog step back to 100 while it is still
    // open.
    for (int t : {100, 110, 120}) {
        core.setTempo(t);
        engine().history.record("Select tempo: " + std::to_string(t) + " BPM");
    }
    const int last = engine().history.currentIndex();
    key(KeyCode::up);
    key(KeyCode::up);
    then([&] {
        EXPECT_EQ(core.tempo(), 100) << "undone while the dialog is open";
        clickRect(dlg().buttonRect(0));
    });
    // OK returns the chosen index, last − 2, and keeps that state, so redo is still possible.
    EXPECT_EQ(dialogs().history(), last - 2);
    EXPECT_EQ(core.tempo(), 100);
    EXPECT_TRUE(engine().history.canRedo());
}

TEST_F(Dialogs, PageSequenceTextTakesAtMostEightyCharacters) {
    // 85 characters are typed but only 80 are kept. Esc on the next call returns nothing.
    then([&] { dlg().onTextInput(std::string(85, '2')); });
    then([&] { dlg().onKeyDown(KeyCode::enter, {}); });
    const std::optional<std::string> text = dialogs().sequenceText("1");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 80u);
    esc();
    EXPECT_FALSE(dialogs().sequenceText("12").has_value());
}

TEST_F(Dialogs, GlobalNotesChangeOnOkOnly) {
    engine().globalNotes.notes.clear();
    engine().globalNotes.notes.add("first");
    then([&] { dialogs().textEditor().setText("one\ntwo"); });
    // Esc discards the edited text, so the single line "first" stays.
    then([&] { dlg().onKeyDown(KeyCode::escape, {}); });
    dialogs().showGlobalNotes();
    ASSERT_EQ(engine().globalNotes.notes.count(), 1);
    EXPECT_EQ(engine().globalNotes.notes.get(0), "first");

    then([&] { dialogs().textEditor().setText("one\ntwo"); });
    // Enter inserts a line break and the dialog stays open. ok() then applies three lines.
    then([&] { dlg().onKeyDown(KeyCode::enter, {}); });  // a line break, not a close
    then([&] { EXPECT_TRUE(dlg().visible()); });
    ok();
    dialogs().showGlobalNotes();
    ASSERT_EQ(engine().globalNotes.notes.count(), 3);
    EXPECT_EQ(engine().globalNotes.notes.get(0), "one");
    EXPECT_EQ(engine().globalNotes.notes.get(1), "two");
}

TEST_F(Dialogs, MidiOutputTestPlaysAPianoChordAndPlaysAgainWithoutClosing) {
    const std::size_t before = log->messages.size();
    bool stillOpen = false;
    then([] {});
    // "Play Again" plays the chord a second time, and the dialog must still be open afterwards.
    clickCaption("Play Again");
    for (int i = 0; i < 10; ++i) then([] {});  // more than 50 ms of passes
    then([&] { stillOpen = dlg().visible(); });
    clickCaption("OK");
    dialogs().soundTest();
    EXPECT_TRUE(stillOpen);
    // The test sound goes to the channel Lmidi derives from the options. 0x90, 0xC0 and 0x80 are
    // the MIDI note-on, program-change and note-off statuses, and program 0 is the piano.
    const int channel = Lmidi::uiTonesChannel(engine().options.midiChannels);
    const auto ons = noteOns(before);
    // Ten note-ons are two chords of five notes.
    ASSERT_EQ(ons.size(), 10u) << "the chord twice";
    for (const auto& m : ons) EXPECT_EQ(m.status, 0x90 | channel);
    bool piano = false;
    for (std::size_t i = before; i < log->messages.size(); ++i)
        piano |= log->messages[i].status == (0xC0 | channel) && log->messages[i].data1 == 0;
    EXPECT_TRUE(piano);
    // Every note of the test ends.
    int offs = 0;
    for (std::size_t i = before; i < log->messages.size(); ++i)
        offs += log->messages[i].status == (0x80 | channel) ? 1 : 0;
    EXPECT_EQ(offs, 10);
}

TEST_F(Dialogs, SoundCheckRunsOnceAndRemembersIt) {
    engine().options.soundCheckDone = false;
    std::size_t before = log->messages.size();
    then([] {});
    // Enter accepts the check, and the check is then remembered in the options.
    key(KeyCode::enter);
    dialogs().soundCheck();
    EXPECT_TRUE(engine().options.soundCheckDone);
    EXPECT_EQ(noteOns(before).size(), 5u);
    before = log->messages.size();
    dialogs().soundCheck();  // no dialog: the script is not needed
    EXPECT_EQ(noteOns(before).size(), 0u);
}

TEST_F(Dialogs, SoundCheckRunsOnAFirstStartOnly) {
    // The fixture's objects are released and rebuilt as a fresh start. main goes before app
    // because it was built on *app.
    TearDown();
    main.reset();
    app.reset();
    // A start with the check on: the options have not seen it yet.
    AppPaths paths;
    paths.dataDir = GL_SOURCE_DATA_DIR;
    auto devices = std::make_unique<RecordingMidiDeviceList>();
    log = devices->log;
    app = std::make_unique<GrooveloomShellApp>(CommandLine{}, paths, false, std::move(devices), &clock,
                                               [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); });
    main = std::make_unique<TFmain>(windows, *fonts, tables, *app, clock);
    app->attach(*main, windows, *fonts, clock);
    // With soundCheckAtStart set, startUp must show the check dialog exactly once and play its
    // five notes.
    app->soundCheckAtStart = true;
    main->create();
    int shown = 0;
    then([&] {
        ++shown;
        EXPECT_EQ(dlg().kind(), 21);
        dlg().onKeyDown(KeyCode::enter, {});
    });
    app->startUp();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(engine().options.soundCheckDone);
    EXPECT_EQ(noteOns().size(), 5u);
}

TEST_F(Dialogs, OutputChangeWhilePlayingEndsTheNotesAndEscKeepsTheDevice) {
    Options& o = engine().options;
    engine().transport.togglePlayback();
    ASSERT_TRUE(engine().transport.running());
    const int device = o.midiDevice;
    const int resets = log->resets;
    // Choosing the first device and then pressing Esc must leave the device, and a running
    // transport, untouched.
    choose(0, 0);  // "Midi Mapper"
    esc();
    EXPECT_FALSE(dialogs().output());
    EXPECT_EQ(o.midiDevice, device);
    EXPECT_TRUE(engine().transport.running()) << "Esc changes nothing";

    choose(1, 3);
    // Pressing dialog button 1 after choosing channel set 3 applies the change. This stops
    // playback and resets the device so that sounding notes end.
    then([&] { clickRect(dlg().buttonRect(1)); });
    EXPECT_TRUE(dialogs().output()) << "the caller reopens the output";
    EXPECT_EQ(o.midiChannels, o.midiChannelsChoices.get(3).value);
    EXPECT_FALSE(engine().transport.running());
    EXPECT_GT(log->resets, resets) << "every sounding note ended";
}

TEST_F(Dialogs, FadeOutTextsAndMenuEntries) {
    struct Case {
        int mode;
        const char* text;
    };
    // Positive modes are seconds, negative ones are bars, 0 is Off, and 10000 gives the
    // arrangement-point text.
    for (const Case c : {Case{0, "Off"}, Case{12, "12 sec"}, Case{-1, "1 bar"}, Case{-4, "4 bars"},
                         Case{10000, "From last arrangement point"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowDialogs::fadeOutText(c.mode), c.text);
    }
    struct Entry {
        const char* entry;
        int value;
    };
    // A leading '-' is ignored when a value is read back, so "-30 sec" gives 30 and "-16 bars"
    // gives -16.
    for (const Entry e : {Entry{"Off", 0}, Entry{"-30 sec", 30}, Entry{"-16 bars", -16}, Entry{"1 bar", -1}}) {
        SCOPED_TRACE(e.entry);
        EXPECT_EQ(WindowDialogs::fadeOutValueOf(e.entry), e.value);
    }
    // Every menu entry of the session maps back to its own text.
    const GrCore& core = engine().core;
    // Index 0 is skipped. Every other entry must map back to its text without the leading '-'.
    for (int i = 1; i < core.fadeOutChoices.count(); ++i) {
        const std::string entry = core.fadeOutChoices.get(i);
        SCOPED_TRACE(entry);
        EXPECT_EQ(WindowDialogs::fadeOutText(WindowDialogs::fadeOutValueOf(entry)),
                  entry[0] == '-' ? entry.substr(1) : entry);
    }
}

TEST_F(Dialogs, SessionLinksKeepEachTabAndReportAnEmptyTest) {
    GrCore& core = engine().core;
    core.sessionLinks = {};
    // Testing an empty link says what to do in a help message over the dialog, which stays as it was.
    clickCaption("Test");
    // Testing an empty link shows the help window over the dialog. The dialog keeps its buttons,
    // and Enter closes only the help.
    then([&] {
        TFshadeDialog& help = dlg().helpWindow();
        EXPECT_TRUE(help.visible());
        EXPECT_EQ(dlg().kind(), 3);
        EXPECT_NE(dlg().buttonRect(0), Rect::none());
        help.onKeyDown(KeyCode::enter, {});
    });
    then([&] { dialogs().lineEditor().setText("https://example.org/a"); });
    // The TabStrip is found among the host's controls and switched to tab 2, so the line editor
    // then edits link 2.
    then([&] {
        for (Control* c : dlg().host().controls())
            if (auto* tabs = dynamic_cast<TabStrip*>(c)) tabs->select(2);
    });
    then([&] { dialogs().lineEditor().setText("/tmp/score.pdf"); });
    ok();
    EXPECT_TRUE(dialogs().sessionLinks(0));
    EXPECT_EQ(core.sessionLinks[0], "https://example.org/a");
    EXPECT_EQ(core.sessionLinks[2], "/tmp/score.pdf");

    // A change followed by Esc returns false and leaves the stored link as it was.
    then([&] { dialogs().lineEditor().setText("changed"); });
    esc();
    EXPECT_FALSE(dialogs().sessionLinks(0));
    EXPECT_EQ(core.sessionLinks[0], "https://example.org/a");
}

TEST_F(Dialogs, HotKeysEndWithClosingTheActiveWindow) {
    const auto rows = WindowDialogs::hotKeyRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().first, "Close active window");
    EXPECT_EQ(rows.back().second, "Esc");
    ok();
    dialogs().hotKeys();
    // The dialog gives each row at least 16 pixels of height.
    EXPECT_GE(dlg().height(), 16 * static_cast<int>(rows.size()));
}

}  // namespace

namespace {

TEST_F(Dialogs, OutputStoresTheChosenSoundFontInTheOptions) {
    Options& o = engine().options;
    o.soundFont.clear();
    // The chooser is replaced so that the test gets a fixed path without a file dialog.
    dialogs().chooseSoundFont = [] { return std::optional<std::string>("/home/me/fonts/Band.sf2"); };
    clickCaption("System sound font");
    then([&] {
        bool named = false;
        // The chosen file's name, without its folder, becomes the button's caption.
        for (const auto& b : dlg().widgets().buttons()) named |= b->caption() == "Band.sf2";
        EXPECT_TRUE(named) << "the button shows the chosen file";
        clickRect(dlg().buttonRect(1));
    });
    EXPECT_TRUE(dialogs().output());
    EXPECT_EQ(o.soundFont, "/home/me/fonts/Band.sf2");

    // The key is written with the options and read back; an older file without it reads as none.
    const std::string path = ::testing::TempDir() + "/dialogs-options.cfg";
    Options written(path);
    // Only the OptionValues part is copied, so `written` keeps its own file path.
    static_cast<OptionValues&>(written) = o;
    ASSERT_TRUE(written.save());
    Options read(path);
    EXPECT_EQ(read.soundFont, "/home/me/fonts/Band.sf2");
    Options older;
    // A file without the sound-font key must read as an empty sound font.
    ASSERT_TRUE(older.loadText("<Grooveloom Options>\nprecountMode=1\n</Grooveloom Options>\n"));
    EXPECT_EQ(older.soundFont, "");
    std::remove(path.c_str());
}

}  // namespace

TEST_F(Dialogs, EscInADialogOnAFullHistoryKeepsItsOldestEntries) {
    GrHistory& history = engine().history;
    // Five more records than the capacity, so the oldest five are dropped and the count stays at
    // the capacity.
    for (int i = 0; i < GrHistory::capacity + 5; ++i) history.record("Edit: " + std::to_string(i));
    ASSERT_EQ(history.entryCount(), GrHistory::capacity);
    std::vector<std::string> before;
    for (int i = 0; i < history.entryCount(); ++i) before.push_back(history.entryLabel(i));
    const int fadeBefore = engine().core.fadeOutMode;
    // Every choice of the fade-out menu records an entry, pushing out the oldest ones.
    for (int i = 1; i <= 3; ++i) choose(0, i);
    // The three fade-out choices would push out the oldest entries. Esc must bring back the same
    // labels, the same current index and the same fade-out mode.
    esc();
    dialogs().fadeOut();
    std::vector<std::string> after;
    for (int i = 0; i < history.entryCount(); ++i) after.push_back(history.entryLabel(i));
    EXPECT_EQ(after, before);
    EXPECT_EQ(history.currentIndex(), GrHistory::capacity - 1);
    EXPECT_EQ(engine().core.fadeOutMode, fadeBefore);
    EXPECT_EQ(history.undoLabel(), before.back());
}

TEST_F(Dialogs, AboutLinkOpensTheHomePage) {
    std::string opened;
    dialogs().openLink = [&](const std::string& link) {
        opened = link;
        return true;
    };
    // openLink is replaced so that the test sees the link instead of opening it.
    then([this] { clickRect(dlg().linkRect()); });
    ok();
    dialogs().about();
    const std::string site = WebPages::builtInSite();
    if (site.empty()) {
        EXPECT_EQ(opened.rfind("file://", 0), 0u) << opened;
        EXPECT_NE(opened.find("/Help/Grooveloom.html#home"), std::string::npos) << opened;
    } else {
        EXPECT_EQ(opened, site + WebPages::home);
    }
}
