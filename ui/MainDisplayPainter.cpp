/*
 * Paints the main display into an image: the window surface, the title strip with menu titles and
 * window glyphs, the main panel, and, when the model has a session core, the session panel, the
 * fields, the page area and the bottom band. drawAll runs these in order, so later draws paint
 * over earlier ones, and every draw reads the shared layout_, img_ and fonts_ members. The static
 * text helpers format the tuning frequency, the clock and the key shift for those draws. Colours
 * follow Options: the white model gives a silver surface with dark ink, the other model a dark
 * surface with light ink, and a null Options reads as the white model.
 */
#include "ui/MainDisplayPainter.h"

#include <cmath>
#include <cstdio>

#include "files/Options.h"
#include "model/ChordTypes.h"
#include "model/GrCore.h"
#include "styles/Styles.h"
#include "ui/DisplayColours.h"
#include "ui/DisplayGlyphs.h"
#include "ui/NoteVisualizerPainter.h"
#include "ui/PageAreaPainter.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

constexpr int silver = Colours::make(192, 192, 192);
constexpr int darkSurface = Colours::make(70, 72, 78);
constexpr int ink = Colours::make(40, 40, 44);
constexpr int white = Colours::make(255, 255, 255);
constexpr int lamp = Colours::make(255, 196, 64);
// Indexed with the menu number in drawTitleStrip, so it must hold at least MainLayout::menuCount
// captions, in the order of layout_.menuTitles.
constexpr char const* menuTitles[] = {"File", "Edit", "Play", "Options", "Help"};

// A null Options counts as the white model, so a display without a session still gets the silver
// surface and dark ink.
int surface(const Options* o) { return !o || o->whiteModel ? silver : darkSurface; }
int surfaceInk(const Options* o) { return !o || o->whiteModel ? ink : Colours::make(220, 220, 224); }

/// The session panel: a shade lighter than the display's face.
int panelColour() { return Colours::scale(PageAreaPainter::background(), 1.45); }

}  // namespace

int MainDisplayPainter::textColour(const Options& o) { return DisplayColours::textColour(o.displayTextColor); }

std::string MainDisplayPainter::masterTuneText(int cents, int semitones, char separator) {
    // The reference pitch is 440 Hz moved by cents plus 100 cents per semitone: cents 0 and
    // semitones 1 give 440 × 2^(1/12) ≈ 466.1638, cut to 46616 hundredths, which prints as "466.16
    // Hz" with a '.' separator.
    const double hz = 440.0 * std::pow(2.0, (cents + 100.0 * semitones) / 1200.0);
    // Cut to hundredths; the small guard keeps 440 × 2^0 from reading as 439.99.
    const long hundredths = static_cast<long>(hz * 100.0 + 1e-7);
    char buffer[32];
    // %02ld keeps the leading zero of the fraction, so 440.05 Hz prints as "440.05" and not
    // "440.5".
    std::snprintf(buffer, sizeof buffer, "%ld%c%02ld Hz", hundredths / 100, separator, hundredths % 100);
    return buffer;
}

std::string MainDisplayPainter::clockText(double seconds) {
    // Negative times clamp to zero and fractions of a second are dropped.
    const int s = seconds < 0 ? 0 : static_cast<int>(seconds);
    char buffer[16];
    // Minutes wrap at 100 so the field stays two digits: 6005 s gives 100 minutes and 5 s, shown
    // as "00:05".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", (s / 60) % 100, s % 60);
    return buffer;
}

std::string MainDisplayPainter::keyShiftText(int key) {
    // Folds any key, negatives included, into 0..11: −1 becomes 11 and 25 becomes 1.
    key = ((key % 12) + 12) % 12;
    if (key == 0) return "";
    // Shifts above six semitones read as downward ones: 11 shows as −1 and 7 as −5, while 6 stays
    // +6.
    const int shown = key > 6 ? key - 12 : key;
    // The text starts with five spaces, and positive shifts carry an explicit plus: 3 gives "
    // shift +3".
    return std::string("     ") + "shift " + (shown > 0 ? "+" : "") + std::to_string(shown);
}

