/*
 * Exercises AppCommands through CommandFixture: the command table, undo history recording,
 * refusals, menu item text, file dialogs and prompts. Most tests are tables of cases run in a
 * loop. Each case starts from resetSong, runs one command through commands->run with its
 * CommandArgs, and compares the session text, the history's entry count and labels, and what the
 * fixture's dialogs and prompts recorded. Prompt answers, file choices and dialog results are
 * queued on the fixture before the command that asks for them runs.
 */
#include "app/AppCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/WebPages.h"
#include "tests/app/CommandFixture.h"
#include "tests/files/TempFolder.h"

namespace {

using C = CommandId;

// Adds nothing to CommandFixture and only names the tests; the table-driven tests call resetSong
// before each case, so no case sees another's changes.
class AppCommandsTest : public CommandFixture {};

// Clears the selection first, so afterwards exactly the listed chord indexes are selected,
// whatever an earlier step left selected.
void selectChords(GrPage& page, std::initializer_list<int> indexes) {
    page.deselectAll();
    for (int i : indexes) page.setSelected(i, true);
}

// Chord lengths in page order; comparing whole vectors also catches a chord added or lost, e.g.
// the split case expects {24, 12, 48, 48, 48}.
std::vector<int> lengthsOf(const GrPage& page) {
    std::vector<int> lengths;
    for (const GrChord& chord : page.chords()) lengths.push_back(chord.len);
    return lengths;
}

// Chord roots in page order. The effects below imply the shown page starts as roots {0, 9, 5, 7}:
// cutting indexes 1 and 2 leaves {0, 7}.
std::vector<int> rootsOf(const GrPage& page) {
    std::vector<int> roots;
    for (const GrChord& chord : page.chords()) roots.push_back(chord.root);
    return roots;
}

}  // namespace

// Row i must carry CommandId i, so a row can be found by indexing with the id, and no row may lack
// a run function; C::Count is the number of ids.
TEST_F(AppCommandsTest, TheTableHasOneRowPerCommandInOrder) {
    const auto& rows = AppCommands::table();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(C::Count));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].id, static_cast<C>(i));
        EXPECT_NE(rows[i].run, nullptr);
    }
}

