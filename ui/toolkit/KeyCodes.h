#pragma once

/// Key codes that reach the key handlers: the classic virtual-key numbers,
/// which the hot-key table is written in. Letters and digits are their
/// upper-case ASCII codes.
namespace KeyCode {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int shift = 16;
inline constexpr int control = 17;
inline constexpr int alt = 18;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int pageUp = 33;
inline constexpr int pageDown = 34;
inline constexpr int end = 35;
inline constexpr int home = 36;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;
inline constexpr int del = 46;
inline constexpr int numpadAdd = 107;
inline constexpr int numpadSubtract = 109;
inline constexpr int f1 = 112;
inline constexpr int plus = 187;
inline constexpr int minus = 189;
}  // namespace KeyCode
