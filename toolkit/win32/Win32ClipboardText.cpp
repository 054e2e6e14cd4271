#include "toolkit/win32/Win32ClipboardText.h"

#include <algorithm>

#include "toolkit/TextCodec.h"

bool OpenTheClipboard(HWND Owner) {
  for (int Try = 0; Try < 10; ++Try) {
    if (OpenClipboard(Owner)) {
      return true;
    }
    Sleep(10);
  }
  return false;
}

std::optional<std::u16string> ClipboardChars() {
  std::optional<std::u16string> Chars;
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* Locked = static_cast<const char16_t*>(GlobalLock(Data))) {
      // The block may be larger than its text; the text ends at its zero.
      const std::size_t Room = GlobalSize(Data) / sizeof(char16_t);
      std::size_t Size = 0;
      while (Size < Room && Locked[Size] != u'\0') {
        ++Size;
      }
      Chars.emplace(Locked, Size);
      GlobalUnlock(Data);
    }
  }
  return Chars;
}

void PutClipboardBytes(std::string_view Bytes) {
  HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, (Bytes.size() + 1) * sizeof(wchar_t));
  if (Data == nullptr) {
    return;
  }
  auto* Chars = static_cast<char16_t*>(GlobalLock(Data));
  const std::size_t Count = TextToChars(Bytes, Chars);
  Chars[Count] = u'\0';
  GlobalUnlock(Data);
  // Multi-byte characters took fewer units than there were bytes.
  if (Count < Bytes.size()) {
    if (HGLOBAL Fitted = GlobalReAlloc(Data, (Count + 1) * sizeof(wchar_t), 0)) {
      Data = Fitted;
    }
  }
  if (SetClipboardData(CF_UNICODETEXT, Data) == nullptr) {
    GlobalFree(Data);
  }
}

std::u16string ClipboardCharsOf(std::string_view Bytes) {
  std::u16string Chars(Bytes.size(), u'\0');
  Chars.resize(TextToChars(Bytes, Chars.data()));
  // As ClipboardChars reads it: up to its first zero.
  Chars.resize(std::min(Chars.size(), Chars.find(u'\0')));
  return Chars;
}
