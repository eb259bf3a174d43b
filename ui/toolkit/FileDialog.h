#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/LoopPass.h"
#include "common/MillisecondClock.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/FileDialogModel.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TextEdit.h"
#include "ui/toolkit/WindowDrag.h"
#include "ui/toolkit/WindowSystem.h"

class TextServices;

/// What the program's own file dialog needs while it waits.
struct FileDialogHost {
    /// The program's loop: the dialog waits in its passes as a modal wait
    /// (playback goes on, the main window ignores its input), and closes as
    /// cancelled once the program is ending. Without one (tests) the dialog
    /// only takes the window system's events.
    LoopPass* loop = nullptr;
    /// A question with Yes and No; true for Yes.
    std::function<bool(const std::string& title, const std::vector<std::string>& lines)> askYesNo;
    /// A report with OK.
    std::function<void(const std::string& title, const std::vector<std::string>& lines)> report;
};

/// The program's own file dialog, used where the desktop offers none:
/// bookmarks (home, documents, samples), the folder list with up and into,
/// the files that match the filter, the name field, and the overwrite question.
class FileDialog : public WindowEventHandler {
public:
    static constexpr int dialogWidth = 640;
    static constexpr int dialogHeight = 420;
    static constexpr int backgroundColour = Colours::make(240, 240, 240);
    static constexpr int bandColour = Colours::make(218, 222, 228);
    static constexpr int textColour = Colours::make(0, 0, 0);

    FileDialog(WindowSystem& windows, TextRasterizer& fonts, TextServices& services, const MillisecondClock& clock,
               FileDialogHost host);
    ~FileDialog() override;

    /// Shows the dialog for `model` and waits; the chosen path, or nothing
    /// when cancelled.
    std::optional<std::string> run(FileDialogModel& model);

    /// Lays the dialog out for `model` and paints it without showing or
    /// waiting; `run` starts with it, tests and pictures use it alone.
    void prepare(FileDialogModel& model);
    /// Repaints what changed into the image (and the window, when shown).
    void present();

    const Limage& image() const { return image_; }
    ControlHost& controls() { return host_; }
    TextEdit& nameField() { return name_; }
    ListBox& bookmarkList() { return places_; }
    ListBox& folderList() { return folders_; }
    ListBox& fileList() { return files_; }
    bool open() const { return open_; }
    /// The accept button (Open or Save) and Cancel, as the keys and buttons do.
    void accept();
    void cancel();
    /// Goes to the folder above.
    void up();
    Rect upButtonRect() const;
    Rect acceptButtonRect() const;
    Rect cancelButtonRect() const;

    void onPaint() override;
    void onKeyDown(int keyCode, const InputState& state) override;
    void onKeyUp(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseMove(int x, int y, const InputState& state) override;
    void onMouseUp(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseWheel(int x, int y, int steps, const InputState& state) override;
    void onTextInput(const std::string& utf8) override;
    void onTextEditing(const std::string& composition, int cursor) override;
    void onMouseLeave() override { host_.pointerLeft(); }
    void onCloseQuery() override { cancel(); }

private:
    class Button;
    void showFolder();
    void paintBackground(Painter& p);
    void finish(std::optional<std::string> result);

    WindowSystem& windows_;
    TextRasterizer& fonts_;
    FileDialogHost dialogHost_;
    ControlHost host_;
    std::unique_ptr<PlatformWindow> window_;
    Limage image_;
    FileDialogModel* model_ = nullptr;
    ListBox places_;
    ListBox folders_;
    ListBox files_;
    TextEdit name_;
    std::unique_ptr<Button> upButton_;
    std::unique_ptr<Button> acceptButton_;
    std::unique_ptr<Button> cancelButton_;
    bool open_ = false;
    std::optional<std::string> result_;
    // Moving the dialog by its title band.
    WindowDrag drag_;
};
