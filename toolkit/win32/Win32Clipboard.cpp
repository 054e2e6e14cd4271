// The system clipboard, plain text only (CF_UNICODETEXT), with the hidden
// application window as its owner.

#include "toolkit/TextCodec.h"
#include "toolkit/win32/Win32ClipboardText.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

class TWin32Clipboard : public IClipboardImpl {
public:
  std::string GetText() const override {
    if (!OpenTheClipboard(ApplicationWindow())) {
      return {};
    }
    const std::optional<std::u16string> Chars = ClipboardChars();
    CloseClipboard();
    return Chars ? CharsToText(*Chars) : std::string();
  }

  void SetText(std::string Text) override {
    if (!OpenTheClipboard(ApplicationWindow())) {
      return;
    }
    EmptyClipboard();
    PutClipboardBytes(Text);
    CloseClipboard();
  }
};

} // namespace

IClipboardImpl& Win32Clipboard() {
  static TWin32Clipboard Instance;
  return Instance;
}
