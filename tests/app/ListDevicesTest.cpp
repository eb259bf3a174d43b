/*
 * Checks the device listing: the mapper is shown as -1, devices are numbered from 0, and the last
 * device is marked as the default. The built program's --list-devices output must begin with this
 * list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/ListDevices.h"
#include "tests/playback/RecordingMidiDevice.h"

namespace {

TEST(ListDevicesTest, NumbersTheMapperAndTheDevicesAndMarksTheDefault) {
    RecordingMidiDeviceList devices;
    devices.deviceNames = {"Built-in Synthesizer", "USB GS Module", "Roland MS-1"};
    std::ostringstream out;
    EXPECT_EQ(listDevices(devices, out), 0);
    EXPECT_EQ(out.str(),
              " -1  Midi Mapper\n"
              "  0  Built-in Synthesizer\n"
              "  1  USB GS Module\n"
              "  2  Roland MS-1  (default)\n");
}

TEST(ListDevicesTest, TheProgramListsTheBuiltInSynthesizerOnAnyMachine) {
    const std::string command = std::string("\"") + GL_GROOVELOOM_EXE + "\" --list-devices 2>&1";
    // The shell runs the command with stderr merged, and pclose is the deleter, so the pipe also
    // closes on an early return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) output += buffer.data();
    // release hands the pipe over, so the explicit pclose, whose result is the exit status, is the
    // only close.
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0);
    // Nothing but the list: the audio libraries keep quiet.
    EXPECT_EQ(output.rfind(" -1  Midi Mapper", 0), 0u) << output;
    EXPECT_NE(output.find("\n  0  Built-in Synthesizer"), std::string::npos) << output;
}

}  // namespace