// Every edit: its effect, exactly one history entry with its label, and undo
// giving back the session as it was, byte for byte.
TEST_F(AppCommandsTest, EveryEditRecordsOneLabelledStepThatUndoes) {
    using Fixture = AppCommandsTest;
    // prepare runs before the history is reset, so commands it runs (such as the copy in copyTwo)
    // are not counted, and a null prepare starts from the reset song; label is the expected undo
    // label, and effect checks the command's result.
    struct Case {
        const char* name;
        C id;
        CommandArgs args;
        std::function<void(Fixture&)> prepare;
        std::string label;
        std::function<bool(Fixture&)> effect;
    };
    // Copies chords 0 and 1 (roots 0 and 9), then deselects, so the paste cases start with a
    // two-chord clipboard and nothing selected; PasteOnLeft at index 2 then gives {0, 9, 0, 9, 5,
    // 7}.
    const auto copyTwo = [](Fixture& f) {
        selectChords(f.shownPage(), {0, 1});
        f.commands->run(C::CopyChords);
        f.shownPage().deselectAll();
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"cut two", C::CutChords, {}, [](Fixture& f) { selectChords(f.shownPage(), {1, 2}); }, "Cut chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 7}; }},
        {"cut one", C::CutChords, {}, [](Fixture& f) { selectChords(f.shownPage(), {3}); }, "Cut chord",
         [](Fixture& f) { return f.shownPage().chordCount() == 3; }},
        {"paste two", C::PasteChords, {}, copyTwo, "Paste chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 5, 7, 0, 9}; }},
        {"paste replacing", C::PasteReplacingPage, {}, copyTwo, "Paste chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9}; }},
        {"paste on left", C::PasteOnLeft, {2, 0, 0}, copyTwo, "Paste chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 0, 9, 5, 7}; }},
        {"paste on right", C::PasteOnRight, {2, 0, 0}, copyTwo, "Paste chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 5, 0, 9, 7}; }},
        {"paste at end", C::PasteAtEnd, {}, copyTwo, "Paste chords",
         [](Fixture& f) { return f.shownPage().chordCount() == 6; }},
        {"delete selected", C::DeleteChords, {}, [](Fixture& f) { selectChords(f.shownPage(), {0}); },
         "Delete chord", [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{9, 5, 7}; }},
        {"delete the selector's chord", C::DeleteChords, {},
         [](Fixture& f) {
             // With nothing selected, DeleteChords is expected to remove the chord the open
             // selector shows, index 2 (root 5), and to leave selectorChord negative.
             f.commands->selectorChord = 2;
             f.commands->selectorOpen = true;
         },
         "Delete chord",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 7} && f.commands->selectorChord < 0; }},
        {"delete point", C::DeleteArrangementPoint, {},
         [](Fixture& f) {
             // The command takes its position from lastPressedPoint, so that value must name the
             // point just added at 48 for the page to end with no points.
             f.shownPage().addPoint(48);
             f.commands->lastPressedPoint = 48;
         },
         "Delete arrangement point", [](Fixture& f) { return f.shownPage().pointCount() == 0; }},
        {"add chord copies the last", C::AddChord, {}, [](Fixture& f) { f.shownPage().setPageZoom(16); },
         "Add chord", [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 5, 7, 7}; }},
        {"add chord cut to the free steps", C::AddChord, {},
         [](Fixture& f) {
             // After these three chords, the effect expects the added chord to be 24 long, shorter
             // than the 48 of the last chord it copies, so its length comes from the room left on
             // the page.
             GrChord shortOne(2, 0, 0, GrChord::noBass, false, 24);
             f.shownPage().addChord(shortOne);
             f.shownPage().addChord(GrChord(4, 0, 0, GrChord::noBass, false, 96));
             f.shownPage().addChord(GrChord(4, 0, 0, GrChord::noBass, false, 48));
         },
         "Add chord", [](Fixture& f) { return lengthsOf(f.shownPage()).back() == 24; }},
        {"insert", C::InsertChord, {1, 0, 0}, nullptr, "Insert chord",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 0, 9, 5, 7}; }},
        {"split rounds to beats", C::SplitChord, {},
         [](Fixture& f) {
             // A 36-long chord is expected to split into 24 and 12, not 18 and 18: the split point
             // falls on a multiple of 12, and the other three chords keep their 48.
             f.shownPage().replaceChord(0, GrChord(0, 0, 0, GrChord::noBass, false, 36));
             selectChords(f.shownPage(), {0});
         },
         "Split chord", [](Fixture& f) { return lengthsOf(f.shownPage()) == std::vector<int>{24, 12, 48, 48, 48}; }},
        {"transpose all pages", C::TransposeAll, {}, [](Fixture& f) { f.dialogs.semitones = 2; }, "Transpose",
         [](Fixture& f) { return rootsOf(f.shownPage())[0] == 2 && f.app->core.pages[1].chordAt(0).root == 4; }},
        {"transpose selected", C::TransposeSelected, {},
         [](Fixture& f) {
             // Only chord 1 is selected, so only its root moves (9 - 1 = 8) while roots 0, 5 and 7
             // stay; the previous case moves every page instead.
             f.dialogs.semitones = -1;
             selectChords(f.shownPage(), {1});
         },
         "Transpose", [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 8, 5, 7}; }},
        {"chord root", C::EditChord, {1, 4, static_cast<double>(ChordEdit::SetRoot)}, nullptr, "Chord: set root",
         [](Fixture& f) { return f.shownPage().chordAt(1).root == 4; }},
        {"chord bass", C::EditChord, {0, 4, static_cast<double>(ChordEdit::SetBass)}, nullptr, "Chord: set bass",
         [](Fixture& f) { return f.shownPage().chordAt(0).effectiveBass() == 4; }},
        {"bass octave", C::EditChord, {0, 0, static_cast<double>(ChordEdit::RaiseBassOctave)}, nullptr,
         "Chord: raise bass by an octave", [](Fixture& f) { return f.shownPage().chordAt(0).bassOctave; }},
        {"type", C::EditChord, {0, 8, static_cast<double>(ChordEdit::SetType)}, nullptr, "Chord: set type",
         [](Fixture& f) { return f.shownPage().chordAt(0).variant == 8; }},
        {"inversion", C::EditChord, {0, 0, static_cast<double>(ChordEdit::LowerInversion)}, nullptr,
         "Chord: lower inversion", [](Fixture& f) { return f.shownPage().chordAt(0).inversion == -1; }},
        {"bass to root", C::EditChord, {0, 0, static_cast<double>(ChordEdit::SetBassToRoot)},
         [](Fixture& f) { f.shownPage().replaceChord(0, GrChord(0, 0, 0, 7, false, 48)); }, "Chord: set bass to root",
         [](Fixture& f) { return f.shownPage().chordAt(0).autoBass; }},
        {"resize", C::ResizeChord, {0, 24, 0}, nullptr, "Resize chord",
         [](Fixture& f) { return lengthsOf(f.shownPage())[0] == 24; }},
        {"move two", C::MoveChords, {0, 0, 0}, [](Fixture& f) { selectChords(f.shownPage(), {2, 3}); }, "Move chords",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{5, 7, 0, 9}; }},
        {"copy one", C::CopyChordsTo, {0, 0, 0}, [](Fixture& f) { selectChords(f.shownPage(), {3}); }, "Copy chord",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{7, 0, 9, 5, 7}; }},
        {"clear page", C::ClearPage, {}, nullptr, "Clear page", [](Fixture& f) { return f.shownPage().isEmpty(); }},
        {"add slot", C::AddPageToSequence, {}, nullptr, "Add page to sequence",
         [](Fixture& f) { return f.app->core.sequenceText() == "122" && f.app->core.shownSlot == 2; }},
        {"insert slot", C::InsertPageIntoSequence, {1, 0, 0}, nullptr, "Insert page into sequence",
         [](Fixture& f) { return f.app->core.sequenceText() == "122"; }},
        {"delete slot", C::DeletePageFromSequence, {0, 0, 0}, nullptr, "Delete page from sequence",
         [](Fixture& f) { return f.app->core.sequenceText() == "2"; }},
        {"change slot", C::ChangePageSlot, {1, 2, 0}, nullptr, "Change page slot",
         [](Fixture& f) { return f.app->core.sequenceText() == "13" && f.app->core.shownSlot == 1; }},
        {"cut page content", C::CutPageContent, {}, nullptr, "Cut page content",
         [](Fixture& f) { return f.shownPage().isEmpty() && f.commands->pageContentClipboardFull; }},
        {"paste page content", C::PastePageContent, {},
         [](Fixture& f) {
             // CopyPageContent copies the page of the shown slot, so slot 1 (lengths 96, 96) is
             // shown for the copy, and slot 0 is shown again before the paste replaces its
             // content.
             f.app->core.shownSlot = 1;
             f.commands->run(C::CopyPageContent);
             f.app->core.shownSlot = 0;
         },
         "Paste page content", [](Fixture& f) { return lengthsOf(f.shownPage()) == std::vector<int>{96, 96}; }},
        {"sequence text", C::EditSequenceText, {}, [](Fixture& f) { f.dialogs.sequence = "2 1 A"; },
         "Edit page sequence as text", [](Fixture& f) { return f.app->core.sequenceText() == "21A"; }},
        {"clear sequence", C::ClearSequence, {}, nullptr, "Clear page sequence",
         [](Fixture& f) { return f.app->core.sequenceText() == "1"; }},
        {"set style", C::SetStyle, {-1, 11, 0}, nullptr, "Set style: Pop Ballad",
         [](Fixture& f) { return f.app->core.style == 11 && f.app->core.tempo() == 72; }},
        {"select tempo", C::SelectTempo, {-1, 16, 0}, nullptr, "Select tempo: 105 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 105; }},
        {"tempo up", C::TempoUp, {}, [](Fixture& f) { f.app->core.setTempo(120); }, "+/- tempo: 121 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 121; }},
        {"tempo down", C::TempoDown, {}, [](Fixture& f) { f.app->core.setTempo(21); }, "+/- tempo: 20 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 20; }},
        {"tempo fader rounds to even", C::AdjustTempo, {-1, 0, 0.4}, [](Fixture& f) { f.app->core.setTempo(150); }, "Adjust tempo: 100 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 100; }},
        {"tempo fader odd", C::AdjustTempo, {-1, 0, 0.405}, nullptr, "Adjust tempo: 102 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 102; }},
        {"reset tempo", C::ResetTempo, {}, [](Fixture& f) { f.app->core.setTempo(150); }, "Reset tempo: 100 BPM",
         [](Fixture& f) { return f.app->core.tempo() == 100; }},
        {"key shift 7", C::SetKeyShift, {-1, 7, 0}, nullptr, "Set key shift: -5",
         [](Fixture& f) { return f.app->core.key == 7 && rootsOf(f.shownPage())[0] == 7; }},
        {"flat notes", C::FlatNotes, {}, [](Fixture& f) { f.app->core.sharpFlatMode = 1; }, "Flat notes",
         [](Fixture& f) { return f.app->core.sharpFlatMode == 0; }},
        {"sharp notes", C::SharpNotes, {}, [](Fixture& f) { f.app->core.sharpFlatMode = 0; }, "Sharp notes",
         [](Fixture& f) { return f.app->core.sharpFlatMode == 1; }},
        {"key up wraps", C::KeyShiftUp, {}, [](Fixture& f) { f.app->core.key = 11; }, "+/- key shift",
         [](Fixture& f) { return f.app->core.key == 0 && rootsOf(f.shownPage())[0] == 1; }},
        {"key down wraps", C::KeyShiftDown, {}, nullptr, "+/- key shift",
         [](Fixture& f) { return f.app->core.key == 11 && rootsOf(f.shownPage())[0] == 11; }},
        {"reset key", C::ResetKeyShift, {}, [](Fixture& f) { f.app->core.key = 3; }, "Reset key shift",
         [](Fixture& f) { return f.app->core.key == 0 && rootsOf(f.shownPage())[0] == 9; }},
        {"drums fader", C::AdjustVolume, {-1, static_cast<int>(MixPart::Drums), 0.3}, nullptr, "Adjust drums volume",
         [](Fixture& f) { return f.app->core.sessionMix.volDrums == 0.3; }},
        {"bass fader", C::AdjustVolume, {-1, static_cast<int>(MixPart::Bass), 0.2}, nullptr, "Adjust bass volume",
         [](Fixture& f) { return f.app->core.sessionMix.volBass == 0.2; }},
        {"chords fader", C::AdjustVolume, {-1, static_cast<int>(MixPart::Chords), 1.0}, nullptr,
         "Adjust chords volume", [](Fixture& f) { return f.app->core.sessionMix.volChords == 1.0; }},
        {"reset levels", C::ResetVolumeLevels, {},
         [](Fixture& f) {
             // Both levels are moved away from the values the reset is expected to give (bass 0.8,
             // kick 0.5), so the effect can see the reset happen.
             f.app->core.sessionMix.volBass = 0.1;
             f.app->core.sessionMix.mixKick = 0.9;
         },
         "Reset volume levels",
         [](Fixture& f) { return f.app->core.sessionMix.volBass == 0.8 && f.app->core.sessionMix.mixKick == 0.5; }},
        {"repeat cycles", C::CycleRepeatMode, {}, [](Fixture& f) { f.app->core.loopMode = LoopMode::RepeatOff; }, "Select repeat mode",
         [](Fixture& f) { return f.app->core.loopMode == LoopMode::RepeatAll; }},
        {"repeat page", C::RepeatPage, {}, nullptr, "Select repeat mode",
         [](Fixture& f) { return f.app->core.loopMode == LoopMode::RepeatPage; }},
        {"activate loop", C::ToggleLoop, {},
         [](Fixture& f) {
             // Both ends are set and the region is inactive, so ToggleLoop takes its activating
             // branch; the next case starts active to reach the other label.
             f.app->core.loopStart = 1;
             f.app->core.loopEnd = 2;
         },
         "Activate loop", [](Fixture& f) { return f.app->core.loopRegionActive; }},
        {"deactivate loop", C::ToggleLoop, {},
         [](Fixture& f) {
             // With the same region already active, the same command takes the other branch and
             // records the deactivation.
             f.app->core.loopStart = 1;
             f.app->core.loopEnd = 2;
             f.app->core.loopRegionActive = true;
         },
         "Deactivate loop", [](Fixture& f) { return !f.app->core.loopRegionActive; }},
        {"clear loop", C::ClearLoop, {},
         [](Fixture& f) {
             // ClearLoop needs a loop to clear; the refused cases show that with no loop it
             // returns false and records nothing.
             f.app->core.loopStart = 1;
             f.app->core.loopEnd = 2;
         },
         "Clear loop", [](Fixture& f) { return f.app->core.loopStart == -1 && f.app->core.loopEnd == -1; }},
        {"loop from bar", C::LoopFromThisBar, {3, 0, 0}, nullptr, "Set loop start",
         [](Fixture& f) {
             // Starting at bar 3 with no loop set, the command is expected to choose an end of 7
             // and turn the region on.
             const GrCore& c = f.app->core;
             return c.loopStart == 3 && c.loopEnd == 7 && c.loopRegionActive;
         }},
        {"loop to bar", C::LoopToThisBar, {2, 0, 0}, [](Fixture& f) { f.app->core.loopStart = 5; }, "Set loop end",
         [](Fixture& f) { return f.app->core.loopStart == 2 && f.app->core.loopEnd == 2; }},
        {"loop region", C::SetLoopRegion, {4, 1, 0}, nullptr, "Set loop region",
         [](Fixture& f) { return f.app->core.loopStart == 1 && f.app->core.loopEnd == 4; }},
        {"add point", C::AddArrangementPoint, {96, 0, 0}, nullptr, "Add arrangement point",
         [](Fixture& f) { return f.shownPage().findPoint(96) == 0 && f.commands->pointPanelPos == 96; }},
        {"point switch", C::EditArrangementPoint, {48, static_cast<int>(PointEdit::Kick), 0},
         [](Fixture& f) { f.shownPage().addPoint(48); }, "Arrangement Point: turn [k] off",
         [](Fixture& f) { return !f.shownPage().pointAt(0).oKick; }},
        {"point cymbal modifier", C::EditArrangementPoint, {48, static_cast<int>(PointEdit::CymbalModifier), 0},
         [](Fixture& f) { f.shownPage().addPoint(48); }, "Arrangement Point: disable cymbal modifier",
         [](Fixture& f) { return !f.shownPage().pointAt(0).fillEnabled; }},
        {"point mode", C::EditArrangementPoint, {48, static_cast<int>(PointEdit::BassMode), 3},
         [](Fixture& f) { f.shownPage().addPoint(48); }, "Arrangement Point: set bass mode",
         [](Fixture& f) { return f.shownPage().pointAt(0).mBass == SectionMode::Off; }},
        {"cut point", C::CutArrangementPoint, {48, 0, 0}, [](Fixture& f) { f.shownPage().addPoint(48); },
         "Cut arrangement point",
         [](Fixture& f) { return f.shownPage().pointCount() == 0 && f.commands->pointClipboardFull; }},
        {"paste point", C::PasteArrangementPoint, {96, 0, 0},
         [](Fixture& f) {
             // addPoint returns the new point's index, which replacePoint uses to give the point
             // at 48 drums in Break. The copy therefore differs from a plain new point, and as the
             // later point the paste at 96 becomes index 1.
             GrAPoint p(48);
             p.mDrums = DrumMode::Break;
             f.shownPage().replacePoint(f.shownPage().addPoint(48), p);
             f.commands->run(C::CopyArrangementPoint, {48, 0, 0});
         },
         "Paste arrangement point", [](Fixture& f) { return f.shownPage().pointAt(1).mDrums == DrumMode::Break; }},
        {"preset on a new point", C::ArrangementPreset, {144, 3, 0}, nullptr,
         "Add arrangement point (select preset)",
         [](Fixture& f) { return f.shownPage().findPoint(144) == 0 && f.shownPage().pointAt(0).matchesPreset(3); }},
        {"preset on a point", C::ArrangementPreset, {0, 5, 0}, [](Fixture& f) { f.shownPage().addPoint(0); },
         "Edit arrangement point (select preset)", [](Fixture& f) { return f.shownPage().pointAt(0).matchesPreset(5); }},
        {"move point", C::MoveArrangementPoint, {48, 96, 0},
         [](Fixture& f) {
             // The Break drums mark the point, so after the move the single point at 96 is shown
             // to be the moved one and not a new default point.
             GrAPoint p(48);
             p.mDrums = DrumMode::Break;
             f.shownPage().replacePoint(f.shownPage().addPoint(48), p);
         },
         "Move arrangement point",
         [](Fixture& f) {
             const GrPage& p = f.shownPage();
             return p.pointCount() == 1 && p.findPoint(96) == 0 && p.pointRef(0).mDrums == DrumMode::Break;
         }},
        {"move point over another", C::MoveArrangementPoint, {96, 48, 0},
         [](Fixture& f) {
             // This gives points at 48 and 96, the one at 96 with bass in Break. Moving it onto 48
             // must leave a single point at 48 that keeps the Break, so the moved point overwrites
             // the one it lands on.
             GrAPoint p(96);
             p.mBass = SectionMode::Break;
             f.shownPage().addPoint(48);
             f.shownPage().replacePoint(f.shownPage().addPoint(96), p);
         },
         "Move (overwrite) arrangement point",
         [](Fixture& f) {
             const GrPage& p = f.shownPage();
             return p.pointCount() == 1 && p.findPoint(48) == 0 && p.pointRef(0).mBass == SectionMode::Break;
         }},
        {"copy point", C::CopyArrangementPointTo, {48, 144, 0},
         [](Fixture& f) {
             // The point panel is open on 48, the source of the copy; the effect expects the panel
             // to move to the copy at 144.
             f.shownPage().addPoint(48);
             f.commands->pointPanelPos = 48;
         },
         "Copy arrangement point",
         [](Fixture& f) {
             // The open panel follows the copy.
             return f.shownPage().pointCount() == 2 && f.shownPage().findPoint(144) == 1 &&
                    f.commands->pointPanelPos == 144;
         }},
        {"copy point over another", C::CopyArrangementPointTo, {48, 0, 0},
         [](Fixture& f) {
             // The point at 48 has its kick switch off and the point at 0 keeps the default;
             // copying 48 onto 0 must leave two points, both with the kick off.
             GrAPoint p(48);
             p.oKick = false;
             f.shownPage().addPoint(0);
             f.shownPage().replacePoint(f.shownPage().addPoint(48), p);
         },
         "Copy (overwrite) arrangement point",
         [](Fixture& f) {
             const GrPage& p = f.shownPage();
             return p.pointCount() == 2 && !p.pointRef(0).oKick && !p.pointRef(1).oKick;
         }},
        {"preset replaces", C::PresetProgressions, {23, 0, 0}, nullptr, "Preset progression - Replace page",
         [](Fixture& f) { return f.shownPage().totalLength() == 576 && f.shownPage().barCount() == 12; }},
        {"preset adds", C::PresetProgressions, {-1, 0, 0},
         [](Fixture& f) { f.dialogs.preset = DialogRunner::PresetChoice{0, false}; }, "Preset progression - Add to page",
         [](Fixture& f) { return rootsOf(f.shownPage()) == std::vector<int>{0, 9, 5, 7, 0, 5}; }},
        {"links", C::SessionLinks, {},
         [](Fixture& f) {
             // whileShown runs while the links dialog is up and changes link 2 there, and
             // linksChanged makes the dialog report a change. The effect checks that the dialog
             // was opened with -1 as its link argument.
             f.dialogs.linksChanged = true;
             f.dialogs.whileShown = [&f] { f.app->core.sessionLinks[2] = "notes.txt"; };
         },
         "Edit session links",
         [](Fixture& f) { return f.dialogs.last() == "links -1"; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same song, so the indexes and roots in the table refer to the
        // starting page.
        resetSong();
        if (c.prepare) c.prepare(*this);
        // The history is reset after prepare, so it holds one entry and a correct command adds
        // exactly one, giving the count of 2 checked below.
        app->history.reset("[New session]");
        // This snapshot is the byte-for-byte reference that undo must restore.
        const std::string before = sessionText();
        ASSERT_TRUE(commands->run(c.id, c.args));
        EXPECT_EQ(app->history.entryCount(), 2);
        EXPECT_EQ(app->history.undoLabel(), c.label);
        EXPECT_TRUE(c.effect(*this));
        // Catches a command whose effect check passes without changing anything that is saved.
        EXPECT_NE(sessionText(), before);
        ASSERT_TRUE(commands->run(C::Undo));
        EXPECT_EQ(sessionText(), before);
        // After undo, the redo item names the same label, so the label stays on the undone entry;
        // the text after '|' is the shortcut.
        EXPECT_EQ(commands->menuItem(C::Redo), "Redo: " + c.label + "|Ctrl+Y");
    }
}

// These commands succeed but change only state that the history does not record, so it keeps the
// single entry the reset song starts with.
TEST_F(AppCommandsTest, CommandsThatRecordNothing) {
    struct Case {
        const char* name;
        C id;
        CommandArgs args;
        std::function<bool(AppCommandsTest&)> effect;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"copy page", C::CopyPageContent, {}, [](AppCommandsTest& f) { return f.commands->pageContentClipboardFull; }},
        {"select all", C::SelectAllChords, {}, [](AppCommandsTest& f) { return f.shownPage().selectedCount() == 4; }},
        {"bars", C::ToggleBars, {}, [](AppCommandsTest& f) { return f.shownPage().pageZoom() == 16; }},
        {"mute", C::Mute, {}, [](AppCommandsTest& f) { return f.app->core.muted; }},
        {"master", C::MasterVolume, {-1, 0, 0.25}, [](AppCommandsTest& f) { return f.app->core.masterVolume == 0.25; }},
        {"precount mode", C::CyclePrecountMode, {}, [](AppCommandsTest& f) { return f.app->options.precountMode == 1; }},
        {"select slot", C::SelectSlot, {1, 0, 0}, [](AppCommandsTest& f) { return f.app->core.shownSlot == 1; }},
        {"instrument", C::SetTransposingInstrument, {-1, 2, 0},
         [](AppCommandsTest& f) { return f.app->options.visualTranspose == 2; }},
        {"change chord", C::ChangeChord, {2, 0, 0},
         [](AppCommandsTest& f) { return f.commands->selectorChord == 2 && f.shownPage().isSelected(2); }},
        {"visualizer kind", C::VisualizerMatrix, {},
         [](AppCommandsTest& f) { return f.app->options.visualizeMode == 2 && f.app->options.visualizeNotes; }},
        {"bar numbers", C::ShowBarNumbers, {}, [](AppCommandsTest& f) { return !f.app->options.displayBarNumbers; }},
        {"mixer", C::Mixer, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "mixer"; }},
        {"notes", C::SessionNotes, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "session notes"; }},
        {"global notes", C::GlobalNotes, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "global notes"; }},
        {"fade out", C::FadeOut, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "fade out"; }},
        {"about", C::About, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "about"; }},
        {"hot keys", C::HotKeys, {}, [](AppCommandsTest& f) { return f.dialogs.last() == "hot keys"; }},
        {"help", C::Help, {},
         [](AppCommandsTest& f) { return f.prompts.opened.back() == std::string(GL_SOURCE_DATA_DIR) + "/Help/Grooveloom.html"; }},
        {"videos", C::WebsiteVideos, {},
         [](AppCommandsTest& f) {
             // The expected address is built the same way, from the shipped help file and the
             // built-in site, so the check does not depend on a literal address.
             const WebPages web(WebPages::helpFileIn(GL_SOURCE_DATA_DIR), WebPages::builtInSite());
             return f.prompts.opened.back() == web.address(WebPages::videos);
         }},
        {"loop help", C::LoopHelp, {},
         [](AppCommandsTest& f) { return f.dialogs.last() == "loop help" && f.app->options.loopHintShown; }},
        {"point panel help", C::ArrangementPointHelp, {},
         [](AppCommandsTest& f) {
             // The help prompt's title, the start of its first line and its line count must match
             // arrangementPointHelpText; rfind at position 0 tests for a prefix.
             const Prompt& help = f.prompts.asked.back();
             return help.title == "Help: Arrangement Point" && help.lines.front().rfind("Select mode", 0) == 0 &&
                    help.lines.size() == AppCommands::arrangementPointHelpText().lines.size();
         }},
        {"style selector help", C::StyleSelectorHelp, {},
         [](AppCommandsTest& f) {
             const Prompt& help = f.prompts.asked.back();
             return help.title == "Help: Style Selector" && help.lines[0] == "TIME SIGNATURES:" &&
                    help.lines[3] == "CLASSIC VIEW:" && help.lines[6] == "LOCK MIXER:" &&
                    help.lines[9] == "LOCK TEMPO:";
         }},
        {"change page", C::ChangePage, {1, 0, 0},
         [](AppCommandsTest& f) { return f.commands->selectorOpen && f.app->core.shownSlot == 0; }},
        {"reference tones", C::ReferenceTones, {},
         [](AppCommandsTest& f) { return f.dialogs.last() == "reference tones" && !f.app->referenceTones.sounding(); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSong();
        ASSERT_TRUE(commands->run(c.id, c.args));
        EXPECT_TRUE(c.effect(*this));
        // 1 is the entry the reset song starts with; any recorded step would make it 2.
        EXPECT_EQ(app->history.entryCount(), 1);
    }
}

// Each refused command must return false and leave the session text and the one-entry history
// exactly as they were.
TEST_F(AppCommandsTest, RefusedCommandsChangeAndRecordNothing) {
    struct Case {
        const char* name;
        C id;
        CommandArgs args;
        std::function<void(AppCommandsTest&)> prepare;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"cut without selection", C::CutChords, {}, nullptr},
        {"paste with empty clipboard", C::PasteChords, {}, nullptr},
        {"delete without selection or selector", C::DeleteChords, {}, nullptr},
        {"split of one beat", C::SplitChord, {},
         [](AppCommandsTest& f) {
             // A 12-long chord is the one-beat case the name refers to, and it cannot be split.
             f.shownPage().replaceChord(0, GrChord(0, 0, 0, GrChord::noBass, false, 12));
             selectChords(f.shownPage(), {0});
         }},
        {"split of two chords", C::SplitChord, {}, [](AppCommandsTest& f) { selectChords(f.shownPage(), {0, 1}); }},
        {"activate with only a start", C::ToggleLoop, {}, [](AppCommandsTest& f) { f.app->core.loopStart = 1; }},
        {"clear no loop", C::ClearLoop, {}, nullptr},
        {"delete the last slot", C::DeletePageFromSequence, {0, 0, 0}, [](AppCommandsTest& f) { f.commands->run(C::ClearSequence); }},
        {"81st slot", C::AddPageToSequence, {},
         [](AppCommandsTest& f) {
             while (f.app->core.pageSequence.count() < 80) f.app->core.pageSequence.add(0);
         }},
        {"clear an empty page", C::ClearPage, {}, [](AppCommandsTest& f) { f.app->core.shownSlot = 0; f.shownPage().clear(); }},
        {"undo at the start", C::Undo, {}, nullptr},
        {"drop a point where it is", C::MoveArrangementPoint, {48, 48, 0},
         [](AppCommandsTest& f) { f.shownPage().addPoint(48); }},
        {"drop no point", C::CopyArrangementPointTo, {48, 96, 0}, nullptr},
        {"drop past the page", C::MoveArrangementPoint, {48, 768, 0},
         [](AppCommandsTest& f) { f.shownPage().addPoint(48); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSong();
        if (c.prepare) c.prepare(*this);
        // Reset after prepare, as in the edit test, so commands run by prepare, such as
        // ClearSequence, are not counted.
        app->history.reset("[New session]");
        const std::string before = sessionText();
        // EXPECT rather than ASSERT, so a command that wrongly succeeds still has its session and
        // history checked.
        EXPECT_FALSE(commands->run(c.id, c.args));
        EXPECT_EQ(sessionText(), before);
        EXPECT_EQ(app->history.entryCount(), 1);
    }
}

// Page limits refuse with a message instead of returning false: run reports true, one prompt
// carries the named constant, and the session and history stay untouched.
TEST_F(AppCommandsTest, FullPagesRefuseWithTheirMessages) {
    shownPage().clear();
    // Sixteen default chords leave the page with no room for an insertion.
    for (int i = 0; i < 16; ++i) shownPage().addChord(GrChord());
    app->history.reset("[New session]");
    const std::string before = sessionText();
    // run returns true although nothing is inserted; the refusal shows only as the single prompt
    // checked next.
    EXPECT_TRUE(commands->run(C::InsertChord, {0, 0, 0}));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].lines, std::vector<std::string>{AppCommands::noRoomToInsert});
    // Ragtime (16 bars) fills a page exactly: accepted on an empty page, refused after one bar.
    EXPECT_TRUE(commands->run(C::PresetProgressions, {47, 1, 0}));
    // The same filled page refuses preset 47 with noRoomForPreset, and the session text still
    // equals the snapshot taken before either command.
    EXPECT_EQ(prompts.asked.back().lines, std::vector<std::string>{AppCommands::noRoomForPreset});
    EXPECT_EQ(sessionText(), before);
    EXPECT_EQ(app->history.entryCount(), 1);
    // On an emptied page the same preset is accepted and brings the page to a total length of 768.
    shownPage().clear();
    EXPECT_TRUE(commands->run(C::PresetProgressions, {47, 1, 0}));
    EXPECT_EQ(shownPage().totalLength(), 768);
}

