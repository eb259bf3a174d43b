/*
 * Draws the Style Programmer window over a StyleProgrammer and turns its clicks and keys into that
 * object's commands. Every repaint redraws the whole window into an off-screen image: first the
 * fields, then the track table, the grid and the browser. present() then copies that image to the
 * platform window, if there is one. The static geometry functions serve both the drawing code and
 * the hit tests, so what is drawn and what is clicked always agree. The edit fields are reloaded
 * from the style except the focused one, which is written back only on Enter. A grid drag is
 * followed from press to release through gridHeld_ and the last cell visited.
 */
#include "ui/TFprogrammer.h"

#include <algorithm>

#include "app/UserPrompts.h"
#include "styles/GeneralMidiNames.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"
#include "ui/toolkit/TFmenu.h"

namespace {

// Timer id that save() starts and onTimer() checks; ticks with any other id are ignored.
constexpr int flashTimer = 1;

constexpr int background = Colours::make(200, 200, 200);
constexpr int panel = Colours::make(222, 222, 222);
constexpr int ink = Colours::make(20, 20, 20);
constexpr int dimInk = Colours::make(130, 130, 130);
constexpr int cellLight = Colours::make(246, 246, 246);
constexpr int cellBeat = Colours::make(228, 232, 238);
constexpr int cellPastEnd = Colours::make(204, 204, 206);
constexpr int gridLine = Colours::make(212, 212, 212);
constexpr int barLine = Colours::make(90, 90, 110);
constexpr int beatLine = Colours::make(170, 170, 185);
constexpr int octaveLine = Colours::make(185, 185, 185);
constexpr int selection = Colours::make(255, 236, 160);
constexpr int fieldBack = Colours::make(255, 255, 255);
constexpr int focusFrame = Colours::make(40, 90, 200);
constexpr int overlapColour = Colours::make(215, 40, 40);
constexpr int soloColour = Colours::make(230, 140, 20);
constexpr int buttonLit = Colours::make(120, 200, 120);

const FontSpec smallFont{10, false};
const FontSpec labelFont{11, false};
const FontSpec boldFont{11, true};

// The track table and pattern browser fill the rightmost 300 pixels: with clientWidth 1024,
// tableLeft is 724 and browserLeft is 726.
constexpr int tableLeft = TFprogrammer::clientWidth - 300;
constexpr int browserLeft = tableLeft + 2;

/// Left edge of a track table value column (4 is unused).
int columnLeft(int column) {
    constexpr int w = TFprogrammer::clientWidth;
    // Column 0 starts at 764 and, being 84 wide, ends at 847; columns 1 to 9 sit at a 20-pixel
    // pitch from 854.
    switch (column) {
        case 0: return w - 260;
        case 1: return w - 170;
        case 2: return w - 150;
        case 3: return w - 130;
        case 5: return w - 110;
        case 6: return w - 90;
        case 7: return w - 70;
        case 8: return w - 50;
        case 9: return w - 30;
        // Any other column, 4 included, gets -1, which trackCellRect turns into Rect::none() so
        // nothing matches it.
        default: return -1;
    }
}

// The columns that are drawn and hit-tested. columnHeadings is matched to this array by index, so
// both must keep the same length and order.
constexpr int tableColumns[] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
constexpr const char* columnHeadings[] = {"Program", "Vol", "Key", "Md", "T", "L", "BL", "BV", "SV"};

/// Shade of a note cell: louder notes darker.
int noteColour(int velocity) {
    // Lightness falls from 210 at velocity 0 to 40 at 127. Velocity 64 gives light 210 - 85 = 125
    // and the colour (62, 93, 234); velocity 127 gives (20, 30, 213).
    const int v = std::clamp(velocity, 0, 127);
    const int light = 210 - v * 170 / 127;
    return Colours::make(light / 2, light * 3 / 4, 255 - v / 3);
}

/// The pattern menu's captions and tags, in order.
struct MenuChoice {
    const char* caption;
    // Passed unchanged to patternCommand. Positive tags are the step counts named by the captions;
    // negative tags pick the other commands. A menu index is the same as the array index.
    int tag;
};
// clang-format off
constexpr MenuChoice patternChoices[] = {
    {"Copy first 8 steps", 8},          {"Copy first 16 steps", 16},       {"Copy first 32 steps", 32},
    {"Copy first 64 steps", 64},        {"Copy first 128 steps", 128},     {"Copy first 12 steps", 12},
    {"Copy first 24 steps", 24},        {"Copy first 48 steps", 48},       {"Copy first 96 steps", 96},
    {"-Double Speed", -1},              {"Half Speed", -2},                {"Double Note Length", -3},
    {"Half Note Length", -4},           {"-One Octave Up", -5},            {"One Octave Down", -6},
    {"One Semitone Up", -7},            {"One Semitone Down", -8},         {"-Switch FillBassNotes", -9},
    {"Switch FillSusNotes", -10},       {"Switch FillEmptyChords", -11},   {"-Clear Pattern", -12},
    {"Show Velocities ", -13},          {"Transform to 5/4", -14},
};
// clang-format on

}  // namespace

