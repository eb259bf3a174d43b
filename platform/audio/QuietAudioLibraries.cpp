#include "platform/audio/QuietAudioLibraries.h"

#include <dlfcn.h>

#include <cstdlib>

#if GL_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

// ALSA's error handler takes a printf-style argument list.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void ignoreJackMessage(const char*) {}

#if GL_HAVE_FLUIDSYNTH
void ignoreFluidLog(int, const char*, void*) {}
#endif

// The ALSA and JACK libraries are loaded as dependencies of RtMidi and
// FluidSynth, so their functions are looked up at run time rather than
// linked directly; a missing library simply means nothing to silence.
template <class Function>
Function lookUp(const char* symbol) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, symbol));
}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);
using JackMessageFunction = void (*)(const char*);
using JackSetMessageFunction = void (*)(JackMessageFunction);
using JackClientOpen = void* (*)(const char*, int, int*, ...);
using JackClientClose = int (*)(void*);

constexpr int kJackNoStartServer = 0x01;

}  // namespace

void quietAudioLibraries() {
    if (auto setHandler = lookUp<AlsaSetHandler>("snd_lib_error_set_handler")) setHandler(ignoreAlsaError);
    if (auto setError = lookUp<JackSetMessageFunction>("jack_set_error_function")) setError(ignoreJackMessage);
    if (auto setInfo = lookUp<JackSetMessageFunction>("jack_set_info_function")) setInfo(ignoreJackMessage);
    // Neither FluidSynth's JACK driver nor RtMidi may start a JACK server
    // behind the user's back.
    setenv("JACK_NO_START_SERVER", "1", 0);
#if GL_HAVE_FLUIDSYNTH
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, ignoreFluidLog, nullptr);
    }
#endif
}

bool jackServerRunning() {
    quietAudioLibraries();
    auto clientOpen = lookUp<JackClientOpen>("jack_client_open");
    auto clientClose = lookUp<JackClientClose>("jack_client_close");
    if (!clientOpen || !clientClose) return false;
    int status = 0;
    void* client = clientOpen("grooveloom-probe", kJackNoStartServer, &status);
    if (!client) return false;
    clientClose(client);
    return true;
}
