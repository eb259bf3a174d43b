#pragma once

#include <memory>
#include <string>

#include "common/Llist.h"
#include "playback/ExportingMidi_trackInfo.h"
#include "playback/MidiDeviceList.h"
#include "playback/MidiEvent.h"
#include "playback/MidiOutputDevice.h"
#include "styles/ChannelOutput.h"

/// The program's only way to make sound. It owns the open MIDI output
/// device, sends every channel message through one path (`send`), and can
/// capture the messages into `events` instead, so a song can be rendered to
/// a MIDI file. It also knows the General MIDI program names, the channel
/// of each accompaniment part and the tuning messages.
///
/// Messages while no device is open are dropped; a device that fails or
/// disappears leaves the program running with its messages dropped.
/// Capturing works whether or not a device is open.
class Lmidi : public ChannelOutput {
public:
    /// `devices` (may be null: no devices) must outlive this object.
    explicit Lmidi(MidiDeviceList* devices = nullptr);
    ~Lmidi() override;
    Lmidi(const Lmidi&) = delete;
    Lmidi& operator=(const Lmidi&) = delete;

    // Devices.

    /// The names of the output devices, in device order.
    Llist<std::string> deviceNames();
    /// The first device whose name contains "Microsoft", else "MS", else
    /// "GS" (case-sensitive); -1 (the mapper) when none does.
    static int defaultDevice(const Llist<std::string>& names);
    /// Closes any open device, then opens device `id`; a negative or too
    /// large id opens the mapper. True when a device is open afterwards.
    bool open(int id);
    /// Closes any open device and takes `device` as the open one (a null
    /// device leaves Lmidi closed). Used for the "none" device and tests.
    bool openDevice(std::unique_ptr<MidiOutputDevice> device);
    /// The moment the messages that follow belong to (none: as soon as
    /// possible); passed to the open device. See MidiOutputDevice.
    void setEventTime(std::optional<MidiTime> time);
    /// All notes off and controllers reset on the open device.
    void reset();
    /// Resets and closes the open device.
    void close();
    bool isOpen() const { return device_ != nullptr; }
    /// The open device's name, empty when closed.
    std::string deviceName() const;
    /// The open device's note for the user (see MidiOutputDevice).
    std::string deviceStatus() const;

    // Channel messages: program, volume, pan, note, sustain, allNotesOff and
    // controller come from ChannelOutput, with their range checks.

    /// Registered parameter 1 on `channel` (never the drum channel 9):
    /// cents limited to -50..+50.
    void fineTuning(int cents, int channel);
    /// Registered parameter 2 on `channel` (never the drum channel 9):
    /// semitones, at least -64.
    void coarseTuning(int semitones, int channel);
    /// Fine then coarse tuning on every channel but the drums', channel by
    /// channel; nothing while capturing.
    void masterTuning(int cents, int semitones);

    /// The path of every message: captured while capturing, else sent to the
    /// open device, else dropped.
    void send(int status, int data1, int data2) override;

    // Capture (file export).

    /// Starts capturing: empties the event list, capture time 0.
    void startCapture();
    /// Stops capturing; the events stay in the list.
    void stopCapture();
    bool capturing = false;                     ///< messages go to `events`, not the device
    int captureTime = 0;                        ///< eighths of a step, stamped on captured events
    Llist<MidiEvent> events;                    ///< the captured messages
    Llist<ExportingMidi_trackInfo> trackNames;  ///< one per instrument while exporting

    // Program names and channels.

    /// The General MIDI name of program n (0..127), else empty.
    std::string name(int n);
    Llist<std::string> programNames;

    /// The wire channel (0..15) of instrument `index` for the option
    /// `midiChannels` m (0..9): the drums (index 0 or less) on 9, the others
    /// from m upwards, skipping 9.
    static int channelOf(int index, int midiChannels);
    /// The channel of the reference tones and chord audition.
    static int uiTonesChannel(int midiChannels);
    /// Program change then pan 64 on `channel`, only when `program` differs
    /// from the last UI tone program set.
    void setUiToneProgram(int program, int channel);

private:
    void buildProgramNames();

    MidiDeviceList* devices_ = nullptr;
    std::unique_ptr<MidiOutputDevice> device_;
    int lastUiToneProgram_ = -1;
};
