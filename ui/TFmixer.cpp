/*
 * Builds and runs the session mixer's controls. build lays out faders bound straight to
 * GrSessionMix fields and keeps the three reset buttons in resets_. When a fader moves, ShadeUI's
 * onChange calls changed, which finds the undo label by the field's address, applies the levels
 * for volume fields, refreshes the reset buttons, notifies mixChanged and records history.
 * onMouseDown and onMouseUp bracket each press with inDrag_ and dragRecorded_, which record uses
 * to add one undo entry and then replace it. The "..." button only sets menuPending_; onMouseDown
 * opens the custom-mix menu after the base handler returns. refresh does nothing until open has
 * called build, because resets_ holds null pointers until then.
 */
#include "ui/TFmixer.h"

#include <algorithm>

#include "app/Grooveloom.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

// Lengths in pixels: section volume faders take longFader, the drum class and layer faders
// shortFader; faderWidth is the cell width used for every fader.
constexpr int longFader = 100;
constexpr int shortFader = 50;
constexpr int faderWidth = 40;
constexpr int resetSize = 20;

}  // namespace

TFmixer::TFmixer(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock)
    : TFshadeDialog(windows, fonts, app.loop, clock), app_(app), fonts_(fonts) {}

GrSessionMix& TFmixer::mix() { return app_.core.sessionMix; }

void TFmixer::build() {
    GrSessionMix& m = mix();
    ShadeUI& u = ui();
    // Faders follow one another from left to right, 15 pixels apart; each
    // reset button stands 12 pixels after its section, the next section 34 after that.
    u.setCell(faderWidth, resetSize);
    u.setGap(15);
    // Returns the new button so build can keep it in resets_, where refresh enables or disables
    // it.
    const auto resetButton = [&](int id) {
        u.stepX(12 - u.gap());
        u.setY(123);
        ShadeButton& b = u.addButton("<reset>", id, resetSize);
        u.stepX(resetSize + 34);
        return &b;
    };
    u.setX(29);
    u.setY(50);
    u.addFader(longFader, "Drums", &m.volDrums, 10);
    u.nextCell();
    const std::pair<const char*, double*> classes[] = {
        {"kick", &m.mixKick}, {"snare", &m.mixSnare}, {"hi-hat", &m.mixHihat}, {"extra", &m.mixExtra},
        {"ride", &m.mixRide}, {"crash", &m.mixCrash}, {"fx", &m.mixFxCym}};
    int cymbalStart = 0;
    u.setY(87);
    for (const auto& [caption, value] : classes) {
        // Keeps the x of the ride fader, the first of the three cymbal faders, so the group line
        // can be centred over ride, crash and fx. If no caption is "ride", cymbalStart stays 0.
        if (std::string(caption) == "ride") cymbalStart = u.x();
        u.addFader(shortFader, caption, value, 4);
        u.nextCell();
    }
    resets_[0] = resetButton(resetDrumsId);
    u.setY(50);
    u.addFader(longFader, "Bass", &m.volBass, 10);
    u.nextCell();
    resets_[1] = resetButton(resetBassId);
    u.setY(50);
    u.addFader(longFader, "Chords", &m.volChords, 10);
    u.nextCell();
    // The x of layer fader "a", the first of the three layer faders.
    const int layerStart = u.x();
    u.setY(87);
    for (const auto& [caption, value] :
         {std::pair<const char*, double*>{"a", &m.mixA}, {"b", &m.mixB}, {"c", &m.mixC}}) {
        u.addFader(shortFader, caption, value, 10);
        u.nextCell();
    }
    resets_[2] = resetButton(resetChordsId);
    // A line with its label over each group of three faders: the cymbals and the layers.
    u.setCell(0, 22);
    for (const auto& [start, label] : {std::pair<int, const char*>{cymbalStart, "cymbal"}, {layerStart, "layer"}}) {
        constexpr int lineLength = 115, groupWidth = 3 * faderWidth + 2 * 15;
        // groupWidth = 3 * 40 + 2 * 15 = 150, so with a line of 115 left = start + 35 / 2 = start
        // + 17 (integer division). The label is then centred over the line using the text font's
        // width.
        const int left = start + (groupWidth - lineLength) / 2;
        u.setX(left);
        u.setY(84);
        u.addLine(lineLength);
        u.setX(left + (lineLength - fonts_.textWidth(label, ShadeUI::textFont)) / 2);
        u.setY(66);
        u.addText(label);
    }
    // The bottom row: the custom-mix menu, and "Close" at the right.
    const int h = clientHeight;
    u.setCell(22, 22);
    u.setX(24);
    u.setY(h - 48);
    u.addText("Music style's custom mix");
    u.stepX(120 + 40);
    u.addButton("...", menuId);
    u.setX(width() - 128);
    u.addButton("Close", closeId, buttonWidth);
    u.onClick = [this](int id) { clicked(id); };
    u.onChange = [this](const void* v) { changed(v); };
}

