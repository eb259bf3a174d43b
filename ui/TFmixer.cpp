#include "ui/TFmixer.h"

#include <algorithm>

#include "app/Grooveloom.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

constexpr int longFader = 100;
constexpr int shortFader = 50;
constexpr int faderWidth = 40;
constexpr int resetSize = 20;

}  // namespace

TFmixer::TFmixer(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock)
    : TFdialog(windows, fonts, app.loop, clock), app_(app), fonts_(fonts) {}

GrSessionMix& TFmixer::mix() { return app_.core.sessionMix; }

void TFmixer::build() {
    GrSessionMix& m = mix();
    // Widgets follow one another from left to right with the gaps of the layout.
    int x = 29;
    addFader(x, 50, longFader, "%Drums", &m.volDrums);
    x += faderWidth + 15;
    const std::pair<const char*, double*> classes[] = {
        {"kick", &m.mixKick}, {"snare", &m.mixSnare}, {"hi-hat", &m.mixHihat}, {"extra", &m.mixExtra},
        {"ride", &m.mixRide}, {"crash", &m.mixCrash}, {"fx", &m.mixFxCym}};
    int cymbalStart = 0;
    for (const auto& [caption, value] : classes) {
        if (std::string(caption) == "ride") cymbalStart = x;
        addFader(x, 87, shortFader, caption, value);
        x += faderWidth + 15;
    }
    x -= 15;
    resets_[0] = &addPushButton(x + 12, 123, resetSize, "<reset>");
    x += 12 + resetSize + 34;
    addFader(x, 50, longFader, "%Bass", &m.volBass);
    x += faderWidth;
    resets_[1] = &addPushButton(x + 12, 123, resetSize, "<reset>");
    x += 12 + resetSize + 34;
    addFader(x, 50, longFader, "%Chords", &m.volChords);
    x += faderWidth + 15;
    const int layerStart = x;
    for (const auto& [caption, value] :
         {std::pair<const char*, double*>{"a", &m.mixA}, {"b", &m.mixB}, {"c", &m.mixC}}) {
        widgets().addFader(x, 87, shortFader, caption, value, 10);
        x += faderWidth + 15;
    }
    x -= 15;
    resets_[2] = &addPushButton(x + 12, 123, resetSize, "<reset>");
    // A line with its label over each group of three faders: the cymbals and the layers.
    for (const auto& [start, label] : {std::pair<int, const char*>{cymbalStart, "cymbal"}, {layerStart, "layer"}}) {
        constexpr int lineLength = 115, groupWidth = 3 * faderWidth + 2 * 15;
        const int left = start + (groupWidth - lineLength) / 2;
        addLine(left, 84, left + lineLength - 1, 84);
        const int w = fonts_.textWidth(label, FontSpec{11, false});
        addText(left + (lineLength - w) / 2, 66, label);
    }
    const int h = clientHeight;
    addText(24, h - 48 + 4, "Music style's custom mix");
    menuButton_ = &addPushButton(24 + 120 + 40, h - 48, 22, "...");
    onButton = [this](ScButton& b) {
        for (int s = 0; s < 3; ++s)
            if (&b == resets_[s]) reset(s);
        if (&b == menuButton_ && popupMenu) {
            const Rect r = b.rect();
            const int chosen = popupMenu(customMixMenu(), window().x() + r.left, window().y() + r.bottom + 1);
            customMix(chosen);
        }
    };
    onChange = [this](const void* v) { changed(v); };
}

void TFmixer::open() {
    if (!shown()) {
        // The chords reset button ends at 863; the margin of the left side follows it.
        const int w = 863 + 29;
        const int oldX = placed_ ? window().x() : 0, oldY = placed_ ? window().y() : 0;
        setTheme(app_.options.whiteModel ? Theme::shadeSilver() : Theme::shadeDark());
        setUp(w, clientHeight, "Session Mixer", kindMixer, Style::shade);
        build();
        // The close button sits at the right of the bottom row.
        ScButton& close = addPushButton(width() - 128, clientHeight - 48, TFdialog::buttonWidth, "Close");
        close.id = 0;
        auto handler = onButton;
        onButton = [this, handler, &close](ScButton& b) {
            if (&b == &close) {
                hide();
                return;
            }
            handler(b);
        };
        if (!placed_ && mainBounds) {
            const Rect main = mainBounds();
            window().setBounds(main.left + (main.width() - width()) / 2, std::max(0, main.top - 37), width(), height());
            placed_ = true;
        } else if (placed_) {
            window().setBounds(oldX, oldY, width(), height());
        }
    }
    refresh();
    window().show();
    paintAll();
    presentDirty();
}

void TFmixer::hide() {
    if (shown()) close(-1);
}

void TFmixer::refresh() {
    if (!resets_[0]) return;
    for (int s = 0; s < 3; ++s) resets_[s]->setEnabled(!mix().sectionAtDefault(static_cast<GrSessionMix::Section>(s)));
    widgets().redrawAll();
    if (menuButton_) menuButton_->setEnabled(true);
    if (shown()) presentDirty();
}

void TFmixer::retheme() {
    if (!shown()) return;
    hide();
    open();
}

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
    const bool drag = inDrag_;
    inDrag_ = false;
    record(labels[section]);
    inDrag_ = drag;
}

Llist<std::string> TFmixer::customMixMenu() const {
    const bool has = app_.customStyleMixes.has(app_.core.style);
    Llist<std::string> items;
    items.add("Save actual mix as style's custom mix");
    items.add(std::string(has ? "" : "@") + "Load style's custom mix");
    items.add(std::string(has ? "-" : "-@") + "Delete style's custom mix");
    return items;
}

void TFmixer::customMix(int item) {
    const int style = app_.core.style;
    switch (item) {
        case saveMix: app_.customStyleMixes.store(mix(), style); break;
        case loadMix:
            if (!app_.customStyleMixes.apply(style, mix())) return;
            app_.band.applyLevels(false);
            refresh();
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
    inDrag_ = true;
    dragRecorded_ = false;
    TFdialog::onMouseDown(x, y, button, state);
    presentDirty();
}

void TFmixer::onMouseMove(int x, int y, const InputState& state) {
    TFdialog::onMouseMove(x, y, state);
    presentDirty();
}

void TFmixer::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    TFdialog::onMouseUp(x, y, button, state);
    inDrag_ = false;
    dragRecorded_ = false;
    if (shown()) presentDirty();
}
