#pragma once

#include "ui/GrSelector.h"
#include "ui/MainLayout.h"

class CustomStyleMixes;
class GrAPoint;
class GrAPointChoices;
class GrChord;
class GrCore;
class Options;
class Styles;

/// The builders of the six selector panels: each empties the selector, sets
/// its place next to the field it edits and adds the items for the current
/// values.
namespace SelectorPanels {

/// The chord types of the short list, in their order.
inline constexpr int shortTypes[] = {0, 1, 2, 3, 6, 4, 5, 12, 14, 15, 7, 8, 9, 18, 19, 20};

/// Style item codes: −100 next, −101 previous, −200 lock mixer, −201 lock
/// tempo, −300.. sort, −400 all, −401.. categories, −500 details; ≥ 0 a style index.
void buildStyle(GrSelector& s, const MainLayout& layout, const Styles& styles, const Options& options,
                const GrCore& core, const CustomStyleMixes* mixes, int page);
/// Codes 0..39 for 25 to 220 BPM.
void buildTempo(GrSelector& s, const MainLayout& layout, const GrCore& core);
/// Codes 0..11 for key shifts −5..+6, 100 flats, 101 sharps.
void buildKeyShift(GrSelector& s, const MainLayout& layout, const GrCore& core);
/// Codes 0..11 roots, 50..61 basses, 100+ types, 200/201 inversion, 202 bass row.
void buildChord(GrSelector& s, const MainLayout& layout, const Rect& chordBox, const GrChord& chord,
                const Options& options, int typeCount, bool fullList, bool bassRow, int sharpFlatMode);
/// Codes 0..35 pages, 1001 cut, 1002 copy, 1003 paste.
void buildPage(GrSelector& s, const MainLayout& layout, const Rect& slotRect, const GrCore& core, int slot);
/// Codes 1, 2, 3 and 100 drop-downs, 11..14 drum parts, 31..33 chord layers,
/// 20 arrange modifier, 21 cymbal modifier, 99 help. `diamondX` −1 centres it.
void buildPoint(GrSelector& s, const MainLayout& layout, int diamondX, const GrAPoint& point,
                const GrAPointChoices& choices);

}  // namespace SelectorPanels
