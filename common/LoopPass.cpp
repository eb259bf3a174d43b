#include "common/LoopPass.h"

#include <utility>

namespace {

/// Sets a flag for the length of a scope.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

}  // namespace

LoopPass::LoopPass(LoopEngine& engine, std::function<void(int)> sleep) : engine_(engine), sleep_(std::move(sleep)) {}

void LoopPass::pass(bool timedWait) {
    ++depth_;
    ++passes_;
    if (!inTick_) {
        Busy busy(inTick_);
        engine_.tick();
    }
    const bool stepping = !inStep_;
    if (stepping) {
        Busy busy(inStep_);
        engine_.playbackStep();
    }
    if (windows_ != nullptr) windows_->deliverInput();
    // Once the program is ending nothing more is drawn or waited for.
    if (!quitting()) {
        if (windows_ != nullptr && !inRedraw_) {
            Busy busy(inRedraw_);
            windows_->redrawDirty();
        }
        sleep(timedWait, stepping);
    }
    --depth_;
}

void LoopPass::sleep(bool timedWait, bool stepped) {
    const int ms = timedWait || engine_.loopPlaying() ? playingSleepMs : stoppedSleepMs;
    const std::optional<StepDeadline> deadline = engine_.nextStepDeadline();
    const auto untilDue = deadline ? static_cast<std::int32_t>(deadline->due - deadline->now) : 0;
    // A pass nested inside a step did not ask the clock: a deadline already
    // past is stale there, and the usual slice lets the step above go on.
    // A step due at the end of the slice is waited for by its reading too: a
    // slice started late in a millisecond would end up to 1 ms past it.
    if (!deadline || untilDue > ms || (untilDue <= 0 && !stepped)) {
        // A slice begun late in a millisecond ends late in the millisecond
        // before the step's, and the wake-up can come after the step's own
        // began: a shorter slice leaves the wait for its reading to the next
        // pass.
        const int slice = deadline && untilDue == ms + 1 ? ms - 1 : ms;
        if (windows_ != nullptr) windows_->sleepMs(slice);
        else if (sleep_) sleep_(slice);
        return;
    }
    // A step already due (the pass ran past it) is served at once.
    if (untilDue <= 0) return;
    if (windows_ != nullptr) windows_->sleepUntil(deadline->due, untilDue);
    else if (sleepUntil_) sleepUntil_(deadline->due, untilDue);
    else if (sleep_) sleep_(untilDue);
}