// The image covers the whole client area. The loop gives a 6-character limit to every field from
// BpmField to the end, so it relies on the number fields following NameField in the enum.
TFprogrammer::TFprogrammer(StyleProgrammer& programmer, WindowSystem* windows, TextRasterizer& fonts)
    : programmer_(programmer), windows_(windows), fonts_(fonts) {
    image_.create(clientWidth, clientHeight, true);
    fields_[NameField].setMaxLength(60);
    for (int f = BpmField; f < fieldCount; ++f) fields_[static_cast<std::size_t>(f)].setMaxLength(6);
}

TFprogrammer::~TFprogrammer() = default;

// Geometry.

Rect TFprogrammer::gridCellRect(int column, int row) {
    const int left = labelStripWidth + column * cellWidth;
    // Rows count upward from the bottom: row gridRows-1 lies at gridTop and row 0 at the bottom.
    // Column 3 spans x 110 to 119.
    const int top = gridTop + (StyleProgrammer::gridRows - 1 - row) * cellHeight;
    return {left, top, left + cellWidth - 1, top + cellHeight - 1};
}

Rect TFprogrammer::trackRowRect(int track) {
    // Rows are 12 pixels tall at a 17-pixel pitch: track 2 spans y 84 to 95.
    const int top = 50 + 17 * track;
    return {tableLeft, top, clientWidth - 11, top + 11};
}

Rect TFprogrammer::soloBoxRect(int track) {
    const Rect row = trackRowRect(track);
    // The solo box is the leftmost 18 pixels of the row, inside the part left of column 0.
    return {row.left, row.top, row.left + 17, row.bottom};
}

Rect TFprogrammer::trackCellRect(int track, int column) {
    const int left = columnLeft(column);
    if (left < 0) return Rect::none();
    const Rect row = trackRowRect(track);
    // The program column is 84 pixels wide; the others are 20.
    return {left, row.top, left + (column == 0 ? 84 : 20) - 1, row.bottom};
}

Rect TFprogrammer::fieldRect(int field) {
    // Indexed in Field order. BpmField spans x 298 to 337; every field spans y 6 to 22.
    static constexpr int lefts[] = {68, 298, 368, 432, 524};
    static constexpr int widths[] = {200, 40, 30, 30, 44};
    if (field < 0 || field >= fieldCount) return Rect::none();
    return {lefts[field], 6, lefts[field] + widths[field] - 1, 22};
}

Rect TFprogrammer::saveButtonRect() { return {clientWidth - 110, 184, clientWidth - 84, 206}; }
Rect TFprogrammer::backupButtonRect() { return {clientWidth - 76, 184, clientWidth - 50, 206}; }

Rect TFprogrammer::categoryRect(int category) {
    const int top = 182 + 16 * category;
    return {browserLeft, top, browserLeft + 90, top + 15};
}

// Runs from y 270 to 30 + 47*14 - 1 = 687.
Rect TFprogrammer::patternListRect() { return {browserLeft, 270, clientWidth - 5, gridTop + 47 * cellHeight - 1}; }

