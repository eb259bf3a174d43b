#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "playback/MidiDeviceList.h"
#include "playback/MidiOutputDevice.h"

/// What a recording device saw; shared so a test can read it after the
/// device itself has been handed over (and destroyed) by `Lmidi`.
struct MidiDeviceLog {
    struct Message {
        int status = 0;
        int data1 = 0;
        int data2 = 0;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;
    int resets = 0;
    int closes = 0;
};

/// An output device for tests that records every message into a log.
class RecordingMidiDevice : public MidiOutputDevice {
public:
    explicit RecordingMidiDevice(std::shared_ptr<MidiDeviceLog> log, std::string name = "Recorder")
        : log_(std::move(log)), name_(std::move(name)) {}

    void send(int status, int data1, int data2) override {
        if (!closed_) log_->messages.push_back({status, data1, data2});
    }
    void reset() override { ++log_->resets; }
    void close() override {
        if (!closed_) ++log_->closes;
        closed_ = true;
    }
    std::string name() const override { return name_; }

private:
    std::shared_ptr<MidiDeviceLog> log_;
    std::string name_;
    bool closed_ = false;
};

/// A device list for tests: fixed names, every open gives a recording device
/// into `log` (or fails for the ids in `failing`).
class RecordingMidiDeviceList : public MidiDeviceList {
public:
    std::vector<std::string> deviceNames{"Recorder"};
    std::vector<int> failing;
    std::shared_ptr<MidiDeviceLog> log = std::make_shared<MidiDeviceLog>();
    int lastOpenedId = -100;

    Llist<std::string> names() override {
        Llist<std::string> list;
        for (const std::string& name : deviceNames) list.add(name);
        return list;
    }
    std::unique_ptr<MidiOutputDevice> open(int id) override {
        lastOpenedId = id;
        for (int bad : failing) {
            if (bad == id) return nullptr;
        }
        const bool known = id >= 0 && id < static_cast<int>(deviceNames.size());
        return std::make_unique<RecordingMidiDevice>(log, known ? deviceNames[id] : "Mapper");
    }
};
