#pragma once

#include "common/Llist.h"

class GrSessionMix;
class Instrument;
class StyleFile;

/// Gives the seven instruments the tracks of a style: every instrument is
/// reset; each playing track (mode not Off) makes its instrument monophonic
/// with the low visual flag exactly when it is the bass; then the levels are
/// applied with programs and pans. Tracks that are Off leave their
/// instrument reset at volume 0, so they sound nothing even if asked.
/// The renderers are reset and loaded by the caller.
void applyStyleToInstruments(StyleFile& style, Llist<Instrument>& instruments, const GrSessionMix& mix, double level);
