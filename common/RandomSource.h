#pragma once

#include <cstdint>
#include <random>

/// The one source of random decisions of the accompaniment. Every test of a
/// probability draws afresh, and the same seed gives the same sequence of
/// draws on every machine (the engine's output sequence is fixed by the
/// language standard), so a seeded render is reproducible.
class RandomSource {
public:
    /// Seeded with 0 until told otherwise, so tests and exports that never
    /// set a seed are still reproducible.
    RandomSource() = default;
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

    /// Starts the sequence again from `seed`.
    void seed(std::uint32_t seed) { engine_.seed(seed); }

    /// A uniform draw in [0, 1) with a resolution of one millionth:
    /// (non-negative random integer mod 1000000) × 0.000001.
    double draw() { return static_cast<double>(engine_() % 1000000u) * 0.000001; }

    /// True when a fresh draw is below `probability`.
    bool below(double probability) { return draw() < probability; }

private:
    std::mt19937 engine_{0u};
};
