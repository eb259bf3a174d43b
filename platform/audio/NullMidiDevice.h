#pragma once

#include "playback/MidiOutputDevice.h"

/// The "none" device: accepts every message and discards it.
class NullMidiDevice : public MidiOutputDevice {
public:
    void send(int, int, int) override {}
    void reset() override {}
    void close() override {}
    std::string name() const override { return "none"; }
};