// Consecutive runs with the same label merge into one history entry that holds the latest value;
// reading the tempo from core avoids hard-coding the tempo step.
TEST_F(AppCommandsTest, MergingLabelsKeepOneEntryWithTheLatestValue) {
    commands->run(C::TempoUp);
    commands->run(C::TempoUp);
    // One starting entry plus one merged entry for both tempo steps.
    EXPECT_EQ(app->history.entryCount(), 2);
    EXPECT_EQ(app->history.undoLabel(), "+/- tempo: " + std::to_string(app->core.tempo()) + " BPM");
    // Four drum fader moves give one more entry, whose label carries no value.
    for (double v : {0.1, 0.2, 0.3, 0.4}) commands->run(C::AdjustVolume, {-1, 0, v});
    EXPECT_EQ(app->history.entryCount(), 3);
    EXPECT_EQ(app->history.undoLabel(), "Adjust drums volume");
    // Up, down, down from key 0 ends at 11 (0 → 1 → 0 → 11, wrapping below 0), and all three steps
    // share one entry.
    commands->run(C::KeyShiftUp);
    commands->run(C::KeyShiftDown);
    commands->run(C::KeyShiftDown);
    EXPECT_EQ(app->history.entryCount(), 4);
    EXPECT_EQ(app->core.key, 11);
    // A different label starts a new entry.
    commands->run(C::SelectTempo, {-1, 3, 0});
    EXPECT_EQ(app->history.entryCount(), 5);
}

