// The FluidSynth functions the program calls, forwarded to the library opened
// the first time one of them is called. The library and the fifty or so it
// loads in turn (GLib, JACK, PulseAudio, the sample formats) would otherwise
// be loaded and bound at every start of the window, before its first frame,
// though the synthesizer is only opened afterwards.
//
// Without the library every call fails as FluidSynth reports failures (a null
// object, FLUID_FAILED), so the program runs on and says that the built-in
// synthesizer cannot be opened.
#if GL_HAVE_FLUIDSYNTH

#include <dlfcn.h>
#include <fluidsynth.h>

#ifndef GL_FLUIDSYNTH_LIBRARY
#define GL_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#endif

namespace {

// clang-format off
#define GL_FLUID_FUNCTIONS(X)                                                                   \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint)                    \
    X(fluid_settings_setnum) X(fluid_settings_setstr) X(new_fluid_synth) X(delete_fluid_synth)  \
    X(fluid_synth_sfload) X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_cc)        \
    X(fluid_synth_program_change) X(fluid_synth_pitch_bend) X(fluid_synth_channel_pressure)    \
    X(fluid_synth_key_pressure) X(fluid_synth_all_notes_off) X(fluid_synth_pin_preset)          \
    X(fluid_synth_get_program) X(fluid_synth_process) X(fluid_synth_write_float)                \
    X(new_fluid_audio_driver) X(new_fluid_audio_driver2) X(delete_fluid_audio_driver)           \
    X(fluid_set_log_function)
// clang-format on

struct Functions {
#define GL_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    GL_FLUID_FUNCTIONS(GL_FLUID_MEMBER)
#undef GL_FLUID_MEMBER
};

// Opened once, all functions looked up together, so that the audio thread
// never waits on the loader.
const Functions& fluid() {
    static const Functions functions = [] {
        Functions f;
        // Global, as when linked: the audio libraries it loads are silenced
        // by looking their functions up by name.
        if (void* library = dlopen(GL_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_GLOBAL)) {
#define GL_FLUID_LOOKUP(name) f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, #name));
            GL_FLUID_FUNCTIONS(GL_FLUID_LOOKUP)
#undef GL_FLUID_LOOKUP
        }
        return f;
    }();
    return functions;
}

}  // namespace

fluid_settings_t* new_fluid_settings() {
    const auto f = fluid().new_fluid_settings;
    return f ? f() : nullptr;
}

void delete_fluid_settings(fluid_settings_t* settings) {
    if (const auto f = fluid().delete_fluid_settings) f(settings);
}

int fluid_settings_setint(fluid_settings_t* settings, const char* name, int val) {
    const auto f = fluid().fluid_settings_setint;
    return f ? f(settings, name, val) : FLUID_FAILED;
}

int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val) {
    const auto f = fluid().fluid_settings_setnum;
    return f ? f(settings, name, val) : FLUID_FAILED;
}

int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* str) {
    const auto f = fluid().fluid_settings_setstr;
    return f ? f(settings, name, str) : FLUID_FAILED;
}

fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
    const auto f = fluid().new_fluid_synth;
    return f ? f(settings) : nullptr;
}

void delete_fluid_synth(fluid_synth_t* synth) {
    if (const auto f = fluid().delete_fluid_synth) f(synth);
}

int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
    const auto f = fluid().fluid_synth_sfload;
    return f ? f(synth, filename, reset_presets) : FLUID_FAILED;
}

int fluid_synth_noteon(fluid_synth_t* synth, int chan, int key, int vel) {
    const auto f = fluid().fluid_synth_noteon;
    return f ? f(synth, chan, key, vel) : FLUID_FAILED;
}

int fluid_synth_noteoff(fluid_synth_t* synth, int chan, int key) {
    const auto f = fluid().fluid_synth_noteoff;
    return f ? f(synth, chan, key) : FLUID_FAILED;
}

int fluid_synth_cc(fluid_synth_t* synth, int chan, int ctrl, int val) {
    const auto f = fluid().fluid_synth_cc;
    return f ? f(synth, chan, ctrl, val) : FLUID_FAILED;
}

int fluid_synth_program_change(fluid_synth_t* synth, int chan, int program) {
    const auto f = fluid().fluid_synth_program_change;
    return f ? f(synth, chan, program) : FLUID_FAILED;
}

int fluid_synth_pitch_bend(fluid_synth_t* synth, int chan, int val) {
    const auto f = fluid().fluid_synth_pitch_bend;
    return f ? f(synth, chan, val) : FLUID_FAILED;
}

int fluid_synth_channel_pressure(fluid_synth_t* synth, int chan, int val) {
    const auto f = fluid().fluid_synth_channel_pressure;
    return f ? f(synth, chan, val) : FLUID_FAILED;
}

int fluid_synth_key_pressure(fluid_synth_t* synth, int chan, int key, int val) {
    const auto f = fluid().fluid_synth_key_pressure;
    return f ? f(synth, chan, key, val) : FLUID_FAILED;
}

int fluid_synth_all_notes_off(fluid_synth_t* synth, int chan) {
    const auto f = fluid().fluid_synth_all_notes_off;
    return f ? f(synth, chan) : FLUID_FAILED;
}

int fluid_synth_pin_preset(fluid_synth_t* synth, int sfont_id, int bank_num, int preset_num) {
    const auto f = fluid().fluid_synth_pin_preset;
    return f ? f(synth, sfont_id, bank_num, preset_num) : FLUID_FAILED;
}

int fluid_synth_get_program(fluid_synth_t* synth, int chan, int* sfont_id, int* bank_num, int* preset_num) {
    const auto f = fluid().fluid_synth_get_program;
    return f ? f(synth, chan, sfont_id, bank_num, preset_num) : FLUID_FAILED;
}

int fluid_synth_process(fluid_synth_t* synth, int len, int nfx, float* fx[], int nout, float* out[]) {
    const auto f = fluid().fluid_synth_process;
    return f ? f(synth, len, nfx, fx, nout, out) : FLUID_FAILED;
}

int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff,
                            int rincr) {
    const auto f = fluid().fluid_synth_write_float;
    return f ? f(synth, len, lout, loff, lincr, rout, roff, rincr) : FLUID_FAILED;
}

fluid_audio_driver_t* new_fluid_audio_driver(fluid_settings_t* settings, fluid_synth_t* synth) {
    const auto f = fluid().new_fluid_audio_driver;
    return f ? f(settings, synth) : nullptr;
}

fluid_audio_driver_t* new_fluid_audio_driver2(fluid_settings_t* settings, fluid_audio_func_t func, void* data) {
    const auto f = fluid().new_fluid_audio_driver2;
    return f ? f(settings, func, data) : nullptr;
}

void delete_fluid_audio_driver(fluid_audio_driver_t* driver) {
    if (const auto f = fluid().delete_fluid_audio_driver) f(driver);
}

fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
    const auto f = fluid().fluid_set_log_function;
    return f ? f(level, fun, data) : nullptr;
}

#endif