// The reset ids map onto sections by subtracting resetDrumsId (1→0, 2→1, 3→2), the order used by
// resets_ and by the labels in reset.
void TFmixer::clicked(int id) {
    switch (id) {
        case closeId: hide(); break;
        case resetDrumsId:
        case resetBassId:
        case resetChordsId: reset(id - resetDrumsId); break;
        case menuId: menuPending_ = true; break;
        default: break;
    }
}

void TFmixer::open() {
    if (!shown()) {
        // The chords reset button ends at 863; the margin of the left side follows it.
        const int w = 863 + 29;
        // The old position is read before setUp so a window that was placed once comes back where
        // it was. If mainBounds is not set, placed_ stays false and the next open tries the first
        // placement again.
        const int oldX = placed_ ? window().x() : 0, oldY = placed_ ? window().y() : 0;
        setTheme(app_.options.whiteModel ? Theme::shadeSilver() : Theme::shadeDark());
        setUp(w, clientHeight, "Session Mixer");
        build();
        if (!placed_ && mainBounds) {
            const Rect main = mainBounds();
            // Example: main.left 100 and a main width of 1243 give x = 100 + (1243 − 892) / 2 =
            // 275; a main top under 37 puts the mixer at 0.
            window().setBounds(main.left + (main.width() - width()) / 2, std::max(0, main.top - 37), width(), height());
            placed_ = true;
        } else if (placed_) {
            window().setBounds(oldX, oldY, width(), height());
        }
    }
    // Runs on every call, so an already shown window also takes up the current mix.
    refresh();
    show();
    presentDirty();
}

void TFmixer::hide() {
    if (shown()) close(-1);
}

void TFmixer::refresh() {
    // resets_ is filled by build; before the first open this returns at once.
    if (!resets_[0]) return;
    // A reset button is enabled only while its section differs from the default. s runs 0..2 and
    // is cast to a section in the same drums, bass, chords order.
    for (int s = 0; s < 3; ++s) resets_[s]->setEnabled(!mix().sectionAtDefault(static_cast<GrSessionMix::Section>(s)));
    ui().redrawAll();
    if (shown()) presentDirty();
}

void TFmixer::retheme() {
    if (!shown()) return;
    hide();
    open();
}

// Compares addresses with the session mix's fields. Any other pointer gives an empty string, which
// changed takes as "not a mixer value".
std::string TFmixer::labelOf(const void* v) const {
    const GrSessionMix& m = app_.core.sessionMix;
    if (v == &m.volDrums) return "adjust drums volume";
    const std::pair<const double*, const char*> classes[] = {{&m.mixKick, "kick drum"},   {&m.mixSnare, "snare drum"},
                                                             {&m.mixHihat, "hi-hat"},     {&m.mixExtra, "extra perc."},
                                                             {&m.mixRide, "ride cymbal"}, {&m.mixCrash, "crash cymbal"},
                                                             {&m.mixFxCym, "fx cymbal"}};
    for (const auto& [field, name] : classes)
        if (v == field) return std::string("adjust velocity of ") + name;
    if (v == &m.volBass) return "adjust bass volume";
    if (v == &m.volChords) return "adjust chords volume";
    if (v == &m.mixA) return "adjust volume of layer a";
    if (v == &m.mixB) return "adjust volume of layer b";
    if (v == &m.mixC) return "adjust volume of layer c";
    return {};
}

