/*
 * The program's own drawn file dialog: a fixed 640 by 420 layout of three list boxes, a name field
 * and three buttons, all registered with a ControlHost that paints into an off-screen image and
 * presents it to a popup window. `prepare` binds a FileDialogModel and fills the lists from it;
 * `run` shows the window and waits until `finish` clears `open_`, using either the program loop's
 * modal passes or a local event loop. The list callbacks, keys and buttons forward to the model
 * and call `showFolder` after any folder change. `accept` turns the model's Outcome into
 * finishing, asking or reporting, and `run` drops the model pointer before it returns.
 */
#include "ui/toolkit/FileDialog.h"

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

/// A push button of the dialog: a framed caption that acts on release over it.
class FileDialog::Button : public Control {
public:
    Button(const Rect& r, std::string caption, std::function<void()> action)
        : Control(r), caption_(std::move(caption)), action_(std::move(action)) {}
    void setCaption(std::string caption) {
        caption_ = std::move(caption);
        invalidate();
    }
    void paint(Painter& p) const override {
        const Rect all = Rect::make(0, 0, width() - 1, height() - 1);
        // The pressed look needs both capture and the pointer still over the button, so dragging
        // off a held button shows it raised again.
        const bool down = captured() && pressedInside_;
        p.gradient(all, down ? Colours::make(204, 228, 247) : Colours::make(253, 253, 253),
                   down ? Colours::make(190, 215, 240) : Colours::make(225, 225, 225), false);
        p.frameRect(all, hovered() || down ? Colours::make(0, 120, 215) : Colours::make(173, 173, 173));
        const FontSpec font{11, false};
        const int w = p.textWidth(caption_, font);
        // Centres the caption: for a button 76 wide and a caption 30 wide, the text starts at x
        // 23.
        p.text((width() - w) / 2, (height() - p.lineHeight(font)) / 2, caption_, font, textColour);
    }
    // Only the left button presses; returning true tells the host the press was handled here.
    bool pointerDown(const PointerEvent& e) override {
        if (e.button != MouseButton::Left) return false;
        pressedInside_ = true;
        invalidate();
        return true;
    }
    void pointerMove(const PointerEvent& e) override {
        const bool inside = e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height();
        // Repaints only when a captured pointer crosses the button's edge, not on every move.
        if (captured() && inside != pressedInside_) {
            pressedInside_ = inside;
            invalidate();
        }
    }
    void pointerUp(const PointerEvent& e) override {
        const bool inside = e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height();
        pressedInside_ = false;
        invalidate();
        // The action runs only for a release over the button, so releasing outside abandons the
        // press.
        if (inside && action_) action_();
    }
    void hoverChanged(bool) override { invalidate(); }

private:
    std::string caption_;
    std::function<void()> action_;
    bool pressedInside_ = false;
};

namespace {

// Vertical layout in dialog pixels: the lists span y 78 to 337, the name field starts at 348 and
// the button row at 386, each 21 pixels high.
constexpr int listTop = 78;
constexpr int listBottom = 337;
constexpr int nameTop = 348;
constexpr int buttonTop = 386;
const FontSpec labelFont{11, false};
const FontSpec titleFont{12, true};

}  // namespace

FileDialog::FileDialog(WindowSystem& windows, TextRasterizer& fonts, TextServices& services,
                       const MillisecondClock& clock, FileDialogHost host)
    : windows_(windows),
      fonts_(fonts),
      dialogHost_(std::move(host)),
      host_(clock),
      places_(fonts, clock),
      folders_(fonts, clock),
      files_(fonts, clock),
      name_(fonts, services, false) {
    image_.create(dialogWidth, dialogHeight, true);
    // The host calls this before painting the controls, so the band, frame and labels sit under
    // them.
    host_.paintBackground = [this](Painter& p) { paintBackground(p); };
    places_.setRect(Rect::make(12, listTop, 131, listBottom));
    folders_.setRect(Rect::make(140, listTop, 319, listBottom));
    files_.setRect(Rect::make(328, listTop, 627, listBottom));
    name_.setRect(Rect::make(92, nameTop, 627, nameTop + 21));
    upButton_ = std::make_unique<Button>(Rect::make(552, 32, 627, 53), "Up", [this] { up(); });
    acceptButton_ =
        std::make_unique<Button>(Rect::make(416, buttonTop, 519, buttonTop + 21), "Open", [this] { accept(); });
    cancelButton_ =
        std::make_unique<Button>(Rect::make(528, buttonTop, 627, buttonTop + 21), "Cancel", [this] { cancel(); });
    // Registers every control with the host, which then routes painting and input to them.
    for (Control* c : std::initializer_list<Control*>{&places_, &folders_, &files_, &name_, upButton_.get(),
                                                      acceptButton_.get(), cancelButton_.get()})
        host_.add(*c);

    places_.onSelect = [this](int i) {
        // A negative index is a cleared selection, as `prepare` sets; a bookmark folder that
        // cannot be read leaves the lists unchanged.
        if (!model_ || i < 0) return;
        if (model_->openFolder(model_->bookmarks()[static_cast<std::size_t>(i)].folder)) showFolder();
    };
    folders_.onActivate = [this](int i) {
        if (model_ && model_->into(model_->folders()[static_cast<std::size_t>(i)])) showFolder();
    };
    files_.onSelect = [this](int i) {
        // Choosing a file copies its name into the field, so a following accept or activation uses
        // it.
        if (model_ && i >= 0) name_.setText(model_->files()[static_cast<std::size_t>(i)]);
    };
    files_.onActivate = [this](int) { accept(); };
}