Rect TFprogrammer::patternEntryRect(int index) const {
    const Rect list = patternListRect();
    // Entries sit on 14-pixel rows counted from listTop_. An entry above the scroll position, or
    // one whose bottom would pass the list, gets Rect::none(). Callers stop at the first none,
    // which leaves room for 29 visible entries.
    const int top = list.top + 2 + (index - listTop_) * 14;
    if (index < listTop_ || top + 13 > list.bottom) return Rect::none();
    return {list.left + 2, top, list.right - 2, top + 13};
}

// Showing and closing.

void TFprogrammer::open() {
    // The platform window is made once, on the first open with a window system, and later opens
    // reuse it. Without a window system only the image is drawn.
    if (!window_ && windows_ != nullptr) {
        window_ = windows_->createToolWindow(clientWidth, clientHeight, "Style Programmer", *this);
    }
    shown_ = true;
    // The grid is read before the fields are refreshed and painted, so both show the current
    // style.
    programmer_.readGrid();
    refreshFields();
    if (window_) window_->show();
    paint();
}

void TFprogrammer::close() {
    // Closing twice does nothing. Clearing the focus lets the next refresh overwrite a field left
    // half-typed, so uncommitted typing is lost.
    if (!shown_) return;
    shown_ = false;
    focus_ = -1;
    programmer_.close();
    if (window_) window_->hide();
    if (host_.redrawMain) host_.redrawMain();
}

void TFprogrammer::styleApplied() {
    if (!shown_) return;
    programmer_.readGrid();
    refreshFields();
    // The browser list is rebuilt only once a category has been chosen. listTop_ is kept as it
    // was.
    if (category_ >= 0) entries_ = programmer_.browse(category_);
    paint();
}

void TFprogrammer::refreshFields() {
    const StyleFile& s = programmer_.style();
    // Indexed by field number, so the order must match the Field enum.
    const std::string texts[] = {s.name, std::to_string(s.bpm), std::to_string(s.stepsPerBeat),
                                 std::to_string(s.stepsPerBar), std::to_string(programmer_.pattern().length)};
    // The field being typed in keeps what the user typed.
    for (int f = 0; f < fieldCount; ++f) {
        if (f != focus_) fields_[static_cast<std::size_t>(f)].setText(texts[f]);
    }
}

void TFprogrammer::storeField(int field) {
    // The length field changes only the pattern length. Any other field stores all four style
    // fields together from their current texts; the fields that were not edited hold the style's
    // values because refreshFields keeps them in sync.
    if (field == LengthField) {
        programmer_.setPatternLength(fields_[LengthField].text());
    } else {
        programmer_.setStyleFields(fields_[NameField].text(), fields_[BpmField].text(),
                                   fields_[StepsPerBeatField].text(), fields_[StepsPerBarField].text());
    }
    // Focus is cleared before the refresh so the stored field shows the value read back from the
    // style.
    focus_ = -1;
    refreshFields();
}

// Input.

void TFprogrammer::onKeyDown(int keyCode, const InputState& state) {
    // Escape closes even while a field has focus, which drops its typing.
    if (keyCode == KeyCode::escape) {
        close();
        return;
    }
    // F1 picks grid page 0, F2 page 1, and so on for gridPages keys. These keys are checked before
    // field input, so they also work while typing.
    if (keyCode >= KeyCode::f1 && keyCode < KeyCode::f1 + StyleProgrammer::gridPages) {
        programmer_.setGridPage(keyCode - KeyCode::f1);
        paint();
        return;
    }
    // While a field has focus every other key goes to it, and Enter commits it.
    if (focus_ >= 0) {
        if (keyCode == KeyCode::enter) {
            storeField(focus_);
        } else {
            fields_[static_cast<std::size_t>(focus_)].key(keyCode, state, clipboard_);
        }
        paint();
        return;
    }
    // Space toggles playback only when no field has focus and Ctrl is up.
    if (keyCode == KeyCode::space && !state.ctrl && host_.togglePlay) host_.togglePlay();
}

