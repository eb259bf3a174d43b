#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Llist.h"

#include "common/MillisecondClock.h"
#include "ui/BottomControls.h"
#include "ui/DisplayState.h"
#include "ui/GrSelector.h"
#include "ui/MainDisplayPainter.h"
#include "ui/MainLayout.h"
#include "ui/PointerGestures.h"

class AppCommands;
class Grooveloom;
struct CommandMenuItem;
struct CommandArgs;
enum class CommandId;
class Limage;
class TextRasterizer;

/// A pop-up menu the display asks the window to show.
struct PopupRequest {
    Llist<std::string> items;
    /// The item that shows the radio mark, −1 none.
    int checked = -1;
    /// Top-left corner in display coordinates.
    int x = 0, y = 0;
    /// Column width in pixels; −1 sizes the menu to its texts.
    int width = -1;
};

/// The main display's logic over the engine: layout, hover, the pointer
/// gestures and their drags, and painting each region into the window's
/// image. The window turns its events into these calls and copies the
/// rectangles that come back to the screen.
class MainDisplay {
public:
    /// Regions a change asks to repaint.
    enum Region : unsigned {
        ChordArea = 1u << 0,
        SequenceStrip = 1u << 1,
        PointRow = 1u << 2,
        TitleStrip = 1u << 3,
        SessionPanel = 1u << 4,
        Fields = 1u << 5,
        BottomPanel = 1u << 6,
        TimeDisplay = 1u << 7,
        Visualizer = 1u << 8,
        Everything = 0xFFFFu,
    };

    /// `engine` may be null (a shell without a session): then only the
    /// window's frame is drawn and no gesture touches a model.
    MainDisplay(Grooveloom* engine, TextRasterizer& fonts, const MillisecondClock& clock, bool wide);

    /// Lays the regions out anew from the options and the session links.
    void relayout();
    /// The display model's width: the narrow or the wide layout.
    void setWide(bool wide) { wide_ = wide; }
    bool wide() const { return wide_; }
    const MainLayout& layout() const { return layout_; }
    DisplayState& state() { return state_; }
    const DisplayState& state() const { return state_; }

    /// The file name shown in the session panel ("" for a new session).
    std::string sessionName;
    /// The menu bar menu that is open, drawn lit (−1 none).
    int openMenu = -1;

    /// Paints the regions of `regions` into `img` and returns the rectangle
    /// that changed (empty when nothing did).
    Rect paint(Limage& img, unsigned regions);
    /// The rectangle a region covers on the window.
    Rect regionRect(unsigned region) const;

    /// Hover for a pointer position; returns the regions to repaint.
    unsigned hover(int x, int y, bool menuVisible);
    /// A pointer-down after hover tracking: applies the rules that act on
    /// the display itself and returns the outcome for the window (menus,
    /// quitting, window drags). `regions` collects what to repaint.
    PressOutcome press(int x, int y, int button, int modifier, bool menuVisible, unsigned& regions);
    /// A move with the left button held; returns the regions to repaint.
    unsigned drag(int x, int y, int modifier);
    /// The release that ends a press; returns the regions to repaint.
    unsigned release(int x, int y, int button, int modifier);

    /// What the painters read, gathered from the engine.
    MainDisplayModel model() const;

    /// The open selector panel.
    GrSelector& selector() { return selector_; }
    /// Opens a panel of `kind` on a chord, slot or arrangement point (`index`).
    void openSelector(SelectorKind kind, int index = -1);
    /// Closes the open panel; false when none was open.
    bool closeSelector();
    /// A click inside the open panel: applies the chosen item.
    unsigned selectorClick(int x, int y, int button);
    /// Shows a pop-up menu and returns the chosen index (−1 none); the window
    /// sets it. Without it context menus and drop-downs do nothing.
    std::function<int(const PopupRequest& request)> popupMenu;
    /// Lets `ms` milliseconds of the program's loop pass with the display as
    /// it is now on the screen (a choice shown before its panel closes, a
    /// push item's flash). Without it nothing waits.
    std::function<void(int ms)> pause;
    /// A press that closed a pop-up menu is passed on to the display, unless
    /// it fell on the drop-down item that opened that menu: a second click
    /// there only closes it. Answers once per menu.
    bool pressOnlyClosesMenu(int x, int y);
    /// After commands ran elsewhere (keys, menus): closes a panel the
    /// commands closed.
    void followCommands();
    /// The command table the gestures and panel choices run through, so that
    /// each ends in the same command, history label and redraw as a menu or
    /// key. Without one (a bare display in tests) the display edits the
    /// session itself.
    AppCommands* commands = nullptr;
    /// The session mix changed on the bottom panel: other views of it follow.
    std::function<void()> mixChanged;

    /// The bottom panel's widgets (faders, sound and reset buttons).
    BottomControls& bottomControls() { return bottom_; }

private:
    PageGeometry geometry() const;
    void applyPick(const PressOutcome& out);
    unsigned applyIntent(const PressOutcome& out);
    void record(const std::string& label, bool merge = false);
    int lastBarOfShownPage() const;
    int barsBeforeShownSlot() const;

    Grooveloom* engine_;
    TextRasterizer& fonts_;
    const MillisecondClock& clock_;
    bool wide_;
    MainLayout layout_;
    DisplayState state_;
    /// Runs a command of the table when there is one; false without.
    bool command(CommandId id, const CommandArgs& args);
    /// Tells the command table what the display shows (the open panel, the pressed point).
    void informCommands();
    void rebuildSelector();
    void syncSelector();
    void paintSelector(Limage& img);
    unsigned applyChordCode(int code);
    unsigned applyPointCode(int code);
    unsigned applyStyleCode(int code);
    /// The context menus of the gestures, and the loop help.
    unsigned contextMenu(const PressOutcome& out);
    /// Shows `menu` at a display point and runs the chosen item through the
    /// command table; items that open a panel open it.
    unsigned runPopup(const std::vector<CommandMenuItem>& menu, int x, int y, int width = -1);
    /// A push item of the open panel shows lit for a moment.
    void flashItem(int code);
    /// A selector's choice stays on the screen for a moment before it closes.
    void showChoiceBeforeClosing();
    Rect dropDownOwner_ = Rect::none();
    /// The click on the open panel repeats the previous one within 0.5 s.
    bool secondClick_ = false;
    /// A style the field shows before it is set (−1: the session's).
    int shownStyle_ = -1;

    /// The widgets show the session's current values.
    void syncBottomPanel();
    /// Runs what a widget of the bottom panel changed; returns the regions to repaint.
    unsigned applyBottomAction(BottomControls::Action action, double amount);

    Rect visualizerRegion_ = Rect::none();
    BottomControls bottom_;
    LayoutSettings bottomBuiltFor_;
    bool bottomBuilt_ = false;
    bool bottomWhite_ = true;
    unsigned bottomRegions_ = 0;
    GrSelector selector_;
    bool chordFullList_ = false;
    bool bassRow_ = false;
    int stylePage_ = 0;
};
