/*
 * Holds the process-wide list of forms with a background component; start-up creates it only once,
 * shutdown deletes it, and one form may be listed several times.
 */
#include <algorithm>

#include "background/dxfBackGround.h"

TdxfBkCount* BkCount = nullptr;

void dxfBackGroundInitialization() {
  if (BkCount == nullptr) {
    BkCount = new TdxfBkCount;
  }
}

void dxfBackGroundFinalization() {
  delete BkCount;
  // Cleared so that components freed afterwards find no list and treat themselves as the last on
  // their form.
  BkCount = nullptr;
}

void TdxfBkCount::AddForm(TForm* AForm) {
  FForms.push_back(AForm);
}

void TdxfBkCount::RemoveForm(TForm* AForm) {
  const auto It = std::find(FForms.begin(), FForms.end(), AForm);
  if (It != FForms.end()) {
    FForms.erase(It);
  }
}

bool TdxfBkCount::FormExists(TForm* AForm) const {
  return std::find(FForms.begin(), FForms.end(), AForm) != FForms.end();
}
