#pragma once
// Keyboard shortcuts: a virtual key code in the low byte and the modifier
// keys in the high bits, written as text the way menus show them ("Alt+E").

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/WinNames.h"

using TShortCut = std::uint16_t;

inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// Virtual key codes beyond the letters and digits, whose codes are their
// upper-case ASCII values.
inline constexpr std::uint8_t VK_BACK = 0x08;
inline constexpr std::uint8_t VK_TAB = 0x09;
inline constexpr std::uint8_t VK_RETURN = 0x0D;
inline constexpr std::uint8_t VK_ESCAPE = 0x1B;
inline constexpr std::uint8_t VK_SPACE = 0x20;
inline constexpr std::uint8_t VK_PRIOR = 0x21;
inline constexpr std::uint8_t VK_NEXT = 0x22;
inline constexpr std::uint8_t VK_END = 0x23;
inline constexpr std::uint8_t VK_HOME = 0x24;
inline constexpr std::uint8_t VK_LEFT = 0x25;
inline constexpr std::uint8_t VK_UP = 0x26;
inline constexpr std::uint8_t VK_RIGHT = 0x27;
inline constexpr std::uint8_t VK_DOWN = 0x28;
inline constexpr std::uint8_t VK_INSERT = 0x2D;
inline constexpr std::uint8_t VK_DELETE = 0x2E;
// The menu key.
inline constexpr std::uint8_t VK_APPS = 0x5D;
inline constexpr std::uint8_t VK_F1 = 0x70; // F1 to F12 follow on
inline constexpr std::uint8_t VK_F10 = 0x79;

// Key held down together with the modifier keys that are true.
inline constexpr TShortCut ShortCut(std::uint8_t Key, bool Shift, bool Ctrl, bool Alt) {
  return static_cast<TShortCut>(Key | (Shift ? scShift : 0) | (Ctrl ? scCtrl : 0) |
                                (Alt ? scAlt : 0));
}

// "Ctrl+Shift+A", "Alt+E", "Esc", "F5"; the empty text for scNone.
std::string ShortCutToText(TShortCut ShortCut);
// The reverse, modifier names in any order and case; scNone for a text that
// names no key.
TShortCut TextToShortCut(std::string_view Text);
