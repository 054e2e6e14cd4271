// The system clipboard, plain text only (CF_UNICODETEXT), with the hidden
// application window as its owner.

#include <cstring>

#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard() {
  for (int Try = 0; Try < 10; ++Try) {
    if (OpenClipboard(ApplicationWindow())) {
      return true;
    }
    Sleep(10);
  }
  return false;
}

class TWin32Clipboard : public IClipboardImpl {
public:
  std::string GetText() const override {
    if (!OpenTheClipboard()) {
      return {};
    }
    std::wstring Chars;
    if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* Locked = static_cast<const wchar_t*>(GlobalLock(Data))) {
        Chars = Locked;
        GlobalUnlock(Data);
      }
    }
    CloseClipboard();
    return FromWide(Chars);
  }

  void SetText(const std::string& Text) override {
    const std::wstring Chars = ToWide(Text);
    if (!OpenTheClipboard()) {
      return;
    }
    EmptyClipboard();
    const std::size_t Bytes = (Chars.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, Bytes)) {
      std::memcpy(GlobalLock(Data), Chars.c_str(), Bytes);
      GlobalUnlock(Data);
      if (SetClipboardData(CF_UNICODETEXT, Data) == nullptr) {
        GlobalFree(Data);
      }
    }
    CloseClipboard();
  }
};

} // namespace

IClipboardImpl& Win32Clipboard() {
  static TWin32Clipboard Instance;
  return Instance;
}
