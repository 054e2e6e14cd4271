// The system clipboard, plain text only (CF_UNICODETEXT), with the hidden
// application window as its owner.

#include "toolkit/TextCodec.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"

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
    std::string Text;
    if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* Locked = static_cast<const char16_t*>(GlobalLock(Data))) {
        Text = CharsToText(Locked);
        GlobalUnlock(Data);
      }
    }
    CloseClipboard();
    return Text;
  }

  void SetText(std::string Text) override {
    if (!OpenTheClipboard()) {
      return;
    }
    EmptyClipboard();
    // The characters are written straight into the clipboard's block: a
    // text of megabytes is not copied on the way.
    const std::size_t Bytes = (Text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, Bytes)) {
      auto* Chars = static_cast<char16_t*>(GlobalLock(Data));
      const std::size_t Count = TextToChars(Text, Chars);
      Chars[Count] = u'\0';
      GlobalUnlock(Data);
      // Multi-byte characters took fewer units than there were bytes.
      if (Count < Text.size()) {
        if (HGLOBAL Fitted = GlobalReAlloc(Data, (Count + 1) * sizeof(wchar_t), 0)) {
          Data = Fitted;
        }
      }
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
