#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "playback/MidiOutputDevice.h"

/// An output device that writes every message it passes on to a text trace,
/// one line per message: "<microseconds since start> <status> <data1>
/// <data2>", decimal. The messages then go to the wrapped device (which may
/// be null: the trace alone).
class TraceMidiOutput : public MidiOutputDevice {
public:
    /// Microseconds since an arbitrary start.
    using MicrosecondClock = std::function<std::int64_t()>;

    /// `trace` must outlive the device. Without a clock the steady clock is
    /// used. Times count from the start of the millisecond the device was
    /// created in, so a time's whole milliseconds step with the program's
    /// millisecond clock and its remainder is how far into a reading it lies.
    TraceMidiOutput(std::unique_ptr<MidiOutputDevice> inner, std::ostream& trace, MicrosecondClock clock = {});

    void send(int status, int data1, int data2) override;
    void reset() override;
    void setEventTime(std::optional<MidiTime> time) override;
    void close() override;
    std::string name() const override;
    std::string statusText() const override;

    /// False once a line could not be written (a full disk).
    bool good() const { return good_; }

private:
    std::unique_ptr<MidiOutputDevice> inner_;
    std::ostream& trace_;
    MicrosecondClock clock_;
    std::int64_t start_ = 0;
    bool good_ = true;
};
