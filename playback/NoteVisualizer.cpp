/*
 * Keeps three lists of 128 strike times on a stopwatch that `clear` restarts: every strike, bass
 * strikes and chord strikes. `strike` stamps the all-list and one side list, and `brightness`
 * reads the chosen list and fades a key linearly with the time since its strike and the tempo.
 */
#include "playback/NoteVisualizer.h"

#include <algorithm>

namespace {

constexpr int keyCount = 128;

void fillNever(Llist<double>& list) {
    list.clear();
    list.setCapacity(keyCount, false);
    for (int i = 0; i < keyCount; ++i) list.add(NoteVisualizer::neverStruck);
}

}  // namespace

NoteVisualizer::NoteVisualizer(const MillisecondClock& clock) : stopwatch_(clock) { clear(); }

void NoteVisualizer::clear() {
    stopwatch_.restart();
    fillNever(all_);
    fillNever(bass_);
    fillNever(chord_);
}

void NoteVisualizer::strike(int key, bool bass) {
    if (key < 0 || key >= keyCount) return;
    const double now = stopwatch_.elapsedSeconds();
    all_.at(key) = now;
    (bass ? bass_ : chord_).at(key) = now;
}

const Llist<double>& NoteVisualizer::listFor(bool split, bool bassSide) const {
    if (!split) return all_;
    return bassSide ? bass_ : chord_;
}

double NoteVisualizer::strikeTime(int key, bool split, bool bassSide) const {
    if (key < 0 || key >= keyCount) return neverStruck;
    return listFor(split, bassSide).get(key);
}

double NoteVisualizer::brightness(int key, bool transpose, bool split, bool bassSide,
                                  const NoteVisualizerView& view) const {
    if (transpose) {
        const int v = view.visualTranspose;
        // Maps the option 0..11 to -5..6, so 9 gives -3.
        key += v < 7 ? v : v - 12;
    }
    if (key < 0 || key >= keyCount) return 0.0;
    const double diff = stopwatch_.elapsedSeconds() - listFor(split, bassSide).get(key);
    // A never-struck key is about 1e12 seconds old and stays dark.
    if (diff < 0.0 || diff > 60000.0) return 0.0;
    if (!view.running) return 1.0;
    const bool held = view.held != nullptr && view.held->holdsKey(key, split, bassSide);
    const double rate = (view.visualizeMode == 2 || view.visualizeMode == 3) ? 0.017 : 0.0145;
    // At 120 bpm with rate 0.0145, b falls by 1.74 a second, so an unheld key is dark after about
    // 0.57 s while a held one stops at 0.333.
    const double b = 1.0 - view.tempo * rate * diff;
    return std::min(1.0, std::max(held ? 0.333 : 0.0, b));
}