// SetStyle's first argument is 1 to apply a stored custom mix and -1 to skip it; the stored levels
// and the "(custom mix)" label appear only with 1 and the mixer unlocked.
TEST_F(AppCommandsTest, SetStyleAppliesAStoredCustomMixOnlyWhenAsked) {
    app->core.mixerLock = false;
    GrSessionMix custom;
    custom.volBass = 0.3;
    // Stores a mix for style 11 whose bass level of 0.3 differs from the 0.8 the style otherwise
    // gives, so applying it is visible.
    app->customStyleMixes.store(custom, 11);
    app->core.sessionMix.volDrums = 0.1;
    ASSERT_TRUE(commands->run(C::SetStyle, {1, 11, 0}));
    EXPECT_EQ(app->history.undoLabel(), "Set style: Pop Ballad (custom mix)");
    EXPECT_EQ(app->core.sessionMix.volBass, 0.3);
    ASSERT_TRUE(commands->run(C::SetStyle, {-1, 11, 0}));
    EXPECT_EQ(app->history.undoLabel(), "Set style: Pop Ballad");
    // Without the custom mix, the style's own bass level of 0.8 returns.
    EXPECT_EQ(app->core.sessionMix.volBass, 0.8);
    // With the mixer locked the levels stay.
    app->core.mixerLock = true;
    app->core.sessionMix.volChords = 0.2;
    // Style 10 with argument 1 under the lock keeps the chords level set just before.
    ASSERT_TRUE(commands->run(C::SetStyle, {1, 10, 0}));
    EXPECT_EQ(app->core.sessionMix.volChords, 0.2);
    EXPECT_EQ(app->history.undoLabel(), "Set style: Pop Eights");
}