void TFprogrammer::onTextInput(const std::string& utf8) {
    // Text typed with no field focused is ignored.
    if (focus_ < 0) return;
    fields_[static_cast<std::size_t>(focus_)].insert(utf8);
    paint();
}

void TFprogrammer::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    const bool right = button == MouseButton::Right;
    // Fields are hit-tested first. Clicking a field focuses it and selects all its text without
    // storing the field that had focus before, so that typing is reverted by the next refresh.
    for (int f = 0; f < fieldCount; ++f) {
        if (fieldRect(f).contains(x, y)) {
            focus_ = f;
            fields_[static_cast<std::size_t>(f)].selectAll();
            paint();
            return;
        }
    }
    // Any click outside the fields drops the focus and puts the style's values back into every
    // field.
    focus_ = -1;
    refreshFields();
    const Rect grid{labelStripWidth, gridTop, labelStripWidth + StyleProgrammer::gridColumns * cellWidth - 1,
                    gridTop + StyleProgrammer::gridRows * cellHeight - 1};
    if (grid.contains(x, y)) {
        gridEvent(x, y, true, button, state);
    } else if (x < labelStripWidth && y >= gridTop) {
        if (right) patternMenu();
        else programmer_.reapply();
    } else if (y >= trackRowRect(0).top && y <= trackRowRect(StyleFile::trackCount - 1).bottom && x >= tableLeft) {
        trackTableClick(x, y, button, state);
    } else if (saveButtonRect().contains(x, y)) {
        // save() paints for itself, so these branches skip the paint at the end.
        save(false);
        return;
    } else if (backupButtonRect().contains(x, y)) {
        save(true);
        return;
    } else {
        // No category rect is shown to overlap another, so in that layout at most one browse()
        // runs.
        for (int k = 0; k < StyleProgrammer::categoryCount; ++k) {
            if (categoryRect(k).contains(x, y)) browse(k);
        }
        // Walks only the visible entries and stops at the first Rect::none().
        for (int i = listTop_; i < static_cast<int>(entries_.size()); ++i) {
            const Rect r = patternEntryRect(i);
            if (r == Rect::none()) break;
            if (!r.contains(x, y)) continue;
            // The entry names its style and track before " | ".
            const BrowserEntry chosen = entries_[static_cast<std::size_t>(i)];
            // The entry is copied before the list is rebuilt, because copying can change what the
            // same category lists.
            programmer_.copyPattern(chosen.styleIndex, chosen.track);
            entries_ = programmer_.browse(category_);
            refreshFields();
            break;
        }
    }
    paint();
}

void TFprogrammer::gridEvent(int x, int y, bool press, MouseButton button, const InputState& state) {
    // Pixels become cells: x 115 is column 3, and y 30 is the top row, gridRows-1.
    const int column = (x - labelStripWidth) / cellWidth;
    const int row = StyleProgrammer::gridRows - 1 - (y - gridTop) / cellHeight;
    if (press) {
        programmer_.gridPress(column, row, button == MouseButton::Right, {state.shift, state.ctrl, state.alt});
        // Only a plain left press starts a drag; right, Alt or Ctrl presses act once.
        gridHeld_ = !state.alt && !state.ctrl && button == MouseButton::Left;
    } else if (column != lastColumn_ || row != lastRow_) {
        programmer_.gridDrag(column, row);
    }
    // The cell just handled, compared by later moves.
    lastColumn_ = column;
    lastRow_ = row;
}

void TFprogrammer::onMouseMove(int x, int y, const InputState&) {
    if (!gridHeld_) return;
    // Moves outside the grid are ignored but do not end the drag, so dragging resumes on coming
    // back in.
    if (x < labelStripWidth || x >= labelStripWidth + StyleProgrammer::gridColumns * cellWidth || y < gridTop ||
        y >= gridTop + StyleProgrammer::gridRows * cellHeight) {
        return;
    }
    const int column = (x - labelStripWidth) / cellWidth;
    const int row = StyleProgrammer::gridRows - 1 - (y - gridTop) / cellHeight;
    // Checked here as well, so moves within one cell cause no repaint.
    if (column == lastColumn_ && row == lastRow_) return;
    gridEvent(x, y, false, MouseButton::Left, {});
    paint();
}