void MainDisplayPainter::drawAll(const MainDisplayModel& model, const DisplayState& state, int openMenu) {
    // The clip is reset so the surface fill covers the whole image whatever clip an earlier paint
    // set.
    img_.resetClip();
    img_.fill(surface(model.options));
    drawTitleStrip(state, openMenu);
    const Rect& p = layout_.mainPanel;
    img_.fillRect(p, PageAreaPainter::background());
    // The frame lies one pixel outside the panel on every side, so the panel fill does not cover
    // it.
    img_.frameRect({p.left - 1, p.top - 1, p.right + 1, p.bottom + 1}, Colours::make(96, 98, 104));
    // Without a core only the surface, title strip and empty panel are drawn; every draw below
    // dereferences model.core and model.options, so a model with a core must carry options.
    if (!model.core) return;
    drawSessionPanel(model, state);
    drawFields(model, state);
    drawPageArea(model, state);
    drawBottomPanel(model);
}

void MainDisplayPainter::drawTitleStrip(const DisplayState& state, int openMenu) {
    const Rect& t = layout_.titleStrip;
    // The strip shades from light at the top to darker at the bottom, with a darker rule on its
    // last row.
    img_.gradient(t.left, t.top, t.right, t.bottom - 1, Colours::make(226, 226, 228), Colours::make(176, 176, 180),
                  false);
    img_.drawLine(t.left, t.bottom, t.right, t.bottom, Colours::make(120, 120, 124));
    const FontSpec nameFont{21, true};
    const std::string product = "Grooveloom";
    const int nw = fonts_.textWidth(product, nameFont);
    // The product name is centred on x = width − 211, using its measured width.
    img_.drawText(fonts_, layout_.width - 211 - nw / 2, 13, product, nameFont, Colours::make(70, 70, 78));
    const FontSpec font{11, false};
    for (int i = 0; i < MainLayout::menuCount; ++i) {
        const Rect& r = layout_.menuTitles[static_cast<std::size_t>(i)];
        // A title shows the light plate while it is hovered or while its menu is open.
        if (i == state.hoveredMenuTitle || i == openMenu)
            DisplayGlyphs::fillRoundRect(img_, r, 3, Colours::make(250, 250, 252));
        img_.drawText(fonts_, layout_.menuTextX[static_cast<std::size_t>(i)], 23, menuTitles[i], font, ink);
        // Every title except the first gets a separator one pixel left of its rectangle.
        if (i > 0) {
            const int x = r.left - 1;
            img_.drawLine(x, 24, x, 35, Colours::make(150, 150, 154));
        }
    }
    const int cy = layout_.titleRowCentreY;
    const int mx = layout_.width - 40, cx = layout_.width - 22;
    const int idle = Colours::make(70, 70, 74);
    // hoveredGlyph 1 lights the minimize bar white on a grey plate; 2 turns the close cross red.
    const int minimizeColour = state.hoveredGlyph == 1 ? white : idle;
    const int closeColour = state.hoveredGlyph == 2 ? Colours::make(230, 60, 50) : idle;
    if (state.hoveredGlyph == 1)
        DisplayGlyphs::fillRoundRect(img_, layout_.minimizeGlyph, 3, Colours::make(130, 130, 136));
    img_.fillRect({mx - 4, cy + 3, mx + 4, cy + 4}, minimizeColour);
    // Each diagonal is drawn twice, one pixel apart, giving a cross two pixels thick.
    for (int d = 0; d < 2; ++d) {
        img_.drawLine(cx - 4 + d, cy - 4, cx + 4 + d, cy + 4, closeColour);
        img_.drawLine(cx + 4 + d, cy - 4, cx - 4 + d, cy + 4, closeColour);
    }
}