// Menu item text encodes state: '@' before the text marks a disabled item, '$' the chosen one of a
// group and '#' a switched-on check item, and the shortcut after '|' can carry '@' too. Each case
// renders the same ids in order.
TEST_F(AppCommandsTest, EnabledAndCheckedFollowTheSession) {
    struct Case {
        const char* name;
        std::function<void(AppCommandsTest&)> prepare;
        std::vector<std::string> items;
    };
    // One id per expected string, in the same order as each case's items vector.
    const std::vector<C> ids = {C::Undo,
                                C::Redo,
                                C::ClearPage,
                                C::CutChords,
                                C::PasteChords,
                                C::SelectAllChords,
                                C::SplitChord,
                                C::Stop,
                                C::PlayFromActualPage,
                                C::PlayFromLoopStart,
                                C::RepeatAll,
                                C::RepeatPage,
                                C::RepeatOff,
                                C::ToggleLoop,
                                C::ClearLoop,
                                C::RecentFiles,
                                C::DeletePageFromSequence,
                                C::NoteVisualizer,
                                C::VisualizerCompact,
                                C::PasteAtEnd};
    // clang-format off
    const std::vector<Case> cases = {
        {"new song", nullptr,
         {"@Undo|Ctrl+Z", "@Redo|Ctrl+Y", "Clear Page", "@Cut Chords|Ctrl+X", "@Paste Chords|Ctrl+V",
          "Select All Chords On Page|Ctrl+A", "@Split", "@Stop|Space", "Play From Actual Page|Space",
          "@Play From Loop Start|Enter", "$Repeat All|@R", "Repeat Page|R", "Repeat Off|@R", "@Activate Loop|L",
          "@Clear Loop|C", "@Recent Files...", "Delete Page From Sequence", "#Musical Note Visualizer",
          "$Compact Keyboard", "@Paste Chord"}},
        {"edited, with a selection, a clipboard and a loop",
         [](AppCommandsTest& f) {
             // The two tempo steps merge into one entry (102 BPM), and undo moves it to redo,
             // leaving the SelectTempo entry from the loop as the undo label.
             f.commands->run(C::TempoUp);
             f.commands->run(C::TempoUp);
             f.commands->run(C::Undo);
             selectChords(f.shownPage(), {0, 1});
             f.commands->run(C::CopyChords);
             selectChords(f.shownPage(), {2});
             f.app->core.loopStart = 0;
             f.app->core.loopEnd = 1;
             f.app->core.loopRegionActive = true;
             f.app->core.loopMode = LoopMode::RepeatOff;
             f.app->recentFiles.addRecent("/tmp/a.grs");
             // Removing slot 1 leaves a single slot, which disables Delete Page From Sequence.
             f.app->core.pageSequence.remove(1);
             f.app->options.visualizeNotes = false;
             f.app->options.visualizeMode = 3;
         },
         {"Undo: Select tempo: 100 BPM|Ctrl+Z", "Redo: +/- tempo: 102 BPM|Ctrl+Y", "Clear Page", "Cut Chords|Ctrl+X",
          "Paste Chords|Ctrl+V", "Select All Chords On Page|Ctrl+A", "Split", "@Stop|Space",
          "Play From Actual Page|Space", "Play From Loop Start|Enter", "Repeat All|R", "Repeat Page|@R",
          "$Repeat Off|@R", "Deactivate Loop|L", "Clear Loop|C", "Recent Files...", "@Delete Page From Sequence",
          "Musical Note Visualizer", "Compact Keyboard", "Paste Chords"}},
        {"playing an empty page",
         [](AppCommandsTest& f) {
             // The recent entry added in the previous case survives resetSong, so it is removed
             // here to disable Recent Files again; clearing the page disables the chord items.
             f.shownPage().clear();
             f.app->recentFiles.removeRecent("/tmp/a.grs");
             f.app->options.visualizeNotes = true;
             f.app->options.visualizeMode = 0;
             f.app->core.loopMode = LoopMode::RepeatPage;
             // Starting playback enables Stop and disables the play-from items.
             f.app->transport.playFromStart();
         },
         {"@Undo|Ctrl+Z", "@Redo|Ctrl+Y", "@Clear Page", "@Cut Chords|Ctrl+X", "@Paste Chords|Ctrl+V",
          "@Select All Chords On Page|Ctrl+A", "@Split", "Stop|Space", "Play From Actual Page|@Space",
          "@Play From Loop Start|@Enter", "Repeat All|@R", "$Repeat Page|@R", "Repeat Off|R", "@Activate Loop|L",
          "@Clear Loop|C", "@Recent Files...", "Delete Page From Sequence", "#Musical Note Visualizer",
          "$Compact Keyboard", "@Paste Chord"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSong();
        // Only the second case needs an entry before its prepare: SelectTempo at index 15 gives
        // the "Select tempo: 100 BPM" label that remains once the tempo steps are undone.
        if (c.name == std::string("edited, with a selection, a clipboard and a loop")) {
            commands->run(C::SelectTempo, {-1, 15, 0});
        }
        if (c.prepare) c.prepare(*this);
        std::vector<std::string> items;
        for (C id : ids) items.push_back(commands->menuItem(id));
        EXPECT_EQ(items, c.items);
    }
}

namespace {

// Reads in binary mode so the bytes compare exactly with sessionText() and with the MIDI header.
std::string readFile(const std::string& path) {
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

}  // namespace

// Follows one session through save, export, cancel, failed writes and reopening from the recent
// list, so each step depends on the folders and files the earlier ones left.
TEST_F(AppCommandsTest, SaveAndExportFlowsStartInTheirFoldersAndProposeTheSessionName) {
    TempFolder folder;
    // Nothing remembered yet: the documents folder.
    dialogs.acceptExport = true;
    commands->run(C::ExportMidi);
    ASSERT_EQ(prompts.choices.size(), 1u);
    const FileChoice first = prompts.choices[0];
    EXPECT_TRUE(first.save);
    EXPECT_EQ(first.title, "Export To MIDI File");
    EXPECT_EQ(first.filterName, "MIDI Files");
    EXPECT_EQ(first.extension, "mid");
    // With no session file and no remembered export folder, the file dialog opens in the documents
    // folder and proposes no name.
    EXPECT_EQ(first.folder, "/home/user/Documents");
    EXPECT_EQ(first.proposedName, "");

    // Save on an unnamed session asks for a name, then saves without asking.
    prompts.files.push_back(folder.file("song"));
    // The queued answer has no extension; the dialog's "grs" extension is expected to turn it into
    // song.grs, which is checked next.
    ASSERT_TRUE(commands->run(C::SaveSession));
    ASSERT_EQ(prompts.choices.size(), 2u);
    EXPECT_TRUE(prompts.choices[1].save);
    EXPECT_EQ(prompts.choices[1].extension, "grs");
    const std::string saved = folder.file("song.grs");
    // The file holds exactly the session text, and its path heads the recent list.
    EXPECT_EQ(readFile(saved), sessionText());
    EXPECT_EQ(app->recentFiles.entries().get(0), saved);
    commands->run(C::TempoUp);
    // With a file name known, Save writes without another file dialog: the choice count stays at 2
    // and the file picks up the tempo change.
    commands->run(C::SaveSession);
    EXPECT_EQ(prompts.choices.size(), 2u);
    EXPECT_EQ(readFile(saved), sessionText());

    // Exports start in the session folder, then in the last export folder.
    const std::string exports = folder.file("exports");
    std::filesystem::create_directory(exports);
    // Queued before the export, since the file dialog takes its answer from prompts.files.
    prompts.files.push_back(exports + "/song.mid");
    commands->run(C::ExportMidi);
    // The first export after saving starts in the session's folder and proposes the session name
    // with the export extension.
    EXPECT_EQ(prompts.choices.back().folder, folder.path());
    EXPECT_EQ(prompts.choices.back().proposedName, "song.mid");
    // "MThd" is the header chunk every Standard MIDI File begins with.
    EXPECT_EQ(readFile(exports + "/song.mid").substr(0, 4), "MThd");
    // The folder of the chosen file is remembered, and the text export that follows opens there.
    EXPECT_EQ(app->options.lastExportFolder, exports);

    prompts.files.push_back(exports + "/song.txt");
    commands->run(C::ExportChordText);
    const FileChoice text = prompts.choices.back();
    EXPECT_EQ(text.title, "Export Chords As Text");
    EXPECT_EQ(text.filterName, "Text Documents");
    EXPECT_EQ(text.extension, "txt");
    EXPECT_EQ(text.folder, exports);
    EXPECT_EQ(text.proposedName, "song.txt");
    const std::string chart = readFile(exports + "/song.txt");
    // The chart starts with an empty line and then names the session file.
    EXPECT_EQ(chart.substr(0, 16), "\nSession: song.g");

    // Cancel in the settings dialog ends the command before the file dialog.
    dialogs.acceptExport = false;
    // Counting file dialogs before the cancelled commands shows that neither reached its file
    // dialog.
    const std::size_t asked = prompts.choices.size();
    commands->run(C::ExportMidi);
    commands->run(C::ExportChordText);
    EXPECT_EQ(prompts.choices.size(), asked);

    // A file that cannot be written is reported, not passed over.
    dialogs.acceptExport = true;
    // The folder "missing" is never created, so opening the file for writing fails with the
    // system's "No such file or directory" message.
    prompts.files.push_back(folder.file("missing/x.mid"));
    commands->run(C::ExportMidi);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().title, "MIDI export failed.");
    prompts.files.push_back(folder.file("missing/x.txt"));
    commands->run(C::ExportChordText);
    EXPECT_EQ(prompts.asked.back().title, "Failed to save file.");
    // Both name the file and the system's own reason above the usual ones.
    for (const std::size_t i : {prompts.asked.size() - 2, prompts.asked.size() - 1}) {
        // Checks the last two prompts, one per failed export, for a line naming both the file and
        // the system's reason.
        const std::vector<std::string>& lines = prompts.asked[i].lines;
        SCOPED_TRACE(prompts.asked[i].title);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.find("missing/x.") != std::string::npos &&
                                          line.find("No such file or directory") != std::string::npos;
                               }),
                  lines.end());
    }

    // The recent list opens what it lists.
    commands->run(C::NewSession);
    // A new session has no file name, so only the recent-file choice below can set it.
    EXPECT_TRUE(commands->session().fileName().empty());
    // Picks entry 0 of the recent list, the file saved above.
    dialogs.recent = 0;
    ASSERT_TRUE(commands->run(C::RecentFiles));
    EXPECT_EQ(commands->session().fileName(), saved);
    // The reopened session matches the file on disk byte for byte.
    EXPECT_EQ(readFile(saved), sessionText());
}

