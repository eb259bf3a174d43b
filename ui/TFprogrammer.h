#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/StyleProgrammer.h"
#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Rect.h"
#include "ui/toolkit/TextEditModel.h"
#include "ui/toolkit/WindowSystem.h"

class TFmenu;
class TextRasterizer;
class UserPrompts;

/// The Style Programmer's window: a tool window over the headless
/// StyleProgrammer. It draws the style fields, the track table, the step grid
/// with its row labels and the pattern browser, and turns clicks and keys
/// into the programmer's commands. Created hidden; `open` shows it on the
/// current style.
class TFprogrammer : public WindowEventHandler {
public:
    static constexpr int clientWidth = 1024;
    static constexpr int clientHeight = 692;
    static constexpr int labelStripWidth = 80;
    static constexpr int cellWidth = 10;
    static constexpr int cellHeight = 14;
    static constexpr int gridTop = 30;
    static constexpr int flashMs = 200;
    /// The edit fields.
    enum Field { NameField = 0, BpmField, StepsPerBeatField, StepsPerBarField, LengthField, fieldCount };

    /// What the window reaches outside itself; each part may be missing
    /// (no menus without `menu`, reports unseen without `prompts`).
    struct Host {
        std::function<void()> togglePlay;  ///< Space, as in the main window
        std::function<void()> redrawMain;  ///< after a save or closing
        TFmenu* menu = nullptr;            ///< the pattern, track-swap and program menus
        UserPrompts* prompts = nullptr;    ///< the report of a refused save
    };

    /// Without `windows` the window is drawn into its image only (tests);
    /// the host's parts come with `setHost`.
    TFprogrammer(StyleProgrammer& programmer, WindowSystem* windows, TextRasterizer& fonts);
    ~TFprogrammer() override;

    /// Shows the window on the current style (and brings it up again when open).
    void open();
    /// Esc or the close box: hides the window and ends any solo.
    void close();
    bool visible() const { return shown_; }
    /// Re-reads the style after it was applied from elsewhere; only while visible.
    void styleApplied();

    /// Draws the whole window into the image (and onto the screen when shown).
    void paint();
    const Limage& image() const { return image_; }

    // Geometry, for the event handlers and for tests.
    static Rect gridCellRect(int column, int row);
    static Rect trackRowRect(int track);
    static Rect soloBoxRect(int track);
    static Rect trackCellRect(int track, int column);
    static Rect fieldRect(int field);
    static Rect saveButtonRect();
    static Rect backupButtonRect();
    static Rect categoryRect(int category);
    static Rect patternListRect();
    Rect patternEntryRect(int index) const;
    int browsedCategory() const { return category_; }
    const std::vector<BrowserEntry>& browsedEntries() const { return entries_; }
    int focusedField() const { return focus_; }
    const std::string& fieldText(int field) const { return fields_[static_cast<std::size_t>(field)].text(); }

    void onPaint() override;
    void onCloseQuery() override { close(); }
    void onKeyDown(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseMove(int x, int y, const InputState& state) override;
    void onMouseUp(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseWheel(int x, int y, int steps, const InputState& state) override;
    void onTextInput(const std::string& utf8) override;
    void onTimer(int timerId) override;

    /// The host's parts (set once the main window exists).
    void setHost(Host host) { host_ = std::move(host); }

private:
    void refreshFields();
    void storeField(int field);
    void gridEvent(int x, int y, bool press, MouseButton button, const InputState& state);
    void trackTableClick(int x, int y, MouseButton button, const InputState& state);
    void browse(int category);
    void patternMenu();
    void trackMenu();
    void programMenu(int track);
    void save(bool dated);
    void present();
    void drawFields();
    void drawTrackTable();
    void drawGrid();
    void drawBrowser();
    void drawButton(const Rect& r, const std::string& caption, bool lit);

    StyleProgrammer& programmer_;
    WindowSystem* windows_;
    TextRasterizer& fonts_;
    Host host_;
    std::unique_ptr<PlatformWindow> window_;
    Limage image_;
    bool shown_ = false;
    std::array<TextEditModel, fieldCount> fields_;
    int focus_ = -1;
    LocalClipboard clipboard_;
    int category_ = -1;
    std::vector<BrowserEntry> entries_;
    int listTop_ = 0;
    bool gridHeld_ = false;
    int lastColumn_ = -1, lastRow_ = -1;
    int litButton_ = 0;  // 1 "S", 2 "D" while flashing
};
