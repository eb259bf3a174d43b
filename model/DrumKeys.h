/*
 * Gives names to the General MIDI percussion key numbers that the drum classification and cymbal
 * hits use, so no other code tests bare key numbers.
 */
#pragma once

/// The General MIDI percussion keys the program plays or recognises by name.
namespace DrumKey {
// Keys 35 and 36 are both bass drums, so the kick test in GrAPoint checks for either one.
inline constexpr int acousticBassDrum = 35;
inline constexpr int bassDrum = 36;
inline constexpr int sideStick = 37;
inline constexpr int acousticSnare = 38;
inline constexpr int handClap = 39;
inline constexpr int electricSnare = 40;
inline constexpr int closedHihat = 42;
inline constexpr int pedalHihat = 44;
inline constexpr int openHihat = 46;
inline constexpr int crash = 49;
inline constexpr int ride = 51;
inline constexpr int china = 52;
inline constexpr int rideBell = 53;
inline constexpr int splash = 55;
inline constexpr int cowbell = 56;
inline constexpr int crash2 = 57;
inline constexpr int ride2 = 59;
inline constexpr int claves = 75;
inline constexpr int highWoodBlock = 76;
inline constexpr int muteTriangle = 80;
}  // namespace DrumKey