void TFprogrammer::onMouseUp(int, int, MouseButton, const InputState&) {
    // The drag ends on a release anywhere, and only if a drag had begun.
    if (!gridHeld_) return;
    gridHeld_ = false;
    programmer_.gridRelease();
}

void TFprogrammer::onMouseWheel(int x, int y, int steps, const InputState&) {
    if (!patternListRect().contains(x, y)) return;
    // Each wheel step scrolls three entries, and positive steps move toward the top. With 40
    // entries, maxTop is 30, so the last 10 entries can reach the top of the list.
    const int maxTop = std::max(0, static_cast<int>(entries_.size()) - 10);
    listTop_ = std::clamp(listTop_ - steps * 3, 0, maxTop);
    paint();
}

void TFprogrammer::trackTableClick(int x, int y, MouseButton button, const InputState& state) {
    const bool right = button == MouseButton::Right;
    for (int t = 0; t < StyleFile::trackCount; ++t) {
        if (!trackRowRect(t).contains(x, y)) continue;
        // Left of the program column: a left click in the solo box calls soloBoxClick. The track
        // is then selected, and a right click in the solo box opens the swap menu only after that
        // selection.
        if (x < columnLeft(0)) {
            if (soloBoxRect(t).contains(x, y) && !right) programmer_.soloBoxClick(t);
            programmer_.selectTrack(t);
            if (soloBoxRect(t).contains(x, y) && right) trackMenu();
            refreshFields();
            return;
        }
        for (int column : tableColumns) {
            if (!trackCellRect(t, column).contains(x, y)) continue;
            // The program cell opens the program menu; other cells adjust the value, passing the
            // right-button and Ctrl flags.
            if (column == StyleProgrammer::ProgramColumn) programMenu(t);
            else programmer_.adjustTrackValue(t, column, right, state.ctrl);
            return;
        }
    }
}

void TFprogrammer::browse(int category) {
    // A new category starts scrolled to the top.
    category_ = category;
    listTop_ = 0;
    entries_ = programmer_.browse(category);
}

void TFprogrammer::patternMenu() {
    if (host_.menu == nullptr) return;
    Llist<std::string> items;
    int checked = -1;
    for (const MenuChoice& c : patternChoices) {
        // The item count before adding is the item's own index, so the Show Velocities entry is
        // checked at its place while that option is on.
        if (c.tag == StyleProgrammer::ShowVelocities && programmer_.showVelocities()) checked = items.count();
        items.add(c.caption);
    }
    const int chosen = host_.menu->showGrid(items, checked, TFmenu::atPointer, TFmenu::atPointer, 12, 4);
    // A negative result or an index past the table does nothing.
    if (chosen < 0 || chosen >= static_cast<int>(std::size(patternChoices))) return;
    programmer_.patternCommand(patternChoices[chosen].tag);
    refreshFields();
}

void TFprogrammer::trackMenu() {
    if (host_.menu == nullptr) return;
    Llist<std::string> items;
    // The items name tracks 1 and up, so menu index 0 means track 1, hence chosen + 1.
    for (int n = 1; n < StyleFile::trackCount; ++n) items.add("Swap With Track " + std::to_string(n));
    const int chosen = host_.menu->showMenu(items);
    if (chosen >= 0) programmer_.swapTracks(chosen + 1);
}

void TFprogrammer::programMenu(int track) {
    // Track 0 gets no program menu.
    if (host_.menu == nullptr || track <= 0) return;
    Llist<std::string> names;
    // Item p is the General MIDI name of program p, so the track's current program is the checked
    // item.
    for (int p = 0; p < 128; ++p) names.add(generalMidiProgramName(p));
    const int current = programmer_.style().tracks.get(track).prog;
    const int chosen = host_.menu->showGrid(names, current, TFmenu::atPointer, TFmenu::atPointer, 32, 8);
    if (chosen >= 0) programmer_.setProgram(track, chosen);
}

