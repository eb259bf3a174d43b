#pragma once

#include <cstdint>
#include <functional>
#include <optional>

/// When the transport's next step falls due, in readings of the program's
/// millisecond clock: `now` is the reading the answer was worked out at.
struct StepDeadline {
    std::uint32_t now = 0;
    std::uint32_t due = 0;
};

/// The engine's side of a loop pass: the controller's tick and the playback
/// step. Whatever drives playback implements it (the application object).
class LoopEngine {
public:
    virtual ~LoopEngine() = default;
    /// The controller's per-pass work (follows the playing page, chord audition, ...).
    virtual void tick() = 0;
    /// One transport and sequencer step.
    virtual void playbackStep() = 0;
    /// True while the transport runs: the pass then sleeps 2 ms, else 20 ms.
    virtual bool loopPlaying() const = 0;
    /// True once the program is ending; modal waits give up then.
    virtual bool loopQuitting() const { return false; }
    /// While the transport runs: when its next step is due. The pass then
    /// sleeps no later than that.
    virtual std::optional<StepDeadline> nextStepDeadline() const { return std::nullopt; }
};

/// The window side of a loop pass. Without one the loop runs headless.
class LoopWindows {
public:
    virtual ~LoopWindows() = default;
    /// Hands pending window events to their handlers.
    virtual void deliverInput() = 0;
    /// Repaints what changed since the last pass and shows it.
    virtual void redrawDirty() = 0;
    virtual void sleepMs(int ms) = 0;
    /// Sleeps until the program clock reads `reading`, `ms` from now. A window
    /// system that cannot wait for a clock reading sleeps `ms`.
    virtual void sleepUntil(std::uint32_t /*reading*/, int ms) { sleepMs(ms); }
    virtual bool loopQuitting() const { return false; }
};

/// One pass of the program's loop, written once and used by every loop that
/// waits while the music goes on: the main loop, pop-up menus, dialogs and
/// message boxes (through `runModal`), the transport's timed waits and the
/// headless loop. A pass is: tick, playback step, deliver input, redraw what
/// is dirty, sleep (2 ms while playing, 20 ms while stopped).
///
/// While playing, the sleep ends at the reading at which the transport's next
/// step falls due when that comes no later than the end of the usual slice. It is
/// an absolute deadline on the program's clock: the time a pass spends
/// working is not added to it, and lateness does not add up from step to
/// step, as each deadline comes from the transport's own count. A slice
/// that could end in the step's millisecond is 1 ms shorter, so that the
/// step is always waited for by its reading.
///
/// Passes nest: input handed out by one pass may open a modal wait that runs
/// passes of its own. A step that is already running further up the stack is
/// skipped in the nested pass (a tick or a playback step never re-enters
/// itself, painting never starts a second paint); input delivery nests, since
/// the modal wait needs its input.
class LoopPass {
public:
    static constexpr int playingSleepMs = 2;
    static constexpr int stoppedSleepMs = 20;

    /// A sleep until a clock reading, `ms` from now (see `LoopWindows::sleepUntil`).
    using SleepUntil = std::function<void(std::uint32_t reading, int ms)>;

    /// `sleep` serves headless runs (tests pass a manual clock's advance).
    LoopPass(LoopEngine& engine, std::function<void(int)> sleep);
    /// Headless runs on the real clock wait for readings rather than durations.
    void setSleepUntil(SleepUntil sleepUntil) { sleepUntil_ = std::move(sleepUntil); }
    LoopPass(const LoopPass&) = delete;
    LoopPass& operator=(const LoopPass&) = delete;

    /// Attaches the windows (null: headless again).
    void setWindows(LoopWindows* windows) { windows_ = windows; }
    LoopWindows* windows() const { return windows_; }

    /// One pass. `timedWait` keeps the 2 ms sleep even while stopped, for
    /// waits that count milliseconds (the precount).
    void pass(bool timedWait = false);

    /// Runs passes until `done` answers true (checked before each pass);
    /// false when the program started quitting first.
    template <class Done>
    bool runModal(Done&& done) {
        ++modalDepth_;
        bool finished = true;
        while (!done()) {
            if (quitting()) {
                finished = false;
                break;
            }
            pass();
        }
        --modalDepth_;
        return finished;
    }

    bool quitting() const { return engine_.loopQuitting() || (windows_ != nullptr && windows_->loopQuitting()); }
    /// How many passes are running now (more than 1 when nested).
    int depth() const { return depth_; }
    /// How many modal waits are open now.
    int modalDepth() const { return modalDepth_; }
    /// Passes run so far (for tests and measurements).
    unsigned long passes() const { return passes_; }

private:
    void sleep(bool timedWait, bool stepped);

    LoopEngine& engine_;
    std::function<void(int)> sleep_;
    SleepUntil sleepUntil_;
    LoopWindows* windows_ = nullptr;
    int depth_ = 0;
    int modalDepth_ = 0;
    bool inTick_ = false;
    bool inStep_ = false;
    bool inRedraw_ = false;
    unsigned long passes_ = 0;
};
