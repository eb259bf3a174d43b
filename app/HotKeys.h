#pragma once

#include <string>
#include <vector>

#include "app/CommandId.h"

/// Key codes as the hot-key table is written: the classic virtual-key
/// numbers, letters as their upper-case ASCII codes. The window layer maps
/// its toolkit's keys to these.
namespace HotKeyCode {
inline constexpr int enter = 13;
inline constexpr int shift = 16;
inline constexpr int control = 17;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int home = 36;
inline constexpr int up = 38;
inline constexpr int down = 40;
inline constexpr int del = 46;
inline constexpr int numpadAdd = 107;
inline constexpr int numpadSubtract = 109;
inline constexpr int plus = 187;
inline constexpr int minus = 189;
}  // namespace HotKeyCode

/// One key press as the window delivers it.
struct KeyPress {
    int code = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

/// How a row of the key map treats Ctrl.
enum class CtrlRule { Any, Without, With };

/// One row of the key map.
struct HotKey {
    int code = 0;
    CtrlRule ctrl = CtrlRule::Any;
    CommandId command = CommandId::Count;

    bool matches(const KeyPress& key) const {
        return key.code == code && (ctrl == CtrlRule::Any || (ctrl == CtrlRule::With) == key.ctrl);
    }
};

/// The key map, in the order its rows are tested; several may fire for one
/// key (Del deletes chords, then the arrangement point).
const std::vector<HotKey>& hotKeyMap();

/// The pairs of text the Hot Keys dialog shows: what, and which key ("" when
/// the key is the single letter of the key map).
struct HotKeyHelp {
    std::string action;
    std::string keys;
};
const std::vector<HotKeyHelp>& hotKeyHelp();
