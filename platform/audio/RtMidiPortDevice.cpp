#include "platform/audio/RtMidiPortDevice.h"

#include <csignal>
#include <filesystem>

#include "platform/audio/QuietAudioLibraries.h"

#if GL_HAVE_RTMIDI
#include <RtMidi.h>
#else
// Built without RtMidi: no port ever opens, but the member still needs a type.
class RtMidiOut {};
#endif

namespace {

#if GL_HAVE_RTMIDI

constexpr const char* kClientName = "Grooveloom";

void ignoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}

// JACK's client library talks to its server over sockets; when the server
// dies, the next write would kill the whole program with SIGPIPE. Ignoring
// the signal turns that into a failed write, so the device just goes quiet.
// A handler the program installed itself is left alone.
void surviveJackServerDeath() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGPIPE, SIG_IGN);
    }
}

bool backendAvailable(RtMidiPortDevice::Backend backend) {
    if (backend == RtMidiPortDevice::Backend::Alsa) {
        std::error_code error;
        return std::filesystem::exists("/dev/snd/seq", error);
    }
    return jackServerRunning();
}

// A fresh RtMidi output on the backend, or null when the backend cannot be
// reached (RtMidi throws where ALSA has no sequencer).
std::unique_ptr<RtMidiOut> makeOutput(RtMidiPortDevice::Backend backend) {
    quietAudioLibraries();
    if (!backendAvailable(backend)) return nullptr;
    if (backend == RtMidiPortDevice::Backend::Jack) surviveJackServerDeath();
    const RtMidi::Api api = backend == RtMidiPortDevice::Backend::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    try {
        auto out = std::make_unique<RtMidiOut>(api, kClientName);
        out->setErrorCallback(ignoreRtMidiError, nullptr);
        return out;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

#endif

}  // namespace

std::vector<RtMidiPortDevice::Port> RtMidiPortDevice::listPorts() {
    std::vector<Port> ports;
#if GL_HAVE_RTMIDI
    for (Backend backend : {Backend::Alsa, Backend::Jack}) {
        std::unique_ptr<RtMidiOut> out = makeOutput(backend);
        if (!out) continue;
        try {
            const unsigned count = out->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                std::string name = out->getPortName(i);
                if (!name.empty()) ports.push_back({backend, name});
            }
        } catch (const RtMidiError&) {
            // A backend that fails while listing contributes no ports.
        }
    }
#endif
    return ports;
}

RtMidiPortDevice::RtMidiPortDevice(Port port) : port_(std::move(port)) {}

RtMidiPortDevice::~RtMidiPortDevice() { close(); }

bool RtMidiPortDevice::open() {
    close();
#if GL_HAVE_RTMIDI
    std::unique_ptr<RtMidiOut> out = makeOutput(port_.backend);
    if (!out) return false;
    try {
        // Ports are renumbered as clients come and go, so look the name up
        // again. A port count above 0 also proves that RtMidi's JACK client
        // is connected, without which opening a port would crash.
        const unsigned count = out->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            if (out->getPortName(i) != port_.name) continue;
            out->openPort(i, "output");
            if (!out->isPortOpen()) return false;
            out_ = std::move(out);
            return true;
        }
    } catch (const RtMidiError&) {
        return false;
    }
#endif
    return false;
}

void RtMidiPortDevice::send(int status, int data1, int data2) {
#if GL_HAVE_RTMIDI
    if (!out_) return;
    const unsigned char message[3] = {static_cast<unsigned char>(status), static_cast<unsigned char>(data1),
                                      static_cast<unsigned char>(data2)};
    // Program change and channel pressure carry one data byte.
    const int type = status & 0xF0;
    const std::size_t size = (type == 0xC0 || type == 0xD0) ? 2 : 3;
    try {
        out_->sendMessage(message, size);
    } catch (const RtMidiError&) {
        // A port that went away drops its messages; the program runs on.
    }
#else
    (void)status;
    (void)data1;
    (void)data2;
#endif
}

void RtMidiPortDevice::reset() {
    for (int channel = 0; channel < 16; ++channel) {
        send(0xB0 + channel, 123, 0);  // all notes off
        send(0xB0 + channel, 121, 0);  // reset all controllers
    }
}

void RtMidiPortDevice::close() {
#if GL_HAVE_RTMIDI
    if (out_) {
        try {
            out_->closePort();
        } catch (const RtMidiError&) {}
    }
#endif
    out_.reset();
}
