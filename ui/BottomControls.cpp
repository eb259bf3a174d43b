/*
 * Builds the bottom strip of the main display (volume and tempo faders, reset and sound toggles,
 * plus and minus buttons) as widgets bound to fields of values_. The widgets change those fields
 * in place, and onChange passes the changed field's address to changed, which maps it to an Action
 * for onAction. sync overwrites values_ from the outside, and widgetOf finds a widget by the same
 * field addresses. Pointer calls turn integer buttons into MouseButton values and forward them to
 * host_, and paint draws the host's visible controls. build must run before pointer events or
 * paint have anything to act on.
 */
#include "ui/BottomControls.h"

#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Painter.h"

namespace {

// Each fader gets ten ticks.
constexpr int faderTicks = 10;

}  // namespace

BottomControls::BottomControls(const MillisecondClock& clock) : host_(clock), widgets_(host_, Theme::silver()) {}

void BottomControls::build(const MainLayout& layout, const Theme& theme) {
    // Clearing first lets build run again for a new layout or theme without doubling the widgets.
    widgets_.clear();
    widgets_.setTheme(theme);
    // captions and values match layout.faders by index, so the layout must list at most five
    // faders, in this order.
    const char* captions[] = {"Master", "Drums", "Bass", "Chords", "Tempo"};
    // The widgets keep pointers into values_. sync assigns into the same object, so those pointers
    // stay valid.
    double* values[] = {&values_.master, &values_.drums, &values_.bass, &values_.chords, &values_.tempo};
    for (std::size_t i = 0; i < layout.faders.size(); ++i) {
        const Rect& r = layout.faders[i];
        widgets_.addFader(r.left, r.top, MainLayout::faderLength, captions[i], values[i], faderTicks);
    }
    auto toggle = [this](const Rect& r, const char* caption, bool* flag) {
        widgets_.addToggle(r.left, r.top, r.width(), r.height(), caption, flag);
    };
    toggle(layout.soundButton, "<sound>", &values_.muted);
    toggle(layout.volumeReset, "<reset>", &values_.volumesAtDefault);
    toggle(layout.tempoReset, "<reset>", &values_.tempoAtStyle);
    // Plus and minus act on the press (the display's own rule); as push
    // buttons here they show pressed while held.
    auto push = [this](const Rect& r, const char* caption) {
        widgets_.addButton(r.left, r.top, r.width(), r.height(), caption);
    };
    push(layout.tempoPlus, "<plus>");
    push(layout.tempoMinus, "<minus>");
    // The key controls are built only when the layout has a place for them.
    if (layout.keyReset != Rect::none()) {
        toggle(layout.keyReset, "<reset>", &values_.keyAtZero);
        push(layout.keyPlus, "<plus>");
        push(layout.keyMinus, "<minus>");
    }
    widgets_.onChange = [this](const void* v) { changed(v); };
}

void BottomControls::sync(const Values& values) { values_ = values; }

// This maps the action to its field's address, then searches faders and then buttons for a widget
// bound to it. It returns null when none is found, for example ResetKeyShift when the layout had
// no key controls.
const ScControl* BottomControls::widgetOf(Action action) const {
    const void* variable = nullptr;
    switch (action) {
        case Action::MasterVolume: variable = &values_.master; break;
        case Action::DrumsVolume: variable = &values_.drums; break;
        case Action::BassVolume: variable = &values_.bass; break;
        case Action::ChordsVolume: variable = &values_.chords; break;
        case Action::Tempo: variable = &values_.tempo; break;
        case Action::Mute: variable = &values_.muted; break;
        case Action::ResetVolumes: variable = &values_.volumesAtDefault; break;
        case Action::ResetTempo: variable = &values_.tempoAtStyle; break;
        case Action::ResetKeyShift: variable = &values_.keyAtZero; break;
    }
    for (const auto& f : widgets_.faders())
        if (f->variable() == variable) return f.get();
    for (const auto& b : widgets_.buttons())
        if (b->variable() == variable) return b.get();
    return nullptr;
}

void BottomControls::changed(const void* v) {
    // With no listener, a change stays only in values_.
    if (!onAction) return;
    if (v == &values_.master) onAction(Action::MasterVolume, values_.master);
    else if (v == &values_.drums) onAction(Action::DrumsVolume, values_.drums);
    else if (v == &values_.bass) onAction(Action::BassVolume, values_.bass);
    else if (v == &values_.chords) onAction(Action::ChordsVolume, values_.chords);
    else if (v == &values_.tempo) onAction(Action::Tempo, values_.tempo);
    else if (v == &values_.muted) onAction(Action::Mute, 0);
    // A reset button acts on every click, lit or not; the next sync shows the result.
    else if (v == &values_.volumesAtDefault) onAction(Action::ResetVolumes, 0);
    else if (v == &values_.tempoAtStyle) onAction(Action::ResetTempo, 0);
    else if (v == &values_.keyAtZero) onAction(Action::ResetKeyShift, 0);
}

bool BottomControls::pointerDown(int x, int y, int button) {
    InputState state;
    // Button 1 is left, 2 is right, and any other number is middle; the left-held state is set
    // only for button 1.
    state.leftButton = button == 1;
    const MouseButton b = button == 1 ? MouseButton::Left : button == 2 ? MouseButton::Right : MouseButton::Middle;
    return host_.pointerDown(x, y, b, state);
}

void BottomControls::pointerMove(int x, int y) {
    InputState state;
    // A move is always reported with the left button held, treating it as part of a left-button
    // drag such as moving a fader.
    state.leftButton = true;
    host_.pointerMove(x, y, state);
}

bool BottomControls::pointerUp(int x, int y, int button) {
    const MouseButton b = button == 1 ? MouseButton::Left : button == 2 ? MouseButton::Right : MouseButton::Middle;
    // Release is reported with an empty input state, so no button counts as still held.
    return host_.pointerUp(x, y, b, InputState{});
}

void BottomControls::paint(Limage& img, TextRasterizer& fonts) const {
    Painter p(img, &fonts);
    for (const Control* c : host_.controls()) {
        if (!c->visible()) continue;
        // Each control paints inside its own rect. The push and pop around it return the painter
        // to its base state before the next control.
        p.push(c->rect());
        c->paint(p);
        p.pop();
    }
}
