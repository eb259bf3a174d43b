#pragma once

#include "model/GrPage.h"

/// The page clipboard: chords (and, after copying a whole page, points) with
/// the metre of the session they were taken from.
class PageClipboard {
public:
    GrPage page;
    /// The content was taken from a session in 3/4 time.
    bool threeFour = false;
};
