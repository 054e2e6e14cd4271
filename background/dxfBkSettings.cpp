#include <algorithm>

#include "background/dxfBackGround.h"

void TdxfBkColor::SetBeginColor(TColor Value) {
  if (Value != FBeginColor) {
    FBeginColor = Value;
    Changed();
  }
}

void TdxfBkColor::SetEndColor(TColor Value) {
  if (Value != FEndColor) {
    FEndColor = Value;
    Changed();
  }
}

void TdxfBkColor::SetFillStyle(TdxfFillStyle Value) {
  if (Value != FFillStyle) {
    FFillStyle = Value;
    Changed();
  }
}

// Settings taken over through SetBkColor have no component to refresh.
void TdxfBkColor::Changed() {
  if (FBackGround != nullptr) {
    FBackGround->FormResize(FBackGround->FForm);
  }
}

// The timer has no owner component: these settings own it. It runs only
// while an image list is set, so a form without one never wakes for it.
TdxfBkAnimate::TdxfBkAnimate()
    : FBitmap(std::make_unique<TBitmap>()), FTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(unsigned(1001 - FSpeed));
}

TdxfBkAnimate::~TdxfBkAnimate() = default;

void TdxfBkAnimate::SetImageList(TImageList* Value) {
  if (Value == FImageList) {
    return;
  }
  FImageList = Value;
  // A list set empty may gain images later, so it keeps the timer going.
  FTimer->SetEnabled(FImageList != nullptr);
  // Transparent parts of a frame then show the form's colour.
  if (FImageList != nullptr && FForm != nullptr) {
    FImageList->SetBkColor(FForm->Color());
    FImageList->SetBlendColor(FForm->Color());
  }
}

void TdxfBkAnimate::SetSpeed(int Value) {
  FSpeed = std::clamp(Value, 1, 1000);
  // The timer restarts its countdown only when the interval changes.
  FTimer->SetInterval(unsigned(1001 - FSpeed));
}
