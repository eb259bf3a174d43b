// Every dialog painted with the real font in both display models and
// compared with its golden image (GoldenImage.h).

#include <gtest/gtest.h>

#include <map>

#include "DialogFixture.h"
#include "GoldenImage.h"
#include "platform/gui/FreeTypeRasterizer.h"

namespace {

// Paints dialogs with a real FreeType font instead of the fake glyphs and compares each with a
// stored golden image.
class DialogGolden : public DialogFixture {
protected:
    FreeTypeRasterizer realFonts;
    void SetUp() override {
        // Without a usable font the test is skipped before build, so `app` is never created.
        // TearDown therefore checks it before detaching.
        if (!realFonts.valid()) GTEST_SKIP() << "no font to draw with";
        // `fonts` has to point at the real rasterizer before build, because build hands *fonts to
        // the main window and the shell app.
        fonts = &realFonts;
        build();
    }
    void TearDown() override {
        if (app) app->detach();
    }

    /// Opens a dialog, keeps the picture of its first showing and closes it.
    Limage paint(const std::function<void()>& open) {
        Limage shot;
        // The action is queued before the dialog opens and runs in the dialog's first wait pass.
        // It paints, copies the image into `shot` and closes with −1, which makes `open` return.
        then([&] {
            dlg().paintAll();
            shot.create(dlg().image().width(), dlg().image().height(), true);
            shot.blit(dlg().image(), 0, 0);
            dlg().close(-1);
        });
        open();
        // Any action still queued is dropped so it cannot run inside the next dialog.
        script.clear();
        return shot;
    }
};

// Session state is filled in first so that the history, links, fade-out and notes dialogs paint
// non-empty contents.
TEST_F(DialogGolden, EveryDialogInBothModels) {
    // A session with some history, links and a fade-out, so the dialogs have something to show.
    GrCore& core = engine().core;
    core.setTempo(100);
    engine().history.record("Select tempo: 100 BPM");
    core.fadeOutMode = -4;
    core.sessionLinks[0] = "https://example.org/score.pdf";
    engine().globalNotes.notes.clear();
    engine().globalNotes.notes.add("Bring the capo.");
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"precount", [&] { dialogs().precount(); }},
        {"chord-voicing", [&] { dialogs().chordVoicing(); }},
        {"accompaniment", [&] { dialogs().accompaniment(); }},
        {"fade-out", [&] { dialogs().fadeOut(); }},
        {"transpose", [&] { dialogs().transpose(true); }},
        {"chord-symbols", [&] { dialogs().chordSymbols(); }},
        {"visualizer", [&] { dialogs().visualizerOptions(); }},
        {"chord-audition", [&] { dialogs().chordAudition(); }},
        {"reference-tones", [&] { dialogs().referenceTones(); }},
        {"visual-transpose", [&] { dialogs().visualTranspose(); }},
        {"session-links", [&] { dialogs().sessionLinks(0); }},
        {"presets", [&] { dialogs().presetProgression(); }},
        {"sequence-text", [&] { dialogs().sequenceText("1123"); }},
        {"history", [&] { dialogs().history(); }},
        {"hot-keys", [&] { dialogs().hotKeys(); }},
        {"loop-help", [&] { dialogs().loopHelp(); }},
        {"options", [&] { dialogs().moreOptions(); }},
        {"output", [&] { dialogs().output(); }},
        {"midi-test", [&] { dialogs().soundTest(); }},
        {"out-of-tune", [&] { dialogs().outOfTune(); }},
        {"global-notes", [&] { dialogs().showGlobalNotes(); }},
        {"midi-export", [&] { dialogs().midiExportSettings(); }},
        {"text-export", [&] { dialogs().textExportSettings(); }},
    };
    // Each dialog is painted under both display models. The dark model's golden image has the
    // "-dark" suffix.
    for (const bool silver : {true, false}) {
        engine().options.whiteModel = silver;
        for (const auto& [name, open] : kinds) {
            const std::string golden = std::string("dialog-") + name + (silver ? "" : "-dark");
            SCOPED_TRACE(golden);
            const Limage shot = paint(open);
            // A zero width means the queued paint never ran, for example because the dialog did
            // not open or wait. The row then stops before the golden comparison.
            ASSERT_GT(shot.width(), 0);
            golden::expectGolden(shot, golden);
        }
    }
    // The About dialog has the light look only.
    golden::expectGolden(paint([&] { dialogs().about(); }), "dialog-about");
}

}  // namespace