void TFprogrammer::save(bool dated) {
    const StyleSaveResult result = programmer_.save(dated);
    // A refused save lists its problems when prompts exist and lights no button.
    if (!result.saved) {
        Prompt report;
        report.title = "The style was not saved";
        report.lines = result.problems;
        if (host_.prompts) host_.prompts->ask(report);
        paint();
        return;
    }
    // A successful save lights S (1) or D (2) until the timer fires after flashMs. Without a
    // platform window no timer can run, so the light is cleared right after this one paint.
    litButton_ = dated ? 2 : 1;
    paint();
    if (window_) window_->startTimer(flashTimer, flashMs, true);
    else litButton_ = 0;
    refreshFields();
    if (host_.redrawMain) host_.redrawMain();
}

// Drawing.

void TFprogrammer::onPaint() { present(); }

void TFprogrammer::present() {
    // The image reaches the screen only while a window exists and is shown.
    if (window_ && shown_) Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
}

void TFprogrammer::paint() {
    // Fields are refreshed on every repaint, so each unfocused field always shows the style. Each
    // part is drawn over the background filled before it.
    refreshFields();
    Painter p(image_, &fonts_);
    p.fill(background);
    drawFields();
    drawTrackTable();
    drawGrid();
    drawBrowser();
    present();
}

void TFprogrammer::drawButton(const Rect& r, const std::string& caption, bool lit) {
    Painter p(image_, &fonts_);
    p.fillRect(r, lit ? buttonLit : panel);
    p.frameRect(r, dimInk);
    const int w = p.textWidth(caption, boldFont);
    // The caption is centred on both axes using its measured width and the font's line height.
    p.text(r.left + (r.width() - w) / 2, r.top + (r.height() - p.lineHeight(boldFont)) / 2, caption, boldFont, ink);
}

