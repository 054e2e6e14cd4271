/*
 * Passes clipboard text reads and writes to the backend's clipboard; Clipboard() returns one
 * shared instance.
 */
#include "toolkit/Clipbrd.h"

#include <utility>

#include "toolkit/Backend.h"

std::string TClipboard::AsText() const {
  return Backend().Clipboard().GetText();
}
void TClipboard::SetAsText(std::string Value) {
  Backend().Clipboard().SetText(std::move(Value));
}

TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}
