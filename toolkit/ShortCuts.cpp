/*
 * Converts shortcuts to and from menu text. ShortCutToText names the low byte's key through
 * KeyToText, then puts the high byte's modifier names before it in the fixed Ctrl, Shift, Alt
 * order. TextToShortCut strips modifier prefixes in any order and case, then looks the rest up
 * with TextToKey. Both directions use the same two name tables.
 */
#include "toolkit/ShortCuts.h"

#include <algorithm>
#include <cctype>

namespace {

struct TKeyName {
  std::uint8_t Key;
  std::string_view Name;
};

constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
};

// The modifier bits of a shortcut's high byte, in the order menus write them.
constexpr TKeyName Modifiers[] = {{0x40, "Ctrl+"}, {0x20, "Shift+"}, {0x80, "Alt+"}};

bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::toupper(static_cast<unsigned char>(X)) ==
                  std::toupper(static_cast<unsigned char>(Y));
         });
}

// "F1" to "F12". Built by appending: g++ 12 at -O3 warns falsely
// (-Wrestrict) on "F" + std::to_string(...).
std::string FunctionKeyName(int Number) {
  std::string Name = "F";
  Name += std::to_string(Number);
  return Name;
}

std::string KeyToText(std::uint8_t Key) {
  // Digits and capital letters are their own key codes, so 0x41 writes as "A".
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) {
    return std::string(1, static_cast<char>(Key));
  }
  // 0x74 is VK_F1 plus 4, so it writes as F5.
  if (Key >= VK_F1 && Key < VK_F1 + 12) {
    return FunctionKeyName(Key - VK_F1 + 1);
  }
  for (const TKeyName& Name : KeyNames) {
    if (Name.Key == Key) {
      return std::string(Name.Name);
    }
  }
  // A key with no name here, such as an arrow key, gives the empty text, and ShortCutToText then
  // drops the modifiers too.
  return {};
}

std::uint8_t TextToKey(std::string_view Text) {
  // A single letter or digit in either case is upper-cased to its key code, so "e" gives 0x45.
  if (Text.size() == 1 && std::isalnum(static_cast<unsigned char>(Text[0]))) {
    return static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(Text[0])));
  }
  for (int F = 1; F <= 12; ++F) {
    if (SameText(Text, FunctionKeyName(F))) {
      return static_cast<std::uint8_t>(VK_F1 + F - 1);
    }
  }
  for (const TKeyName& Name : KeyNames) {
    if (SameText(Text, Name.Name)) {
      return Name.Key;
    }
  }
  return 0;
}

} // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  const std::string Key = KeyToText(static_cast<std::uint8_t>(ShortCut & 0xFF));
  if (Key.empty()) {
    return {};
  }
  std::string Text;
  for (const TKeyName& Modifier : Modifiers) {
    if ((ShortCut >> 8) & Modifier.Key) {
      Text += Modifier.Name;
    }
  }
  return Text + Key;
}

TShortCut TextToShortCut(std::string_view Text) {
  TShortCut Result = scNone;
  // Modifiers first, each ending in '+'; what is left names the key.
  bool Found = true;
  // Repeats until a pass strips nothing: "shift+ctrl+a" loses Shift+ in the first pass and Ctrl+
  // in the second, giving 0x6000 | 0x41.
  while (Found) {
    Found = false;
    for (const TKeyName& Modifier : Modifiers) {
      const std::size_t Length = Modifier.Name.size();
      // The strict size test leaves at least one character for the key, so "Ctrl+" alone is not
      // stripped and gives scNone.
      if (Text.size() > Length && SameText(Text.substr(0, Length), Modifier.Name)) {
        Result |= static_cast<TShortCut>(Modifier.Key << 8);
        Text.remove_prefix(Length);
        Found = true;
      }
    }
  }
  const std::uint8_t Key = TextToKey(Text);
  return Key == 0 ? scNone : static_cast<TShortCut>(Result | Key);
}
