#pragma once

/// The four settings the count-in before a start reads.
struct PrecountSettings {
    /// 0 off, 1 one bar, 2 two bars.
    int mode = 0;
    /// The click sound, 0..5 (see `StepControl::precountKey`).
    int sound = 0;
    /// -1 none, else a wait of 250 ms * 2^wait before the clicks.
    int wait = -1;
    /// Click volume, 0..1.
    double volume = 0.5;
};
