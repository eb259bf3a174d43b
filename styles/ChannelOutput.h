#pragma once

/// Where the accompaniment's MIDI channel messages go. The program's MIDI
/// output implements it (and can capture instead of sending); tests record.
///
/// Every message checks its arguments and silently does nothing when one is
/// out of range, so callers never need to guard. Channels are 0..15 on the
/// wire; 9 is the drum channel. A note-off is a note-on with velocity 0.
class ChannelOutput {
public:
    virtual ~ChannelOutput() = default;

    /// The single path of every message: status byte (type in the high
    /// nibble, channel in the low one) and two data bytes (0 when unused).
    virtual void send(int status, int data1, int data2) = 0;

    /// Program change, program 0..127.
    void program(int program, int channel) {
        if (valid7(program) && validChannel(channel)) send(0xC0 + channel, program, 0);
    }
    /// Control change 7, value 0..127.
    void volume(int value, int channel) { controller(7, value, channel); }
    /// Control change 10, value 0..127 (64 centre).
    void pan(int value, int channel) { controller(10, value, channel); }
    /// Note on; velocity 0 ends the note.
    void note(int key, int velocity, int channel) {
        if (valid7(key) && valid7(velocity) && validChannel(channel)) send(0x90 + channel, key, velocity);
    }
    /// Control change 64, 127 when down, 0 when up.
    void sustain(bool on, int channel) { controller(64, on ? 127 : 0, channel); }
    /// Control change 123.
    void allNotesOff(int channel) { controller(123, 0, channel); }
    /// Any control change, number and value 0..127.
    void controller(int number, int value, int channel) {
        if (valid7(number) && valid7(value) && validChannel(channel)) send(0xB0 + channel, number, value);
    }

    static bool valid7(int value) { return value >= 0 && value <= 127; }
    static bool validChannel(int channel) { return channel >= 0 && channel <= 15; }
};
