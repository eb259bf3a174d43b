/*
 * Wraps the optional MIDI output device: every channel message goes through `send`, which stamps
 * it into `events` at `captureTime` while capturing, hands it to the open device otherwise, and
 * drops it when none is open. Devices come from the injected list; opening one always closes the
 * previous one first. It also builds the General MIDI program names, maps instrument indexes to
 * wire channels and sends tuning as registered parameter messages.
 */
#include "playback/Lmidi.h"

#include <algorithm>

#include "styles/GeneralMidiNames.h"

namespace {

constexpr int kDrumChannel = 9;
constexpr int kMaxDevices = 1000;

}  // namespace

Lmidi::Lmidi(MidiDeviceList* devices) : devices_(devices) { buildProgramNames(); }

Lmidi::~Lmidi() { close(); }

void Lmidi::buildProgramNames() {
    programNames.clear();
    for (int n = 0; n < 128; ++n) programNames.add(generalMidiProgramName(n));
}

Llist<std::string> Lmidi::deviceNames() {
    Llist<std::string> names;
    if (!devices_) return names;
    names = devices_->names();
    while (names.count() > kMaxDevices) names.remove(names.top());
    return names;
}

int Lmidi::defaultDevice(const Llist<std::string>& names) {
    // Each word is searched across all names before the next, so a later "Microsoft" beats an
    // earlier "MS".
    for (const char* wanted : {"Microsoft", "MS", "GS"}) {
        for (int i = 0; i <= names.top(); ++i) {
            if (names.get(i).find(wanted) != std::string::npos) return i;
        }
    }
    return -1;
}

bool Lmidi::open(int id) {
    close();
    if (!devices_) return false;
    return openDevice(devices_->open(id));
}

bool Lmidi::openDevice(std::unique_ptr<MidiOutputDevice> device) {
    close();
    device_ = std::move(device);
    // A new device knows nothing of the programs set on the old one.
    lastUiToneProgram_ = -1;
    return device_ != nullptr;
}

void Lmidi::setEventTime(std::optional<MidiTime> time) {
    if (device_) device_->setEventTime(time);
}

void Lmidi::reset() {
    if (device_) device_->reset();
}

void Lmidi::close() {
    if (!device_) return;
    // Reset first, so no note is left hanging on the device.
    device_->reset();
    device_->close();
    device_.reset();
}

std::string Lmidi::deviceName() const { return device_ ? device_->name() : std::string(); }

std::string Lmidi::deviceStatus() const { return device_ ? device_->statusText() : std::string(); }

void Lmidi::fineTuning(int cents, int channel) {
    if (channel == kDrumChannel || !validChannel(channel)) return;
    cents = std::clamp(cents, -50, 50);
    // Centres on 8192 in 14 bits: 25 cents gives 2048 + 8192 = 10240, sent as 80 and 0.
    const int v = cents * 8192 / 100 + 8192;
    // Controllers 101 and 100 select the registered parameter; 6 and 38 carry its value's high and
    // low seven bits.
    controller(100, 1, channel);
    controller(101, 0, channel);
    controller(6, v / 128, channel);
    controller(38, v % 128, channel);
}

void Lmidi::coarseTuning(int semitones, int channel) {
    if (channel == kDrumChannel || !validChannel(channel)) return;
    semitones = std::max(semitones, -64);
    controller(100, 2, channel);
    controller(101, 0, channel);
    // Offset by 64: -2 gives 62, -64 gives 0, and 63 or more all send 127.
    controller(6, semitones < 64 ? semitones + 64 : 127, channel);
    controller(38, 0, channel);
}

void Lmidi::masterTuning(int cents, int semitones) {
    // Tuning is left out of a captured file.
    if (capturing) return;
    for (int channel = 0; channel < 16; ++channel) {
        if (channel == kDrumChannel) continue;
        fineTuning(cents, channel);
        coarseTuning(semitones, channel);
    }
}

void Lmidi::send(int status, int data1, int data2) {
    if (capturing) {
        MidiEvent event;
        // Each value is narrowed to its field's width; the time is in eighths of a step.
        event.time = static_cast<std::uint32_t>(captureTime);
        event.status = static_cast<std::uint8_t>(status);
        event.data1 = static_cast<std::uint8_t>(data1);
        event.data2 = static_cast<std::uint8_t>(data2);
        events.add(event);
        return;
    }
    if (device_) device_->send(status, data1, data2);
}

void Lmidi::startCapture() {
    events.clear();
    // Nothing is reserved here: whenever the list is full it grows by 4096
    // messages instead of one, since a song captures thousands.
    events.setGrowthStep(4096);
    captureTime = 0;
    capturing = true;
}

void Lmidi::stopCapture() { capturing = false; }

std::string Lmidi::name(int n) {
    // Rebuilt on demand if the list was emptied from outside.
    if (programNames.empty()) buildProgramNames();
    if (n < 0 || n > 127) return {};
    return programNames.get(n);
}

int Lmidi::channelOf(int index, int midiChannels) {
    if (index <= 0) return kDrumChannel;
    const int a = index + midiChannels;
    // Skips the drum channel: with m = 0, index 1 gives 0 and index 9 gives 8, while index 10
    // gives 10.
    return a <= 9 ? a - 1 : a;
}

int Lmidi::uiTonesChannel(int midiChannels) {
    const int channel = channelOf(7, midiChannels);
    // Falls back to 8 when the computed channel passes 15, as index 7 with m = 9 does (16).
    return channel < 16 ? channel : 8;
}

void Lmidi::setUiToneProgram(int program, int channel) {
    // Cached because the audition calls this on every chord; `openDevice` clears the cache for a
    // new device.
    if (program == lastUiToneProgram_) return;
    lastUiToneProgram_ = program;
    this->program(program, channel);
    pan(64, channel);
}