void TFmixer::record(const std::string& label) {
    // One step per drag: the first change of a drag adds the entry, the
    // following ones replace it (the labels agree).
    app_.history.record("Mixer - " + label, inDrag_ && dragRecorded_);
    if (inDrag_) dragRecorded_ = true;
}

void TFmixer::changed(const void* v) {
    const GrSessionMix& m = mix();
    const std::string label = labelOf(v);
    if (label.empty()) return;
    // Drum-class values act on the next drum notes; the others are volumes.
    const bool level =
        v == &m.volDrums || v == &m.volBass || v == &m.volChords || v == &m.mixA || v == &m.mixB || v == &m.mixC;
    if (level) app_.band.applyLevels(false);
    refresh();
    if (mixChanged) mixChanged();
    record(label);
}

void TFmixer::reset(int section) {
    static const char* labels[] = {"reset drums", "reset bass", "reset chords"};
    mix().resetSection(static_cast<GrSessionMix::Section>(section));
    app_.band.applyLevels(false);
    refresh();
    if (mixChanged) mixChanged();
    // The reset click arrives inside onMouseDown while inDrag_ is true. Clearing it gives the
    // reset its own entry; restoring it keeps the press's drag state for onMouseUp.
    const bool drag = inDrag_;
    inDrag_ = false;
    record(labels[section]);
    inDrag_ = drag;
}

Llist<std::string> TFmixer::customMixMenu() const {
    const bool has = app_.customStyleMixes.has(app_.core.style);
    Llist<std::string> items;
    items.add("Save actual mix as style's custom mix");
    // The "@" goes on the load and delete texts only when the style has no custom mix. customMix
    // checks the style again, so a chosen disabled entry still does nothing.
    items.add(std::string(has ? "" : "@") + "Load style's custom mix");
    items.add(std::string(has ? "-" : "-@") + "Delete style's custom mix");
    return items;
}

void TFmixer::customMix(int item) {
    // The items are indexed in the order customMixMenu adds them. A dismissed menu (−1) takes the
    // default case and returns without calling mixChanged.
    const int style = app_.core.style;
    switch (item) {
        case saveMix: app_.customStyleMixes.store(mix(), style); break;
        case loadMix:
            // apply reports failure, for example when no mix is stored for the style; then nothing
            // is refreshed or recorded.
            if (!app_.customStyleMixes.apply(style, mix())) return;
            app_.band.applyLevels(false);
            refresh();
            // The menu runs from inside onMouseDown, where inDrag_ is true; clearing it makes the
            // load a separate entry rather than a replacement.
            inDrag_ = false;
            record("load style's custom mix");
            break;
        case deleteMix:
            if (!app_.customStyleMixes.has(style)) return;
            app_.customStyleMixes.remove(style);
            break;
        default: return;
    }
    if (mixChanged) mixChanged();
}

void TFmixer::onKeyDown(int keyCode, const InputState& state) {
    if (keyCode == KeyCode::escape) {
        hide();
        return;
    }
    // Shortcuts keep working while the mixer has the focus.
    if (passKey) passKey(keyCode, state);
}

void TFmixer::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    // The flags are set before the base handler so fader changes made during this press count as
    // one drag whose first change adds the entry.
    inDrag_ = true;
    dragRecorded_ = false;
    menuPending_ = false;
    TFshadeDialog::onMouseDown(x, y, button, state);
    if (menuPending_) {
        // The menu takes the pointer: the "..." button is let up first.
        menuPending_ = false;
        // r is the captured control's rectangle, the "..." button, or a point at the press. The
        // menu opens one pixel below its bottom-left corner, turned into screen coordinates by the
        // window's position.
        const Rect r = host().captured() ? host().captured()->rect() : Rect{x, y, x, y};
        // The release at (−1, −1) lies outside the client area. presentDirty then shows the
        // released button before popupMenu runs.
        host().pointerUp(-1, -1, MouseButton::Left, {});
        presentDirty();
        if (popupMenu) customMix(popupMenu(customMixMenu(), window().x() + r.left, window().y() + r.bottom + 1));
    }
}

void TFmixer::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    // The base handler runs first, so a change it reports on release still belongs to the drag.
    TFshadeDialog::onMouseUp(x, y, button, state);
    inDrag_ = false;
    dragRecorded_ = false;
}
