#include "toolkit/Clipbrd.h"

#include "toolkit/Backend.h"

std::string TClipboard::AsText() const {
  return Backend().Clipboard().GetText();
}
void TClipboard::SetAsText(const std::string& Value) {
  Backend().Clipboard().SetText(Value);
}

TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}
