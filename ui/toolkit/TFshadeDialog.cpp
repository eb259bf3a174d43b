/*
 * Hosts a ShadeUI control set in a popup window, painting through ControlHost into an image that
 * is copied to the window. setUp must run before show or runModal, because it sizes the window and
 * creates the image. runModal hands waiting to the loop pass, presenting changed areas and keeping
 * focus on each pass until the window hides. close stores the result and hides the window, which
 * ends the wait. Input events go to ui_ or host_ and are followed by a partial repaint.
 */
#include "ui/toolkit/TFshadeDialog.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

TFshadeDialog::TFshadeDialog(WindowSystem& windows, TextRasterizer& fonts, LoopPass& loop,
                             const MillisecondClock& clock)
    : windows_(windows), fonts_(fonts), loop_(loop), host_(clock), ui_(host_, fonts, theme_) {
    // The window exists only after construction starts, so it is created and attached here; the
    // background painter captures this.
    window_ = windows_.createPopupWindow(*this);
    ui_.attach(windows_, *window_);
    host_.paintBackground = [this](Painter& p) { ui_.paintBackground(p); };
}

TFshadeDialog::~TFshadeDialog() { host_.clear(); }

void TFshadeDialog::setUp(int width, int height, const std::string& title) {
    // An empty title falls back to applicationTitle.
    ui_.setUp(width, height, title.empty() ? applicationTitle : title, theme_);
    ui_.onClose = [this] {
        // The request is cleared before calling the virtual closeRequested, which a subclass may
        // override to keep the window open.
        ui_.clearCloseRequest();
        closeRequested();
    };
    window_->setCaption(ui_.title());
    image_.create(ui_.width(), ui_.height());
    host_.area = image_.bounds();
    const int x = (windows_.screenWidth() - ui_.width()) / 2;
    const int y = (windows_.screenHeight() - ui_.height()) / 2;
    // Centred on the screen; a dialog larger than the screen has its offset clamped to 0.
    window_->setBounds(std::max(0, x), std::max(0, y), ui_.width(), ui_.height());
    result_ = -1;
}

void TFshadeDialog::show() {
    window_->show();
    paintAll();
    Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
}

int TFshadeDialog::runModal() {
    // A nested call returns −1 without showing or waiting.
    if (waiting_) return -1;  // one wait at a time
    waiting_ = true;
    result_ = -1;
    show();
    // Presenting in the check runs it once per loop pass.
    const bool ended = loop_.runModal([this] {
        presentDirty();
        windows_.keepFocus(*window_);
        return !window_->visible();
    });
    // When the loop's wait reports that it did not end through the check, the result is −1
    // whatever close stored.
    if (!ended) result_ = -1;
    // Hidden again so the window never stays up after a wait that ended for another reason.
    window_->hide();
    waiting_ = false;
    return result_;
}

void TFshadeDialog::close(int result) {
    if (!window_->visible()) return;
    result_ = result;
    window_->hide();
}

bool TFshadeDialog::visible() const { return window_->visible(); }

void TFshadeDialog::helpMessage(const std::vector<std::string>& lines) {
    std::string title;
    std::size_t first = 0;
    // The "title:" prefix is recognised only on the first line; rfind at position 0 tests the
    // prefix, and substr(6) drops its six characters.
    if (!lines.empty() && lines[0].rfind("title:", 0) == 0) {
        title = lines[0].substr(6);
        first = 1;
    }
    const int lineStep = fonts_.lineHeight(ShadeUI::textFont) + 3;
    int widest = 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        widest = std::max(widest, fonts_.textWidth(lines[i], ShadeUI::textFont));
    const int count = static_cast<int>(lines.size() - first);
    // The width is the widest line plus 20-pixel margins on each side, at least 480 and at most
    // the screen. Widest 300 gives 480; widest 600 gives 640.
    const int w = std::min(std::max(widest + 40, 480), windows_.screenWidth());
    // Beyond the lines, 125 pixels hold the title band, margins and the button row.
    const int h = std::min(count * lineStep + 125, windows_.screenHeight());
    setUp(w, h, title);
    ShadeUI& ui = ui_;
    ui.setCell(w - 40, lineStep);
    ui.setX(20);
    ui.setY(ShadeUI::titleBand + 12);
    for (std::size_t i = first; i < lines.size(); ++i) {
        ui.addText(lines[i]);
        ui.moveY(lineStep);
    }
    ui.setCell(buttonWidth, 22);
    // The OK button sits 128 pixels from the right edge and 48 from the bottom.
    ui.setX(w - 128);
    ui.setY(h - 48);
    ui.addButton("OK", okButton);
    ui.onClick = [this](int id) {
        if (id == okButton) close(0);
    };
    // The result is not used; the call simply blocks until the message closes.
    runModal();
}

void TFshadeDialog::presentDirty() {
    if (!image_.isValid()) return;
    // While hidden this only paints into the image; it reaches the window only when the window is
    // visible.
    host_.present(image_, &fonts_, window_->visible() ? window_.get() : nullptr);
}

void TFshadeDialog::paintAll() {
    if (!image_.isValid()) return;
    host_.invalidateAll();
    // Marks everything dirty and paints into the image without copying to any window.
    host_.present(image_, &fonts_, nullptr);
}

void TFshadeDialog::onPaint() {
    if (image_.isValid()) Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
}

void TFshadeDialog::onKeyDown(int keyCode, const InputState& state) {
    // Controls see keys first. Esc closes with −1, and Enter closes with 0 only during a modal
    // wait.
    if (host_.keyDown(keyCode, state)) return;
    if (keyCode == KeyCode::escape) close(-1);
    else if (keyCode == KeyCode::enter && waiting_) close(0);
}

void TFshadeDialog::onKeyUp(int keyCode, const InputState& state) { host_.keyUp(keyCode, state); }

void TFshadeDialog::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    ui_.pointerDown(x, y, button, state);
    presentDirty();
}

void TFshadeDialog::onMouseMove(int x, int y, const InputState& state) {
    ui_.pointerMove(x, y, state);
    presentDirty();
}

void TFshadeDialog::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    ui_.pointerUp(x, y, button, state);
    presentDirty();
}

void TFshadeDialog::onMouseWheel(int x, int y, int steps, const InputState& state) { host_.wheel(x, y, steps, state); }

void TFshadeDialog::onTextInput(const std::string& utf8) {
    host_.textInput(utf8);
    presentDirty();
}

void TFshadeDialog::onTextEditing(const std::string& composition, int cursor) {
    host_.textEditing(composition, cursor);
    presentDirty();
}
