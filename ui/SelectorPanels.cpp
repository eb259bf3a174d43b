/*
 * Fills a GrSelector with the items of one panel. Each builder calls begin with the panel kind, a
 * position taken from the layout field it edits, and a size worked out from its content. It then
 * adds items, each with a rect measured from the panel's own corner, a caption, an item code and a
 * flag that lights the current value. The position is clamped so the panel stays inside the layout
 * width.
 */
#include "ui/SelectorPanels.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "files/Options.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrAPointChoices.h"
#include "model/GrChord.h"
#include "model/GrCore.h"
#include "styles/CustomStyleMixes.h"
#include "styles/Styles.h"

namespace SelectorPanels {

namespace {

// Captions for header categories 0..7 in category order; index 7 is the category that the All
// filter leaves out.
const char* const categoryNames[] = {"Pop", "Rock", "Jazz+Blues", "Synth", "Country", "World", "Extra", "Training"};

// Returns "?" for an index outside the list rather than reading past its end, so a mode value
// beyond the choices still gets a caption.
std::string listEntry(const Llist<std::string>& list, int index) {
    return index >= 0 && index < list.count() ? list.get(index) : std::string("?");
}

}  // namespace

void buildStyle(GrSelector& s, const MainLayout& layout, const Styles& styles, const Options& o, const GrCore& core,
                const CustomStyleMixes* mixes, int page) {
    // Option values 1..8 select categories 0..7: an option value of 3 gives category 2,
    // Jazz+Blues.
    const int category = o.showStyleCategory - 1;  // −1: all
    const bool details = o.showStyleDetails;
    // The styles to list, in the chosen order; "All" leaves out the training styles.
    std::vector<int> list;
    for (int position = 0; position < styles.count(); ++position) {
        // A sort option of 0 keeps header order; options 1..3 pass 0..2 to sortedIndex, matching
        // the Name, Tempo and Time Sign. buttons that light when sortStylesBy is i + 1.
        const int index = o.sortStylesBy > 0 ? styles.sortedIndex(position, o.sortStylesBy - 1) : position;
        const int c = styles.headerAt(index).category;
        if (category < 0 ? c != 7 : c == category) list.push_back(index);
    }
    // All without details allows up to 7 columns of 122 px; any other setting allows 4, which are
    // 200 px wide with details. A page holds 8 rows per column, so 56 or 32 styles.
    const int maxColumns = category < 0 && !details ? 7 : 4;
    const int columnWidth = details ? 200 : 122;
    const int perPage = maxColumns * 8;
    // Ceiling division with a minimum of one page: 57 styles at 56 per page give (57 + 55) / 56 =
    // 2 pages. An empty list still gives 1, and the clamp brings a stale page number back into
    // range.
    const int pages = std::max(1, (static_cast<int>(list.size()) + perPage - 1) / perPage);
    page = std::clamp(page, 0, pages - 1);
    // On the second page of that example 57 − 56 = 1 style shows; an empty list gives 0.
    const int shown = std::min(perPage, static_cast<int>(list.size()) - page * perPage);
    // Columns come from the rows actually needed but never drop below 4: a single style gives
    // max(4, min(7, 1)) = 4. The width also never drops below 560.
    const int columns = std::max(4, std::min(maxColumns, (shown + 7) / 8));
    const int width = std::max(20 + columns * columnWidth, 560);
    // Margin, filter row, gap, eight 19-px rows, gap, bottom row, margin: 10 + 19 + 6 + 152 + 6 +
    // 19 + 10 = 222.
    const int height = 10 + 19 + 6 + 8 * 19 + 6 + 19 + 10;
    const Rect& field = layout.styleField;
    s.begin(SelectorKind::Style, field.left - 11, field.top + 1, width, height);

    // Placed from the right edge so that it follows the computed width.
    s.add({width - 24, 10, width - 9, 28}, "@?", -600, -2);
    // Category filter and sort order along the top.
    int x = 10;
    s.add({x, 10, x + 33, 28}, "@All", -400, 1, category < 0);
    x += 36;
    for (int c = 0; c < 8; ++c) {
        // Categories 2 and 7 get wider buttons; each step moves x by the width plus a 2-px gap.
        const int w = c == 2 ? 74 : (c == 7 ? 62 : 52);
        s.add({x, 10, x + w - 1, 28}, std::string("@") + categoryNames[c], -401 - c, 1, category == c);
        x += w + 2;
    }
    // Styles in columns of 8 rows.
    const int top = 10 + 19 + 6;
    for (int i = 0; i < shown; ++i) {
        // i stays below shown, so page * perPage + i never reaches list.size().
        const int index = list[static_cast<std::size_t>(page * perPage + i)];
        const StyleFile& style = styles.headerAt(index);
        // Filled column by column: item 9 lands in column 1, row 1.
        const int col = i / 8, row = i % 8;
        const Rect r{10 + col * columnWidth, top + row * 19, 10 + col * columnWidth + columnWidth - 3,
                     top + row * 19 + 17};
        std::string caption = style.name;
        if (details) {
            std::string ts = Styles::timeSignatureLabel(style, false);
            caption += ";" + std::to_string(style.bpm) + ";" + ts;
        }
        // The item code is the style's position in the header list; the light compares the style
        // number with the session's style.
        Sensor& item = s.add(r, caption, index, 2, style.styleNumber == core.style);
        // A style with a custom mix gets a small detail area inside the right end of its item,
        // carrying the same index.
        if (mixes && mixes->has(style.styleNumber)) {
            item.detailIndex = index;
            item.detailRect = {r.right - 8, r.top + 5, r.right - 3, r.bottom - 5};
        }
    }
    const int bottom = top + 8 * 19 + 6;
    x = 10;
    s.add({x, bottom, x + 60, bottom + 18}, "@Sort by:", -299, -2).group = -2;
    x += 64;
    const char* const sorts[] = {"Name", "Tempo", "Time Sign."};
    for (int i = 0; i < 3; ++i) {
        // Codes −300, −301 and −302; the button for the current sort is lit.
        s.add({x, bottom, x + 69, bottom + 18}, sorts[i], -300 - i, 3, o.sortStylesBy == i + 1);
        x += 72;
    }
    s.add({x + 6, bottom, x + 75, bottom + 18}, "Details", -500, -1, details);
    x += 82;
    s.add({x, bottom, x + 89, bottom + 18}, "Lock Mixer", -200, -1, core.mixerLock);
    x += 92;
    s.add({x, bottom, x + 119, bottom + 18}, "Lock " + std::to_string(core.tempo()) + " BPM", -201, -1, core.tempoLock);
    x += 122;
    // The page buttons appear only when there is more than one page, and they are placed from the
    // right edge.
    if (pages > 1) {
        s.add({width - 60, bottom, width - 37, bottom + 18}, "@<prev>", -101, -2);
        s.add({width - 34, bottom, width - 11, bottom + 18}, "@<next>", -100, -2);
    }
}

void buildTempo(GrSelector& s, const MainLayout& layout, const GrCore& core) {
    const Rect& field = layout.tempoField;
    s.begin(SelectorKind::Tempo, field.left - 3, field.top + 1, 270, 179);
    // 40 tempos from 25 to 220 BPM in steps of 5, in 5 columns of 8: code 13 sits in column 1, row
    // 5 and gives 25 + 65 = 90 BPM. Only an exact match lights an item, so a tempo off this grid
    // lights none.
    for (int r = 0; r < 40; ++r) {
        const int col = r / 8, row = r % 8;
        const int x = 10 + col * 51, y = 10 + row * 20;
        const int bpm = 25 + 5 * r;
        Sensor& item = s.add({x, y, x + 45, y + 18}, std::string(bpm % 10 == 0 ? "^" : "") + std::to_string(bpm), r, 1,
                             bpm == core.tempo());
        item.boldWhenLit = true;
    }
}

void buildKeyShift(GrSelector& s, const MainLayout& layout, const GrCore& core) {
    const Rect& field = layout.keyField;
    s.begin(SelectorKind::KeyShift, field.left - 3, field.top + 1, 385, 70);
    // Flat is lit for every sharpFlatMode other than 1.
    s.add({10, 10, 55, 28}, "@<flat>", 100, 1, core.sharpFlatMode != 1);
    s.add({57, 10, 102, 28}, "@<sharp>", 101, 1, core.sharpFlatMode == 1);
    for (int i = 0; i < 12; ++i) {
        // Code i shows shift i − 5. Cell 5 (shift 0) is 46 px wide, so cells 6..11 move 18 px to
        // the right: cell 6 starts at 202, just past cell 5's end at 200.
        const int x = 10 + i * 29 + (i > 5 ? 18 : 0);
        const int w = i == 5 ? 46 : 28;
        const int shown = i - 5;
        const std::string caption = std::string("@^") + (shown > 0 ? "+" : "") + std::to_string(shown);
        // Key 0 lights code 5 (shown as 0); key 2 lights code 7 (shown +2), since (7 + 7) % 12 =
        // 2.
        s.add({x, 41, x + w - 1, 59}, caption, i, 2, (i + 7) % 12 == core.key);
    }
}

void buildChord(GrSelector& s, const MainLayout& layout, const Rect& box, const GrChord& chord, const Options& o,
                int typeCount, bool fullList, bool bassRow, int sharpFlatMode) {
    // A variant missing from the short list forces the full list; otherwise no type item would be
    // lit.
    const bool inShort = std::find(std::begin(shortTypes), std::end(shortTypes), chord.variant) != std::end(shortTypes);
    fullList = fullList || !inShort;
    const int offset = o.visualTranspose;
    const int cellW = fullList ? (o.wideModel ? 71 : 56) : (o.altNotation_m7b5 ? 25 : 30);
    const int cellH = fullList ? 14 : 25;
    const int typeRows = fullList ? 3 : 1;
    const int typeWidth = fullList ? 12 * (cellW + 1) : 17 * (cellW + 1);
    // Short list example: rowsTop = 10 + 26 + 6 = 42, and height is 42 + 20 + 10 = 72, or 93 with
    // the bass row.
    const int rowsTop = 10 + typeRows * (cellH + 1) + 6;
    const int height = rowsTop + 20 + (bassRow ? 21 : 0) + 10;
    // The minimum width fits the 12 roots plus 150 px for the inversion controls: 20 + 372 + 150 =
    // 542.
    int width = std::max(20 + typeWidth, 20 + 12 * 31 + 150);
    int left = box.left;
    if (fullList) {
        width = layout.width - 32;
        left = 16;
    }
    // Keeps 16 px on the left and 15 px on the right. For the full list the bound is 17, so left
    // stays at 16.
    left = std::clamp(left, 16, layout.width - width - 15);
    // The panel sits above the chord box, with its bottom edge one pixel above box.top.
    s.begin(SelectorKind::Chord, left, box.top - 1 - height, width, height);
    s.expanded = fullList;

    // Chord types: one radio group.
    std::vector<int> types;
    if (fullList) {
        // Types run up to typeCount, capped at 58, with 16 and 17 left out; the full list wraps
        // every 12.
        for (int t = 0; t < typeCount && t < 58; ++t)
            if (t != 16 && t != 17) types.push_back(t);
    } else {
        types.assign(std::begin(shortTypes), std::end(shortTypes));
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int col = fullList ? static_cast<int>(i) % 12 : static_cast<int>(i);
        const int row = fullList ? static_cast<int>(i) / 12 : 0;
        const int x = 10 + col * (cellW + 1), y = 10 + row * (cellH + 1);
        // The code is 100 + type; the caption carries no text after its prefix, and symbolStyle
        // holds the type.
        Sensor& item = s.add({x, y, x + cellW - 1, y + cellH - 1}, "@", 100 + types[i], 1, chord.variant == types[i]);
        item.symbolStyle = types[i];
    }
    // The expand glyph in the top-right corner.
    s.expandRect = {width - 17, 4, width - 7, 14};

    // Roots, read in the key of the transposing instrument.
    const int shownRoot = ((chord.root - offset) % 12 + 12) % 12;
    // Roots are shown shifted down by visualTranspose. The double modulo keeps the result in
    // 0..11: root 1 with offset 3 gives ((−2) % 12 + 12) % 12 = 10.
    for (int i = 0; i < 12; ++i) {
        const int x = 10 + i * 31;
        Sensor& item = s.add({x, rowsTop, x + 29, rowsTop + 18}, "@" + ChordTypes::sessionNoteName(i, sharpFlatMode), i,
                             2, i == shownRoot);
        item.tall = false;
    }
    if (bassRow) {
        const int shownBass = ((chord.effectiveBass() - offset) % 12 + 12) % 12;
        for (int i = 0; i < 12; ++i) {
            const int x = 10 + i * 31;
            const bool lit = i == shownBass;
            // The lit bass shows the <up> glyph instead of its name when bassOctave is set.
            s.add({x, rowsTop + 21, x + 29, rowsTop + 39},
                  lit && chord.bassOctave ? "@<up>" : "@" + ChordTypes::sessionNoteName(i, sharpFlatMode), 50 + i, 3,
                  lit);
        }
    }
    // The inversion controls start 8 px to the right of the last root cell, at x = 390.
    const int ix = 10 + 12 * 31 + 8;
    s.label(ix, rowsTop + 3, "Inversion");
    s.add({ix + 60, rowsTop, ix + 82, rowsTop + 18}, "@<invUp>", 200, -2);
    s.add({ix + 85, rowsTop, ix + 107, rowsTop + 18}, "@<invDown>", 201, -2);
    s.add({ix + 113, rowsTop, ix + 135, rowsTop + 18}, "@<bass>", 202, -1, bassRow);
}

void buildPage(GrSelector& s, const MainLayout& layout, const Rect& slot, const GrCore& core, int slotIndex) {
    // Clamped so that the 379-px panel keeps 16 px on the left and 15 px on the right (379 + 15 =
    // 394).
    const int left = std::clamp(slot.left, 16, layout.width - 394);
    s.begin(SelectorKind::Page, left, slot.top - 1 - 79, 379, 79);
    const int page = core.pageIndexOfSlot(slotIndex);
    for (int p = 0; p < GrCore::pageCount; ++p) {
        // Rows of 12 cells, 20 px apart: page 13 sits in column 1, row 1. The page that holds the
        // slot is lit.
        const int col = p % 12, row = p / 12;
        const int x = 10 + col * 20, y = 10 + row * 20;
        const bool hasChords = core.pages[static_cast<std::size_t>(p)].chordCount() > 0;
        s.add({x, y, x + 18, y + 18}, std::string("@") + (hasChords ? "%^" : "") + GrCore::pageCode(p), p, 1,
              p == page);
    }
    s.add({270, 10, 368, 28}, "@Cut Content", 1001, -2).flash = true;
    s.add({270, 30, 368, 48}, "@Copy Content", 1002, -2).flash = true;
    s.add({270, 50, 368, 68}, "@Paste (Replace)", 1003, -2).flash = true;
    // A bracket from the slot up to the panel.
    const int sx = slot.centreX() - left;
    // A vertical stroke at the slot's centre below the panel, then a horizontal stroke across the
    // slot's width, both in panel coordinates.
    s.line(sx, 79, sx, 80 + 2, 1);
    s.line(slot.left - left, 80 + 2, slot.right - left, 80 + 2, 1);
}

void buildPoint(GrSelector& s, const MainLayout& layout, int diamondX, const GrAPoint& p, const GrAPointChoices& c) {
    const Rect& row = layout.pointRow;
    const int width = 513, height = 80;
    // Any negative diamondX centres the panel over the point row; otherwise the panel starts 10 px
    // left of the diamond. The clamp then keeps it inside the row.
    int left = diamondX < 0 ? (row.left + row.right - width) / 2 : diamondX - 10;
    left = std::clamp(left, row.left, row.right - width - 1);
    s.begin(SelectorKind::Point, left, row.top - 1 - height, width, height);
    s.label(10, 5, "ARRANGEMENT", true);
    s.label(352, 5, "CYMBAL", true);
    s.label(10, 23, "Drums");
    // Drop-down captions come from the choice lists through listEntry, with the mode value used as
    // the index.
    s.add({60, 21, 159, 37}, "*" + listEntry(c.drumModes, static_cast<int>(p.mDrums)), 1, -2);
    const char* const drumParts[] = {"k", "s", "h", "+"};
    const bool drumOn[] = {p.oKick, p.oSnare, p.oHihat, p.oPerc};
    // Drum parts use codes 11..14, each 24 px apart and lit by its flag.
    for (int i = 0; i < 4; ++i)
        s.add({165 + i * 24, 21, 186 + i * 24, 37}, std::string("@") + drumParts[i], 11 + i, -1, drumOn[i]);
    s.label(10, 42, "Bass");
    s.add({60, 40, 159, 56}, "*" + listEntry(c.bassModes, static_cast<int>(p.mBass)), 2, -2);
    s.label(10, 61, "Chords");
    s.add({60, 59, 159, 75}, "*" + listEntry(c.chordModes, static_cast<int>(p.mChords)), 3, -2);
    const char* const layers[] = {" a ", " b ", " c "};
    const bool layerOn[] = {p.oA, p.oB, p.oC};
    for (int i = 0; i < 3; ++i)
        s.add({165 + i * 24, 59, 186 + i * 24, 75}, std::string("@") + layers[i], 31 + i, -1, layerOn[i]);
    s.add({265, 40, 330, 56}, "Arrange", 20, -1, p.arrangeEnabled);
    s.label(352, 23, "Type");
    s.add({390, 21, 489, 37}, "*" + listEntry(c.cymbalTypes, p.cym), 100, -2);
    s.add({390, 40, 455, 56}, "Cymbal", 21, -1, p.fillEnabled);
    s.add({width - 24, 59, width - 9, 75}, "@?", 99, -2);
}

}  // namespace SelectorPanels
