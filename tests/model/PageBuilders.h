#pragma once

#include <string>
#include <vector>

#include "model/GrPage.h"

// Small pages for the model tests: chord i gets root i, so that moved and
// deleted chords can be told apart.
inline GrPage pageOf(const std::vector<int>& lengths, const std::vector<int>& points = {}) {
    GrPage page;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        page.addChord(GrChord(static_cast<int>(i), 0, 0, GrChord::noBass, false, lengths[i]));
    }
    for (int pos : points) page.addPoint(pos);
    return page;
}

inline std::vector<int> lengthsOf(const GrPage& page) {
    std::vector<int> lengths;
    for (const GrChord& chord : page.chords()) lengths.push_back(chord.len);
    return lengths;
}
