/*
 * Tests the MIDI output devices. When built with FluidSynth, it checks that the built-in
 * synthesizer opens without audio or a sound font and that a loud full mix stays below full scale.
 * It also checks that the system device list opens that synthesizer for any id. Without
 * FluidSynth, only the tests for gone RtMidi ports and the null device run. Each test opens a
 * device, sends raw status and data bytes, then checks the status text, a rendered peak or the
 * open state.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/audio/FluidSynthDevice.h"
#include "platform/audio/NullMidiDevice.h"
#include "platform/audio/RtMidiPortDevice.h"
#include "platform/audio/SystemMidiDevices.h"
#include "playback/Lmidi.h"

namespace {

#if GL_HAVE_FLUIDSYNTH

TEST(MidiDeviceTest, BuiltInSynthesizerOpensWithoutAudioAndSaysSo) {
    // With the second list holding only "none", open is expected to succeed, but the device then
    // reports that it has no audio.
    FluidSynthDevice synth({}, {"none"});
    ASSERT_TRUE(synth.open());
    EXPECT_TRUE(synth.hasSoundFont()) << "no General MIDI sound font installed";
    EXPECT_FALSE(synth.hasAudio());
    EXPECT_NE(synth.statusText().find("No audio device was found"), std::string::npos);
    // 0x90 is a note-on on channel 0: key 60 at velocity 100.
    synth.send(0x90, 60, 100);
    // The synthesizer renders without an audio device, so a peak above 0.001 shows that the note
    // reached the output.
    EXPECT_GT(synth.renderPeak(4410), 0.001f);  // the note sounds
    synth.reset();
    synth.close();
    // Once closed, sends are dropped and rendering gives exactly zero.
    synth.send(0x90, 60, 100);  // closed: dropped
    EXPECT_EQ(synth.renderPeak(100), 0.0f);
}

TEST(MidiDeviceTest, MissingSoundFontStillOpens) {
    FluidSynthDevice synth({"/nonexistent/none.sf2"}, {"none"});
    ASSERT_TRUE(synth.open());
    EXPECT_FALSE(synth.hasSoundFont());
    EXPECT_NE(synth.statusText().find("sound font"), std::string::npos);
    // A synthesizer with no sound font must still accept a note without failing.
    synth.send(0x90, 60, 100);
}

TEST(MidiDeviceTest, AFullMixDoesNotClip) {
    FluidSynthDevice synth({}, {"none"});
    ASSERT_TRUE(synth.open());
    // Seven loud parts: drums, bass and five chord parts of four notes each,
    // every channel at full volume and every note at full velocity.
    const int programs[] = {0, 33, 0, 48, 61, 4, 29};
    // For each part, a program change (0xC0) and controller 7 (channel volume) at 127 go to the
    // channel that Lmidi::channelOf gives.
    for (int part = 0; part < 7; ++part) {
        const int channel = Lmidi::channelOf(part, 0);
        synth.send(0xC0 + channel, programs[part], 0);
        synth.send(0xB0 + channel, 7, 127);
    }
    float peak = 0.0f;
    for (int bar = 0; bar < 4; ++bar) {
        // 0x99 is a note-on on channel 9, the General MIDI percussion channel.
        for (int key : {35, 36, 38, 42, 49, 57}) synth.send(0x99, key, 127);
        synth.send(0x90, 28, 127);
        for (int part = 2; part < 7; ++part) {
            // Odd parts (3 and 5) play their chord an octave higher, which spreads the chord parts
            // across the keyboard.
            for (int key : {48, 55, 60, 64}) synth.send(0x90 + Lmidi::channelOf(part, 0), key + 12 * (part % 2), 127);
        }
        peak = std::max(peak, synth.renderPeak(22050));
    }
    EXPECT_GT(peak, 0.05f);
    // The peak over four renders must be audible yet below 1.0, the point where samples would
    // clip.
    EXPECT_LT(peak, 1.0f);
    std::printf("[ info ] full-mix peak %.3f of full scale\n", static_cast<double>(peak));
}

TEST(MidiDeviceTest, SystemDevicesStartWithTheBuiltInSynthesizerAndOpenItAsTheMapper) {
    SystemMidiDevices devices;
    const Llist<std::string> names = devices.names();
    ASSERT_GE(names.count(), 1);
    EXPECT_EQ(names.get(0), "Built-in Synthesizer");
    // The ids 0, -1 and 1000 must all open the built-in synthesizer, and each
    // open-send-reset-close round must finish within five seconds.
    for (int id : {0, -1, 1000}) {
        SCOPED_TRACE(id);
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<MidiOutputDevice> device = devices.open(id);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->name(), "Built-in Synthesizer");
        device->send(0x90, 60, 100);
        device->reset();
        device->close();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
    }
}

#endif

TEST(MidiDeviceTest, APortThatIsGoneFailsToOpenAndDropsMessages) {
    for (auto backend : {RtMidiPortDevice::Backend::Alsa, RtMidiPortDevice::Backend::Jack}) {
        // A port name that no ALSA or JACK port has: open fails, and send, reset and close on the
        // unopened port must still be harmless.
        RtMidiPortDevice port({backend, "no such port:out 9"});
        EXPECT_FALSE(port.open());
        port.send(0x90, 60, 100);
        port.reset();
        port.close();
    }
    // An Lmidi given no device refuses a null device and still takes notes.
    Lmidi midi(nullptr);
    EXPECT_FALSE(midi.openDevice(nullptr));
    midi.note(60, 100, 0);
}

TEST(MidiDeviceTest, NoneDeviceDiscards) {
    Lmidi midi;
    // The null device opens under the name "none" and swallows notes, and closing it leaves Lmidi
    // not open.
    ASSERT_TRUE(midi.openDevice(createNullMidiDevice()));
    EXPECT_EQ(midi.deviceName(), "none");
    midi.note(60, 100, 0);
    midi.close();
    EXPECT_FALSE(midi.isOpen());
}

}  // namespace