// `host_` is declared before the controls and so is destroyed after them; clearing it here drops
// its references to them first.
FileDialog::~FileDialog() { host_.clear(); }

Rect FileDialog::upButtonRect() const { return upButton_->rect(); }
Rect FileDialog::acceptButtonRect() const { return acceptButton_->rect(); }
Rect FileDialog::cancelButtonRect() const { return cancelButton_->rect(); }

void FileDialog::prepare(FileDialogModel& model) {
    model_ = &model;
    // Clears any answer from an earlier run so a new wait starts with none.
    result_.reset();
    acceptButton_->setCaption(model.request().save ? "Save" : "Open");
    std::vector<std::string> labels;
    for (const auto& b : model.bookmarks()) labels.push_back(b.label);
    places_.setItems(labels);
    places_.select(-1);
    name_.setText(model.request().proposedName);
    showFolder();
    host_.setFocus(&name_);
    // The proposed name is selected, so typing replaces it at once.
    name_.selectAll();
    host_.invalidateAll();
    // Paints into the image even when no window is shown yet, which is what tests and pictures
    // rely on.
    present();
}

void FileDialog::showFolder() {
    folders_.setItems(model_->folders());
    files_.setItems(model_->files());
    // A new folder starts with nothing chosen, so the first click always fills the name.
    folders_.select(-1);
    files_.select(-1);
    host_.invalidateAll();
}

std::optional<std::string> FileDialog::run(FileDialogModel& model) {
    // One file dialog at a time: a second request while one waits is a cancel.
    if (open_) return std::nullopt;
    // The popup window is created once and reused by later runs.
    if (!window_) window_ = windows_.createPopupWindow(*this);
    prepare(model);
    // Centres on the screen, clamped at 0 when the screen is smaller: on 1920 by 1080 the dialog
    // goes to 640, 330.
    const int x = (windows_.screenWidth() - dialogWidth) / 2, y = (windows_.screenHeight() - dialogHeight) / 2;
    window_->setBounds(x > 0 ? x : 0, y > 0 ? y : 0, dialogWidth, dialogHeight);
    open_ = true;
    window_->show();
    host_.invalidateAll();
    present();
    // Checked before every pass of the wait.
    const auto done = [this] {
        // A window hidden from outside ends the dialog as cancelled.
        if (open_ && !window_->visible()) finish(std::nullopt);
        present();
        if (open_) windows_.keepFocus(*window_);
        return !open_;
    };
    if (dialogHost_.loop) {
        // A false return from the modal wait is taken as a cancel.
        if (!dialogHost_.loop->runModal(done)) finish(std::nullopt);
    } else {
        // Without a loop, polls the window system every 10 ms until `done` reports the dialog
        // closed.
        while (!done()) {
            windows_.processEvents();
            windows_.sleepMs(10);
        }
    }
    window_->hide();
    // With no model, later paints skip the labels and the list callbacks do nothing.
    model_ = nullptr;
    return result_;
}

// Clearing `open_` is what ends the wait in `run`.
void FileDialog::finish(std::optional<std::string> result) {
    result_ = std::move(result);
    open_ = false;
}

// With no visible window, only the image is updated.
void FileDialog::present() { host_.present(image_, &fonts_, window_ && window_->visible() ? window_.get() : nullptr); }