void MainDisplayPainter::drawOptionBox(const Rect& r, const std::string& text, int textColour, bool lit) {
    // Rect::none() marks an option the layout left out, and nothing is drawn for it.
    if (r == Rect::none()) return;
    const int base = DisplayColours::baseColour(textColour);
    // A lit box uses a brighter shade of the base colour (0.75 against 0.38), and its centred text
    // turns white.
    DisplayGlyphs::fillRoundRect(img_, r, 2, Colours::scale(base, lit ? 0.75 : 0.38));
    const FontSpec font{10, false};
    const int w = fonts_.textWidth(text, font);
    img_.drawText(fonts_, r.left + (r.width() - w) / 2, r.top + (r.height() - fonts_.lineHeight(font)) / 2, text, font,
                  lit ? white : textColour);
}

void MainDisplayPainter::drawSessionPanel(const MainDisplayModel& model, const DisplayState& state) {
    const Options& o = *model.options;
    const GrCore& core = *model.core;
    const int text = textColour(o);
    const Rect& p = layout_.sessionPanel;
    // The page background is painted two pixels past the panel first, so the corners outside the
    // rounded fill show that background and no older pixels.
    img_.fillRect({p.left - 2, p.top - 2, p.right + 2, p.bottom + 2}, PageAreaPainter::background());
    DisplayGlyphs::fillRoundRect(img_, p, 6, panelColour());
    const FontSpec captionFont{11, false};
    const int cw = img_.drawText(fonts_, 45, 79, "Session", captionFont, Colours::scale(text, 0.8));
    DisplayGlyphs::triangleDown(img_, 45 + cw + 4, 84, 4, Colours::scale(text, 0.8));
    // An empty file name shows as "NEW".
    const std::string name = model.sessionName.empty() ? std::string("NEW") : model.sessionName;
    img_.drawText(fonts_, 44, 89, name, FontSpec{27, false}, text);

    static const char* const repeatNames[] = {"Repeat All", "Repeat Page", "Repeat Off"};
    const int repeat = static_cast<int>(core.loopMode);
    // A loop mode outside 0..2 shows as "Repeat All"; the precount below likewise falls back to
    // index 0.
    drawOptionBox(layout_.repeatField, repeatNames[repeat >= 0 && repeat <= 2 ? repeat : 0], text, false);
    static const char* const precountNames[] = {"Off", "1", "2"};
    drawOptionBox(
        layout_.precountField,
        std::string("Precount ") + precountNames[o.precountMode >= 0 && o.precountMode <= 2 ? o.precountMode : 0], text,
        o.precountMode != 0);
    const Rect& tone = layout_.referenceToneButton;
    // The tone button is an empty box with a tuning fork and the current reference frequency over
    // it.
    drawOptionBox(tone, "", text, false);
    DisplayGlyphs::tuningFork(img_, tone.left + 5, tone.top, text);
    const std::string hz = masterTuneText(o.masterTune_cents, o.masterTune_semitones, model.decimalSeparator);
    img_.drawText(fonts_, tone.left + 15, tone.top + (tone.height() - fonts_.lineHeight({10, false})) / 2, hz,
                  {10, false}, text);
    if (layout_.transposingField != Rect::none()) {
        // Only the first two characters of the chosen transpose text appear after "Tr. Instr.".
        const std::string key = Options::choiceText(o.visualTransposeChoices, o.visualTranspose).substr(0, 2);
        drawOptionBox(layout_.transposingField, "Tr. Instr. " + key, text, o.visualTranspose != 0);
    }
    for (int i = 0; i < MainLayout::linkCount; ++i) {
        const Rect& r = layout_.links[static_cast<std::size_t>(i)];
        if (r == Rect::none()) continue;
        // A link lights while the pointer is inside it; link 0 reads "File" and link i reads "File
        // i+1".
        const bool lit = r.contains(state.pointerX, state.pointerY);
        drawOptionBox(r, i == 0 ? std::string("File") : "File " + std::to_string(i + 1), text, lit);
    }
    drawTimeDisplay(model);
    drawVisualizer(model, state, true);
}

void MainDisplayPainter::drawTimeDisplay(const MainDisplayModel& model) {
    const Rect& r = layout_.timeDisplay;
    img_.fillRect(r, panelColour());
    // The area is cleared before the option check, so turning the time off blanks any old text;
    // the text is right-aligned to the area.
    if (!model.options->displayTime) return;
    const std::string t = clockText(model.positionSeconds) + " / " + clockText(model.totalSeconds);
    const FontSpec font{10, false};
    img_.drawText(fonts_, r.right - fonts_.textWidth(t, font), r.top, t, font,
                  Colours::scale(textColour(*model.options), 0.85));
}

