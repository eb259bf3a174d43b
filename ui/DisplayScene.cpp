/*
 * Runs a complete Grooveloom engine off-screen. The constructor wires the engine's clock and sleep
 * to a ManualClock, so time moves only when the code advances it, and it turns off settings saving
 * and conversion questions. open loads a session through a local host that answers session prompts
 * without asking, play drives the engine's main-loop steps on simulated time, and paint builds the
 * MainDisplay lazily and renders the whole layout. The display is made on the first paint and
 * rebuilt after setWide or when a different rasterizer is passed.
 */
#include "ui/DisplayScene.h"

#include "app/Grooveloom.h"
#include "files/SessionFile.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

/// Session flows without questions: styles apply as on the command line.
class SceneHost final : public SessionHost {
public:
    // Holds a reference to the engine and lives only for one open() call.
    explicit SceneHost(Grooveloom& app) : app_(app) {}
    void stopPlayback() override {
        // Stops only when playback is running, since togglePlayback would otherwise start it.
        if (app_.transport.running()) app_.transport.togglePlayback();
    }
    void sessionReset() override { app_.resetForSession(); }
    void applySessionStyle() override { app_.applyStyle(-1, false, false, false); }

private:
    Grooveloom& app_;
};

}  // namespace

DisplayScene::DisplayScene(const std::string& dataDir, const std::string& configDir, bool wide) : wide_(wide) {
    GrooveloomSetup setup;
    setup.paths.dataDir = dataDir;
    setup.paths.configDir = configDir;
    setup.clock = &clock_;
    // Sleeping advances the manual clock instead of waiting, so the engine's waits cost no real
    // time.
    setup.sleep = [this](int ms) { clock_.advance(static_cast<std::uint32_t>(ms)); };
    setup.saveSettingsOnExit = false;
    engine_ = std::make_unique<Grooveloom>(setup);
    // Every conversion prompt is accepted.
    engine_->confirmConversion = [](const Llist<std::string>&, bool) { return true; };
    engine_->options.wideModel = wide;
    engine_->applyStyle(-1, true, false, false);
}

DisplayScene::~DisplayScene() = default;

bool DisplayScene::open(const std::string& path) {
    SceneHost host(*engine_);
    SessionFile session(engine_->core, engine_->options, engine_->styles, engine_->history, host, "", "");
    if (!session.openSession(path)) return false;
    // The shown name is the file name after the last '/', with a trailing ".grs" removed:
    // "songs/blues.grs" gives "blues". A name that is exactly ".grs" keeps it, since the size must
    // exceed 4.
    const std::size_t slash = path.find_last_of('/');
    sessionName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (sessionName_.size() > 4 && sessionName_.compare(sessionName_.size() - 4, 4, ".grs") == 0)
        sessionName_.resize(sessionName_.size() - 4);
    return true;
}

void DisplayScene::play(int ms) {
    // Always restarts from the beginning, then repeats tick, playback step and the engine's own
    // sleep length until ms milliseconds have passed.
    engine_->transport.playFromStart();
    const std::uint32_t end = clock_.nowMs() + static_cast<std::uint32_t>(ms);
    // The signed difference keeps the comparison correct if the 32-bit millisecond count wraps.
    while (static_cast<std::int32_t>(end - clock_.nowMs()) > 0) {
        engine_->tick();
        engine_->playbackStep();
        clock_.advance(static_cast<std::uint32_t>(engine_->loopSleepMs()));
    }
}

void DisplayScene::setWide(bool wide) {
    wide_ = wide;
    engine_->options.wideModel = wide;
    // Dropping the display makes the next paint build one for the new width.
    display_.reset();
}

void DisplayScene::paint(Limage& img, TextRasterizer& fonts) {
    // The display is constructed with a rasterizer, so a different one forces a rebuild.
    if (!display_ || fonts_ != &fonts) {
        display_ = std::make_unique<MainDisplay>(engine_.get(), fonts, clock_, wide_);
        fonts_ = &fonts;
    }
    display_->sessionName = sessionName_;
    // Layout is redone on every paint, after the session name is set.
    display_->relayout();
    const MainLayout& l = display_->layout();
    // The image is recreated only when its size differs from the layout's width and the fixed
    // height.
    if (img.width() != l.width || img.height() != MainLayout::height) img.create(l.width, MainLayout::height, true);
    display_->paint(img, MainDisplay::Everything);
}