// An edit makes the session unsaved, so closing asks before quitting.
TEST_F(AppCommandsTest, QuitClosesTheDialogAndAsksFirst) {
    commands->run(C::TempoUp);
    // The queued cancel answers the save question, so closing is abandoned and quitRequested stays
    // false.
    prompts.answers.push_back(PromptAnswer::cancel);
    commands->closeRequest();
    EXPECT_FALSE(commands->quitRequested);
    // The close dialog is shown once, before the question about unsaved changes.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"close"});
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].lines, std::vector<std::string>{"Save changes to session?"});
    // Answering no to the same question lets Quit go on without saving.
    prompts.answers.push_back(PromptAnswer::no);
    commands->run(C::Quit);
    EXPECT_TRUE(commands->quitRequested);
}

// A link that opens shows no dialog; one that fails to open stops playback and shows the links
// dialog on that link.
TEST_F(AppCommandsTest, SessionLinksOpenOrFallBackToTheirDialog) {
    app->core.sessionLinks[1] = "/tmp/lead.pdf";
    commands->run(C::OpenSessionLink, {1, 0, 0});
    EXPECT_EQ(prompts.opened, std::vector<std::string>{"/tmp/lead.pdf"});
    EXPECT_TRUE(dialogs.shown.empty());
    // Playback is started first so the test can see the failed open stop it.
    prompts.openSucceeds = false;
    app->transport.playFromStart();
    commands->run(C::OpenSessionLink, {1, 0, 0});
    EXPECT_FALSE(app->transport.running());
    EXPECT_EQ(dialogs.last(), "links 1");
}