Rect MainDisplayPainter::drawVisualizer(const MainDisplayModel& model, const DisplayState& state, bool sideLabels) {
    const Options& o = *model.options;
    // Returns Rect::none() when note visualizing is off or the model has no visualizer; otherwise
    // the painter's result.
    if (!o.visualizeNotes || !model.visualizer) return Rect::none();
    NoteVisualizerPainter painter(img_, fonts_, layout_.mainPanel.right, layout_.mainPanel.top);
    VisualizerLook look;
    look.kind = o.visualizeMode;
    look.textColour = textColour(o);
    look.visualTranspose = o.visualTranspose;
    look.showC4 = o.noteVisualizer_keyboard_showC4;
    look.showVisualTranspose = o.noteVisualizer_keyboard_showVisualTranspose;
    look.highlightMode = o.noteVisualizer_splitNotes_highlightMode;
    look.sharpFlatMode = model.core->sharpFlatMode;
    look.sideLabels = sideLabels;
    const Rect area = painter.region(look.kind);
    // The band behind the keys is the panel's own face.
    img_.fillRect({area.left, area.top, area.right, area.bottom}, panelColour());
    // The open selector's rectangle goes to the visualizer painter; with no selector open it gets
    // Rect::none().
    const Rect panel = state.selector != SelectorKind::None ? state.selectorRect : Rect::none();
    return painter.draw(*model.visualizer, model.visualizerView, look, panel);
}

void MainDisplayPainter::drawField(const Rect& r, const std::string& caption, const std::string& value, int text) {
    const int base = DisplayColours::baseColour(text);
    img_.fillRect(r, PageAreaPainter::background());
    DisplayGlyphs::fillRoundRect(img_, r, 4, Colours::scale(base, 0.22));
    img_.drawText(fonts_, r.left + 7, r.top + 2, caption, FontSpec{10, false}, Colours::scale(text, 0.7));
    img_.drawText(fonts_, r.left + 7, r.top + 13, value, FontSpec{17, false}, text);
}

void MainDisplayPainter::drawFields(const MainDisplayModel& model, const DisplayState& state) {
    const GrCore& core = *model.core;
    const int text = textColour(*model.options);
    // A shown style of 0 or more is taken instead of the session's style; without a style table
    // the name is empty.
    const std::string styleName =
        model.styles
            ? model.styles->headerAt(model.styles->indexOf(model.shownStyle >= 0 ? model.shownStyle : core.style)).name
            : "";
    drawField(layout_.styleField, "Style", styleName, text);
    drawField(layout_.tempoField, "Tempo", std::to_string(core.tempo()) + " BPM", text);
    drawField(layout_.keyField, "Key", keyShiftText(core.key), text);
    // The spelling's sign, 16 pixels below the field's corner.
    const Rect& k = layout_.keyField;
    // While the key shift selector is open the sign grows by 1.35, from 14 to 18.9 pixels high.
    const double scale = state.selector == SelectorKind::KeyShift ? 1.35 : 1.0;
    const double h = 14 * scale;
    // sharpFlatMode 1 draws a sharp; any other value draws a flat one pixel further right.
    if (core.sharpFlatMode == 1) DisplayGlyphs::sharp(img_, k.left + 9, k.top + 16, h, text);
    else DisplayGlyphs::flat(img_, k.left + 10, k.top + 16, h, text);
}

