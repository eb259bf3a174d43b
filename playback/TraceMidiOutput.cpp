#include "playback/TraceMidiOutput.h"

namespace {

std::int64_t steadyMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TraceMidiOutput::TraceMidiOutput(std::unique_ptr<MidiOutputDevice> inner, std::ostream& trace, MicrosecondClock clock)
    : inner_(std::move(inner)), trace_(trace), clock_(clock ? std::move(clock) : MicrosecondClock(steadyMicroseconds)) {
    const std::int64_t now = clock_();
    start_ = now - now % 1000;
}

void TraceMidiOutput::send(int status, int data1, int data2) {
    // The trace line is written before the message goes out, so the time is
    // the moment the program sent it, not when the device returned.
    const std::int64_t now = clock_() - start_;
    trace_ << now << ' ' << status << ' ' << data1 << ' ' << data2 << '\n';
    if (!trace_) good_ = false;
    if (inner_) inner_->send(status, data1, data2);
}

void TraceMidiOutput::setEventTime(std::optional<MidiTime> time) {
    if (inner_) inner_->setEventTime(time);
}

void TraceMidiOutput::reset() {
    if (inner_) inner_->reset();
}

void TraceMidiOutput::close() {
    trace_.flush();
    if (inner_) inner_->close();
}

std::string TraceMidiOutput::name() const { return inner_ ? inner_->name() : std::string("none"); }

std::string TraceMidiOutput::statusText() const { return inner_ ? inner_->statusText() : std::string(); }