// Chord 2 of the starting page has root 5, so the current chord taking that root shows the
// audition reached it.
TEST_F(AppCommandsTest, AuditionPlaysTheChordOfAnIndexOnlyWhileStopped) {
    app->chordPreview.mode = ChordPreview::Chord;
    commands->audition(2, false, true, false, 0);
    EXPECT_TRUE(app->chordPreview.sounding());
    EXPECT_EQ(app->core.currentChord.root, 5);
    app->chordPreview.stop();
    app->transport.playFromStart();
    // While playing, auditioning chord 1 neither sounds nor sets the current chord to its root 9.
    commands->audition(1, false, true, false, 0);
    EXPECT_FALSE(app->chordPreview.sounding());
    EXPECT_NE(app->core.currentChord.root, 9);
    // Editing a chord while stopped auditions it; a key press stops it.
    app->transport.togglePlayback();
    commands->run(C::EditChord, {3, 8, static_cast<double>(ChordEdit::SetType)});
    EXPECT_TRUE(app->chordPreview.sounding());
    // A key press, here 'Q' with no modifier flags set, stops the sounding preview.
    commands->keyDown(KeyPress{'Q', false, false, false});
    EXPECT_FALSE(app->chordPreview.sounding());
}

// Each way out with an edited style asks about style 10 once: cancel keeps the edits and stops the
// action, while no discards the edits and lets the action go on.
TEST_F(AppCommandsTest, UnsavedStyleEditsAreAskedAboutOnEveryWayOutAndCancelKeepsThem) {
    // A session file on disk gives the "open a session" way a file to open.
    const std::string session = ::testing::TempDir() + "style-edits.grs";
    ASSERT_TRUE(SessionFile::writeFile(app->core, session));
    struct Way {
        const char* name;
        std::function<void()> go;
        std::function<bool()> wentOn;
    };
    // clang-format off
    const Way ways[] = {
        {"choose a style", [&] { commands->run(C::SetStyle, {-1, 11, 0}); }, [&] { return app->core.style == 11; }},
        {"open a session",
         [&] {
             prompts.files = {session};
             commands->run(C::OpenSession);
         },
         [&] { return commands->session().fileName() == session; }},
        {"quit", [&] { commands->run(C::Quit); }, [&] { return commands->quitRequested; }},
    };
    // clang-format on
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        resetSong();
        // Cleared so that wentOn for quit reflects only this iteration.
        commands->quitRequested = false;
        // Applies style 10 and adds one note to its track 0, so the style programmer holds unsaved
        // changes for style 10.
        app->applyStyle(10, true, false, false);
        app->programmer.selectTrack(0);
        ASSERT_TRUE(app->programmer.addNote({81, 100, 1, 0.5}));
        // Prompts from the setup are dropped so exactly one question is counted.
        prompts.asked.clear();
        prompts.answers = {PromptAnswer::cancel};
        way.go();
        // Cancel stops the way before it changes the style, the session or the quit state.
        EXPECT_FALSE(way.wentOn());
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].lines, std::vector<std::string>{"Save changes to style 10?"});
        EXPECT_TRUE(app->programmer.modified()) << "Cancel keeps the edits";
        prompts.answers = {PromptAnswer::no};
        // The same way again, now answered no: it proceeds and the edits are discarded.
        way.go();
        EXPECT_TRUE(way.wentOn());
        EXPECT_FALSE(app->programmer.modified());
    }
    // Checks the programmer's menu text and shortcut, then that running the command shows its
    // dialog.
    EXPECT_EQ(AppCommands::row(C::StyleProgrammer).menuText, std::string("Style Programmer...|Ctrl+E"));
    ASSERT_TRUE(commands->run(C::StyleProgrammer));
    EXPECT_EQ(dialogs.shown.back(), "style programmer");
}
