#pragma once

/// Keeps the audio libraries from printing to the terminal: the ALSA
/// library's error prints, JACK's error and info messages and FluidSynth's
/// log. The program reports device problems itself, in its own words.
/// Safe to call any number of times.
void quietAudioLibraries();

/// Whether a JACK server is running, asked without starting one. RtMidi's
/// JACK backend must never open a port without a server (it crashes).
bool jackServerRunning();