void FileDialog::paintBackground(Painter& p) {
    p.fill(backgroundColour);
    // The 24-pixel band at the top is also where `onMouseDown` starts a window drag.
    p.fillRect(Rect::make(0, 0, dialogWidth - 1, 23), bandColour);
    p.line(0, 24, dialogWidth - 1, 24, Colours::make(160, 160, 160));
    p.frameRect(Rect::make(0, 0, dialogWidth - 1, dialogHeight - 1), Colours::make(120, 120, 120));
    if (!model_) return;
    const FileDialogSetup& request = model_->request();
    p.text(12, 5, request.title.empty() ? std::string("Grooveloom") : request.title, titleFont, textColour);
    // The folder's path, shortened from the left when it does not fit.
    std::string path = model_->folder();
    // The room for the path runs from x 62 to 8 pixels before the Up button: 552 - 8 - 62 = 482.
    const int room = upButton_->rect().left - 8 - 62;
    while (path.size() > 4 && p.textWidth(path, labelFont) > room) path = "..." + path.substr(4);
    p.text(12, 36, "Folder:", labelFont, textColour);
    p.text(62, 36, path, labelFont, textColour);
    p.text(12, listTop - 18, "Places", labelFont, textColour);
    p.text(140, listTop - 18, "Folders", labelFont, textColour);
    p.text(328, listTop - 18, "Files: " + filterLabel(request), labelFont, textColour);
    p.text(12, nameTop + 4, "File name:", labelFont, textColour);
}

void FileDialog::up() {
    if (model_ && model_->up()) showFolder();
}

void FileDialog::accept() {
    if (!model_) return;
    // Enter on a folder goes into it, as in the desktop's dialogs.
    if (host_.focus() == &folders_ && folders_.selected() >= 0) {
        if (model_->into(model_->folders()[static_cast<std::size_t>(folders_.selected())])) showFolder();
        return;
    }
    // The model resolves the typed name and decides; this switch only acts on its decision.
    const FileDialogModel::Outcome outcome = model_->accept(name_.text());
    const std::string& title = model_->request().title;
    switch (outcome.decision) {
        case FileDialogModel::Decision::stay: return;
        case FileDialogModel::Decision::enteredFolder:
            // The name is cleared so the folder that was typed is not submitted again.
            name_.setText("");
            showFolder();
            return;
        case FileDialogModel::Decision::accept: finish(outcome.path); return;
        case FileDialogModel::Decision::askOverwrite: {
            // Shows only the file name; a path without '/' gives npos + 1 = 0 and shows it whole.
            const std::string shown = outcome.path.substr(outcome.path.find_last_of('/') + 1);
            // Without an askYesNo callback the overwrite goes ahead unasked.
            const bool yes = !dialogHost_.askYesNo ||
                             dialogHost_.askYesNo(title, {shown + " already exists.", "Do you want to replace it?"});
            // Answering No keeps the dialog open.
            if (yes) finish(outcome.path);
            return;
        }
        case FileDialogModel::Decision::notFound:
            // The dialog stays open after the report so the name can be corrected.
            if (dialogHost_.report)
                dialogHost_.report(title, {"File not found.", outcome.path, "Check the file name and try again."});
            return;
    }
}

void FileDialog::cancel() { finish(std::nullopt); }

void FileDialog::onPaint() {
    // The whole dialog is repainted, not only the parts marked as changed.
    host_.invalidateAll();
    present();
}

void FileDialog::onKeyDown(int keyCode, const InputState& state) {
    // Keys are ignored only when the dialog is neither open nor prepared with a model.
    if (!open_ && model_ == nullptr) return;
    // Controls get the key first; only keys they leave unhandled reach the dialog's own shortcuts.
    if (host_.keyDown(keyCode, state)) return;
    if (keyCode == KeyCode::enter) accept();
    if (keyCode == KeyCode::escape) cancel();
    // Backspace in the lists goes up a folder.
    if (keyCode == KeyCode::backspace && host_.focus() != &name_) up();
}

void FileDialog::onKeyUp(int keyCode, const InputState& state) { host_.keyUp(keyCode, state); }

void FileDialog::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    if (host_.pointerDown(x, y, button, state)) return;
    // A left press on the title band that no control took starts moving the window.
    if (y < 24 && button == MouseButton::Left && window_) drag_.start(windows_, *window_);
}

void FileDialog::onMouseMove(int x, int y, const InputState& state) {
    // While a drag is being followed, moves go to the window, not to the controls.
    if (window_ && drag_.follow(windows_, *window_, dialogWidth, dialogHeight, state.leftButton)) return;
    host_.pointerMove(x, y, state);
    if (window_) window_->setCursor(host_.cursor());
}

void FileDialog::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    // Any release ends a drag before the controls see it.
    drag_.stop();
    host_.pointerUp(x, y, button, state);
}

void FileDialog::onMouseWheel(int x, int y, int steps, const InputState& state) { host_.wheel(x, y, steps, state); }

void FileDialog::onTextInput(const std::string& utf8) { host_.textInput(utf8); }

void FileDialog::onTextEditing(const std::string& composition, int cursor) { host_.textEditing(composition, cursor); }