void MainDisplayPainter::drawPageArea(const MainDisplayModel& model, const DisplayState& state) {
    const GrCore& core = *model.core;
    PageAreaPainter painter(img_, fonts_, *model.types, layout_);
    PageAreaView view;
    view.core = &core;
    view.options = model.options;
    view.state = &state;
    view.textColour = textColour(*model.options);
    view.playTick = model.playTick;
    view.soundingChord = model.soundingChord;
    view.barsBeforeSlot = model.barsBeforeSlot;
    // The page geometry comes from the page holding the shown slot, the 3/4 flag, the page count
    // and whether a chord is being resized (resizeChord ≥ 0); the chord area is drawn before the
    // sequence strip.
    const PageGeometry page(layout_, core.pageOfSlot(core.shownSlot), core.isThreeFour(), core.pageSequence.count(),
                            state.resizeChord >= 0);
    painter.drawChordArea(view, page);
    painter.drawSequenceStrip(view, page);
}

Theme MainDisplayPainter::bottomTheme(const Options* o) {
    // A null Options gives the silver theme; lit buttons always use the lamp colour, and the white
    // model also sets its own button face and edge.
    Theme t = !o || o->whiteModel ? Theme::silver() : Theme::dark();
    t.background = surface(o);
    t.text = surfaceInk(o);
    t.buttonLit = lamp;
    if (!o || o->whiteModel) {
        t.buttonFace = Colours::make(214, 214, 218);
        t.edge = Colours::make(110, 112, 118);
    }
    return t;
}

void MainDisplayPainter::drawBottomPanel(const MainDisplayModel& model) {
    const GrCore& core = *model.core;
    const Options& o = *model.options;
    const Rect& band = layout_.bottomBand;
    img_.fillRect(band, surface(model.options));
    // Two lines one pixel apart, darker then lighter than the surface, draw a groove across the
    // band, 30 pixels in from each side.
    img_.drawLine(band.left + 30, band.top + 6, band.right - 30, band.top + 6,
                  Colours::scale(surface(model.options), 0.8));
    img_.drawLine(band.left + 30, band.top + 7, band.right - 30, band.top + 7,
                  Colours::scale(surface(model.options), 1.12));

    // The faders and buttons are widgets (`BottomPanel`), drawn over this band.
    (void)core;
    // The "Key Shift" caption is centred over its rectangle only when the option is on and the
    // layout placed it.
    if (o.keyShiftButtons && layout_.keyLabel != Rect::none()) {
        const FontSpec font{11, false};
        const std::string label = "Key Shift";
        img_.drawText(fonts_, layout_.keyLabel.centreX() - fonts_.textWidth(label, font) / 2, layout_.keyLabel.top,
                      label, font, surfaceInk(model.options));
    }

    // The play button: a ring, a face lit green while playing, sunk while held.
    const int r = MainLayout::playRadius;
    const int x = layout_.playX, y = layout_.playY;
    // A darker ellipse two pixels lower acts as the button's shadow, and a grey disc forms the
    // ring over it.
    img_.fillEllipse(x - r, y - r + 2, x + r + 1, y + r + 3, Colours::scale(surface(model.options), 0.72));
    img_.fillEllipse(x - r, y - r, x + r + 1, y + r + 1, Colours::make(84, 86, 92));
    const int faceTop = model.playing ? Colours::make(140, 236, 120) : Colours::make(246, 246, 248);
    const int faceBottom = model.playing ? Colours::make(40, 150, 50) : Colours::make(182, 184, 190);
    const int inner = r - 3;
    const int shift = model.playPressed ? 1 : 0;
    // The face is filled row by row with half width √(inner² − dy²): with inner 10, row dy = 6
    // spans 8 pixels each side; t runs from 0 at the top row to 1 at the bottom, and a press
    // reverses the shading.
    for (int dy = -inner; dy <= inner; ++dy) {
        const double t = (dy + inner) / (2.0 * inner);
        const int c = model.playPressed ? Colours::mix(faceBottom, faceTop, t) : Colours::mix(faceTop, faceBottom, t);
        const int half = static_cast<int>(std::sqrt(static_cast<double>(inner * inner - dy * dy)));
        img_.drawLine(x - half, y + dy, x + half, y + dy, c);
    }
    const int glyph = model.playing ? Colours::make(20, 70, 20) : Colours::make(60, 62, 68);
    // The triangle sits two pixels right of the centre and moves one more pixel right and down
    // while the button is held.
    DisplayGlyphs::playTriangle(img_, x + 2 + shift, y + shift, 20, glyph);
}
