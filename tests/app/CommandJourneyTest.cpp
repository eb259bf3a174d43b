#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "playback/TraceMidiOutput.h"
#include "tests/app/CommandFixture.h"
#include "tests/files/TempFolder.h"

namespace {

using C = CommandId;

std::string readFile(const std::string& path) {
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

class CommandJourneyTest : public CommandFixture {
public:
    void edit(C id, CommandArgs args = {}) { ASSERT_TRUE(commands->run(id, args)) << static_cast<int>(id); }
    void chordEdit(int index, ChordEdit what, int value) {
        edit(C::EditChord, {index, value, static_cast<double>(what)});
    }
    void pointEdit(int pos, PointEdit what, int value) {
        edit(C::EditArrangementPoint, {pos, static_cast<int>(what), static_cast<double>(value)});
    }
};

}  // namespace

// A user's whole evening through the command table alone: a four-page song,
// a style and tempo, arrangement points with presets and variations, a loop,
// playback, undo of everything and redo, save and reopen, and both exports,
// compared byte for byte with the same files made by the command line.
TEST_F(CommandJourneyTest, WriteAFourPageSongPlayUndoRedoSaveReopenAndExport) {
    TempFolder folder;
    edit(C::NewSession);
    const std::string empty = sessionText();

    // Page 1: a preset; page 2: chords added and edited one by one.
    edit(C::PresetProgressions, {14, 0, 0});
    edit(C::AddPageToSequence);
    edit(C::ChangePageSlot, {1, 1, 0});
    edit(C::AddChord);
    chordEdit(0, ChordEdit::SetRoot, 2);
    chordEdit(0, ChordEdit::SetType, 9);
    edit(C::AddChord);
    chordEdit(1, ChordEdit::SetRoot, 7);
    chordEdit(1, ChordEdit::SetType, 8);
    edit(C::AddChord);
    chordEdit(2, ChordEdit::SetRoot, 0);
    chordEdit(2, ChordEdit::SetType, 10);
    edit(C::ResizeChord, {2, 96, 0});
    // Page 3: a blues; page 4: a copy of page 1's content, transposed.
    edit(C::AddPageToSequence);
    edit(C::ChangePageSlot, {2, 2, 0});
    edit(C::PresetProgressions, {29, 0, 0});
    edit(C::SelectSlot, {0, 0, 0});
    edit(C::CopyPageContent);
    edit(C::AddPageToSequence);
    edit(C::ChangePageSlot, {3, 3, 0});
    edit(C::PastePageContent);
    edit(C::SelectAllChords);
    dialogs.semitones = 5;
    edit(C::TransposeSelected);
    EXPECT_EQ(app->core.sequenceText(), "1234");

    edit(C::SetStyle, {-1, 12, 0});
    edit(C::SelectTempo, {-1, 17, 0});
    edit(C::SelectSlot, {0, 0, 0});
    edit(C::AddArrangementPoint, {96, 0, 0});
    pointEdit(96, PointEdit::Hihat, 0);
    pointEdit(96, PointEdit::KickChoice, 2);
    pointEdit(96, PointEdit::CymbalType, 3);
    edit(C::ArrangementPreset, {144, 4, 0});
    pointEdit(144, PointEdit::SnareChoice, 1);
    pointEdit(144, PointEdit::GateChoice, 2);
    edit(C::LoopFromThisBar, {1, 0, 0});
    edit(C::LoopToThisBar, {6, 0, 0});
    edit(C::RepeatOff);
    const std::string song = sessionText();
    EXPECT_NE(song.find("kickChoice=2"), std::string::npos);
    EXPECT_NE(song.find("gateChoice=2"), std::string::npos);
    const int steps = app->history.currentIndex();
    EXPECT_EQ(steps, 32);  // one step for every edit above

    // Play from the loop start on the manual clock, traced.
    std::ostringstream trace;
    app->midi.openDevice(std::make_unique<TraceMidiOutput>(
        nullptr, trace, [this] { return static_cast<std::int64_t>(clock.nowMs()) * 1000; }));
    commands->keyDown(KeyPress{HotKeyCode::enter, false, false, false});
    ASSERT_TRUE(app->transport.running());
    run(4000);
    commands->keyDown(KeyPress{HotKeyCode::space, false, false, false});
    EXPECT_FALSE(app->transport.running());
    // The trace dies with this scope; the application must not write to it later.
    app->midi.close();
    std::istringstream lines(trace.str());
    long long micros = 0;
    int status = 0;
    int key = 0;
    int velocity = 0;
    int drums = 0;
    int others = 0;
    while (lines >> micros >> status >> key >> velocity) {
        if (velocity == 0) continue;
        if (status == 0x99) ++drums;
        if ((status & 0xF0) == 0x90 && status != 0x99) ++others;
    }
    EXPECT_GT(drums, 8);
    EXPECT_GT(others, 8);
    EXPECT_EQ(sessionText().find("loopStart=1\nloopEnd=6\n") != std::string::npos, true);

    // Undo everything, then redo everything.
    while (app->history.canUndo()) edit(C::Undo);
    EXPECT_EQ(sessionText(), empty);
    for (int i = 0; i < steps; ++i) edit(C::Redo);
    EXPECT_FALSE(app->history.canRedo());
    EXPECT_EQ(sessionText(), song);

    // Save, reopen through the recent list.
    const std::string path = folder.file("evening.grs");
    prompts.files.push_back(path);
    edit(C::SaveSession);
    EXPECT_EQ(readFile(path), song);
    edit(C::NewSession);
    dialogs.recent = 0;
    edit(C::RecentFiles);
    EXPECT_EQ(sessionText(), song);
    EXPECT_EQ(app->history.entryCount(), 1);

    // Both exports, byte for byte as the command line writes them.
    dialogs.acceptExport = true;
    app->random.seed(7);
    prompts.files.push_back(folder.file("evening.mid"));
    edit(C::ExportMidi);
    prompts.files.push_back(folder.file("evening.txt"));
    edit(C::ExportChordText);
    for (const char* extension : {"mid", "txt"}) {
        SCOPED_TRACE(extension);
        CommandLine line;
        line.sessionPath = path;
        line.exportPath = folder.file(std::string("cli.") + extension);
        line.seed = 7;
        line.configDir = folder.file("config");
        line.dataDir = GL_SOURCE_DATA_DIR;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runCommandLine(line, out, err), 0) << err.str();
        const std::string made = readFile(folder.file(std::string("evening.") + extension));
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(made, readFile(line.exportPath));
    }
}