void TFprogrammer::drawFields() {
    Painter p(image_, &fonts_);
    static constexpr const char* labels[] = {"Style name", "BPM", "s/b", "s/B", "Length"};
    for (int f = 0; f < fieldCount; ++f) {
        const Rect r = fieldRect(f);
        const int lw = p.textWidth(labels[f], labelFont);
        // Each label is right-aligned 5 pixels left of its field.
        p.text(r.left - lw - 5, r.top + 2, labels[f], labelFont, ink);
        p.fillRect(r, fieldBack);
        p.frameRect(r, f == focus_ ? focusFrame : dimInk);
        const TextEditModel& model = fields_[static_cast<std::size_t>(f)];
        // Clipped to the inside of the frame so long text does not draw over it.
        p.pushClip({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
        if (f == focus_ && model.hasSelection()) {
            // The selection is placed by measuring the text before each end. The caret is drawn
            // only when there is no selection.
            const int from =
                p.textWidth(model.text().substr(0, static_cast<std::size_t>(model.selectionStart())), labelFont);
            const int to =
                p.textWidth(model.text().substr(0, static_cast<std::size_t>(model.selectionEnd())), labelFont);
            p.fillRect({r.left + 3 + from, r.top + 2, r.left + 3 + to, r.bottom - 2}, selection);
        }
        p.text(r.left + 3, r.top + 2, model.text(), labelFont, ink);
        if (f == focus_ && !model.hasSelection()) {
            const int cx =
                r.left + 3 + p.textWidth(model.text().substr(0, static_cast<std::size_t>(model.caret())), labelFont);
            p.line(cx, r.top + 2, cx, r.bottom - 2, ink);
        }
        p.pop();
    }
    // For example, page index 1 with first step 64 and 64 steps reads "Page F2: steps 64-127".
    const std::string page = "Page F" + std::to_string(programmer_.gridPage() + 1) + ": steps " +
                             std::to_string(programmer_.firstStep()) + "-" +
                             std::to_string(programmer_.firstStep() + programmer_.gridSteps() - 1);
    p.text(590, 8, page, labelFont, ink);
}

void TFprogrammer::drawTrackTable() {
    Painter p(image_, &fonts_);
    const Rect area{tableLeft - 2, 30, clientWidth - 5, 170};
    p.fillRect(area, panel);
    p.frameRect(area, dimInk);
    p.text(tableLeft + 2, 34, "Solo", smallFont, dimInk);
    for (std::size_t i = 0; i < std::size(tableColumns); ++i) {
        p.text(columnLeft(tableColumns[i]) + 1, 34, columnHeadings[i], smallFont, dimInk);
    }
    const StyleFile& s = programmer_.style();
    // Bounded by both the fixed row count and the style's own track list.
    for (int t = 0; t < StyleFile::trackCount && t < s.tracks.count(); ++t) {
        const StyleTrack& track = s.tracks.get(t);
        const Rect row = trackRowRect(t);
        if (t == programmer_.selectedTrack())
            p.fillRect({row.left - 1, row.top - 2, row.right + 1, row.bottom + 2}, selection);
        // Tracks set to Off are drawn in dim ink.
        const int colour = track.mode == StyleTrack::Off ? dimInk : ink;
        const Rect solo = soloBoxRect(t);
        // A 10-by-10 box inset in the solo area, filled orange for the soloed track.
        const Rect box{solo.left + 3, solo.top + 1, solo.left + 12, solo.top + 10};
        p.fillRect(box, programmer_.soloTrack() == t ? soloColour : fieldBack);
        p.frameRect(box, dimInk);
        p.text(solo.right + 4, row.top - 1, std::to_string(t), boldFont, colour);
        for (int column : tableColumns) {
            const Rect cell = trackCellRect(t, column);
            p.pushClip(cell);
            p.text(cell.left + 1, cell.top - 1, programmer_.trackCellText(t, column), smallFont, colour);
            p.pop();
        }
    }
}

void TFprogrammer::drawGrid() {
    Painter p(image_, &fonts_);
    const StyleFile& s = programmer_.style();
    const int shown = programmer_.gridSteps();
    const int first = programmer_.firstStep();
    // Kept at least 1 so the divisions and modulos below never divide by zero.
    const int perBeat = std::max(1, s.stepsPerBeat);
    const int perBar = std::max(1, s.stepsPerBar);
    // Label strip: the row names, and what the strip's clicks do.
    p.fillRect({0, gridTop, labelStripWidth - 1, gridTop + StyleProgrammer::gridRows * cellHeight - 1}, panel);
    p.text(4, gridTop - 14, "Track " + std::to_string(programmer_.selectedTrack()), boldFont, ink);
    for (int row = 0; row < StyleProgrammer::gridRows; ++row) {
        const Rect r = gridCellRect(0, row);
        p.pushClip({0, r.top, labelStripWidth - 3, r.bottom});
        p.text(3, r.top + 1, programmer_.rowLabel(row), smallFont, ink);
        p.pop();
    }
    for (int column = 0; column < StyleProgrammer::gridColumns; ++column) {
        const int step = first + column;
        const bool inWindow = column < shown;
        // Every other beat is shaded: with 4 steps per beat, steps 4 to 7 are shaded and steps 8
        // to 11 are not.
        const bool shadedBeat = (step / perBeat) % 2 == 1;
        // Steps at or past the pattern's length are not played: drawn greyed.
        const int fill = !inWindow                              ? background
                         : step >= programmer_.pattern().length ? cellPastEnd
                         : shadedBeat                           ? cellBeat
                                                                : cellLight;
        for (int row = 0; row < StyleProgrammer::gridRows; ++row) {
            const Rect r = gridCellRect(column, row);
            p.fillRect(r, fill);
            p.line(r.left, r.bottom, r.right, r.bottom, gridLine);
            // Rows whose key is a multiple of 12 get a darker line drawn over the plain one.
            if ((StyleProgrammer::lowestKey + row) % 12 == 0) p.line(r.left, r.bottom, r.right, r.bottom, octaveLine);
        }
        if (!inWindow) continue;
        const Rect top = gridCellRect(column, StyleProgrammer::gridRows - 1);
        const Rect bottom = gridCellRect(column, 0);
        // A bar line takes priority over a beat line. With 16 steps per bar and 4 per beat, step
        // 16 gets a bar line, step 20 a beat line and step 21 a plain line.
        const int lineColour = step % perBar == 0 ? barLine : step % perBeat == 0 ? beatLine : gridLine;
        p.line(top.left, top.top, top.left, bottom.bottom, lineColour);
    }
    // Notes: a block at their start and a bar as long as they last.
    for (int column = 0; column < shown; ++column) {
        for (int row = 0; row < StyleProgrammer::gridRows; ++row) {
            const GridCell& c = programmer_.cell(column, row);
            // A cell with velocity 0 holds no note.
            if (c.velocity == 0) continue;
            const Rect r = gridCellRect(column, row);
            const int colour = c.overlap ? overlapColour : noteColour(c.velocity);
            // The tail's length is the note length in steps times cellWidth, cut at the last shown
            // column. A length of 2.5 at x 110 ends at 134; the inset bar is drawn only where it
            // reaches past the start cell.
            const int tail =
                std::min(r.left + static_cast<int>(c.length * cellWidth) - 1, labelStripWidth + shown * cellWidth - 1);
            if (tail > r.right) p.fillRect({r.right, r.top + 4, tail, r.bottom - 4}, colour);
            p.fillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, colour);
            if (programmer_.showVelocities()) {
                p.pushClip(r);
                // Velocities are drawn in white 7-point text, clipped to the cell.
                p.text(r.left, r.top + 2, std::to_string(c.velocity), {7, false}, Colours::make(255, 255, 255));
                p.pop();
            }
        }
    }
    const Rect all{labelStripWidth, gridTop, labelStripWidth + StyleProgrammer::gridColumns * cellWidth - 1,
                   gridTop + StyleProgrammer::gridRows * cellHeight - 1};
    p.frameRect(all, dimInk);
}

void TFprogrammer::drawBrowser() {
    Painter p(image_, &fonts_);
    p.text(browserLeft, 176 - 8, "Patterns", boldFont, ink);
    for (int k = 0; k < StyleProgrammer::categoryCount; ++k) {
        const Rect r = categoryRect(k);
        p.fillRect(r, k == category_ ? selection : panel);
        p.frameRect(r, dimInk);
        p.text(r.left + 2, r.top + 1, StyleProgrammer::categoryName(k), labelFont, ink);
    }
    drawButton(saveButtonRect(), "S", litButton_ == 1);
    drawButton(backupButtonRect(), "D", litButton_ == 2);
    p.text(saveButtonRect().left, saveButtonRect().bottom + 4, "Save / backup", smallFont, dimInk);
    const Rect list = patternListRect();
    p.fillRect(list, fieldBack);
    p.frameRect(list, dimInk);
    if (entries_.empty()) {
        // An empty list says what fills it.
        const char* lines[] = {"Choose a kind above to list the patterns of every style;",
                               "click one to copy it into the selected track."};
        // With a category chosen, only the "none found" line is shown; otherwise both help lines
        // are.
        if (category_ >= 0) lines[0] = "No style has a pattern of this kind.";
        const int count = category_ >= 0 ? 1 : 2;
        for (int i = 0; i < count; ++i) p.text(list.left + 6, list.top + 6 + 14 * i, lines[i], smallFont, dimInk);
    }
    for (int i = listTop_; i < static_cast<int>(entries_.size()); ++i) {
        const Rect r = patternEntryRect(i);
        if (r == Rect::none()) break;
        const std::string& text = entries_[static_cast<std::size_t>(i)].text;
        // Entries whose text contains ">>>" get the selection background.
        if (text.find(">>>") != std::string::npos) p.fillRect(r, selection);
        p.pushClip(r);
        p.text(r.left + 2, r.top, text, smallFont, ink);
        p.pop();
    }
}

void TFprogrammer::onTimer(int timerId) {
    // Only the flash timer clears the lit button.
    if (timerId != flashTimer) return;
    litButton_ = 0;
    paint();
}
