// The main display's pop-up menus: the context menus of the pointer
// gestures, the transposing-instrument list, and the short waits that let a
// choice be seen before its panel closes.

#include "app/AppCommands.h"
#include "app/CommandMenus.h"
#include "app/Grooveloom.h"
#include "ui/MainDisplay.h"
#include "ui/toolkit/MenuItem.h"

namespace {

/// How long a push item shows lit, and a choice before its panel closes.
constexpr int flashMs = 100;
constexpr int choiceShownMs = 200;

}  // namespace

unsigned MainDisplay::contextMenu(const PressOutcome& out) {
    if (!engine_ || !commands) return 0;
    const GrCore& core = engine_->core;
    const GrPage& page = core.pageOfSlot(core.shownSlot);
    // Context menus open at the pointer, as the menu's own "at pointer" does.
    const int x = state_.pointerX - 10, y = state_.pointerY - 10;
    switch (out.intent) {
        case PressIntent::ChordMenu: return runPopup(CommandMenus::chordMenu(*commands, out.index), x, y);
        case PressIntent::PointMenu:
            if (out.index < 0 || out.index >= page.pointCount()) return 0;
            return runPopup(CommandMenus::arrangementPointMenu(*commands, page.pointRef(out.index).pos, false), x, y);
        case PressIntent::NewPointMenu:
            return runPopup(CommandMenus::arrangementPointMenu(*commands, out.index, false), x, y);
        case PressIntent::LoopMenu: return runPopup(CommandMenus::loopMenu(*commands, out.index), x, y);
        case PressIntent::PageMenu: return runPopup(CommandMenus::pageAreaMenu(*commands), x, y);
        case PressIntent::SlotMenu: return runPopup(CommandMenus::sequenceSlotMenu(*commands, out.index), x, y);
        case PressIntent::PasteMenu: return runPopup(CommandMenus::addBoxMenu(*commands), x, y);
        case PressIntent::TransposingMenu: {
            // Right-aligned with the field's left edge, so the long names stay on the panel.
            const Rect& field = layout_.transposingField;
            return runPopup(CommandMenus::transposingInstrumentMenu(*commands), field.left - 168, field.top + 2, 167);
        }
        case PressIntent::LoopHelp: command(CommandId::LoopHelp, {}); return Everything;
        default: return 0;
    }
}

unsigned MainDisplay::runPopup(const std::vector<CommandMenuItem>& menu, int x, int y, int width) {
    if (menu.empty() || !popupMenu || !commands) return 0;
    PopupRequest request;
    for (const CommandMenuItem& item : menu) request.items.add(item.text);
    request.x = x;
    request.y = y;
    request.width = width;
    dropDownOwner_ = Rect::none();
    const int chosen = popupMenu(request);
    if (chosen < 0 || chosen >= static_cast<int>(menu.size())) return Everything;
    const CommandMenuItem& item = menu[static_cast<std::size_t>(chosen)];
    // Headings and dimmed items close the menu and do nothing; the table
    // checks its own conditions again as well.
    if (item.id == CommandId::Count || MenuItem::parse(item.text).disabled) return Everything;
    command(item.id, item.args);
    GrPage& page = engine_->core.pageOfSlot(engine_->core.shownSlot);
    switch (item.id) {
        case CommandId::ChangeChord: openSelector(SelectorKind::Chord, item.args.index); break;
        case CommandId::ChangePage: openSelector(SelectorKind::Page, item.args.index); break;
        case CommandId::OpenArrangementPoint: openSelector(SelectorKind::Point, page.findPoint(item.args.index)); break;
        default:
            // A panel open on a point or chord the command removed closes.
            if (selector_.open()) rebuildSelector();
            break;
    }
    return Everything;
}

bool MainDisplay::pressOnlyClosesMenu(int x, int y) {
    const bool inside = dropDownOwner_.contains(x, y);
    dropDownOwner_ = Rect::none();
    return inside;
}

void MainDisplay::followCommands() {
    if (commands && !commands->selectorOpen && selector_.open()) closeSelector();
}

void MainDisplay::flashItem(int code) {
    Sensor* item = selector_.find(code);
    if (item == nullptr) return;
    item->lit = true;
    if (pause) pause(flashMs);
    if (Sensor* again = selector_.find(code)) again->lit = false;
}

void MainDisplay::showChoiceBeforeClosing() {
    // The click already lit the chosen item.
    if (pause) pause(choiceShownMs);
}
