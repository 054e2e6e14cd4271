#include "background/dxfBackGround.h"

#include "toolkit/SysUtils.h"

namespace {

// A component freed after the module's shutdown finds no list: it is then
// taken as the last one on its form.
bool Listed(TForm* AForm) {
  return BkCount != nullptr && BkCount->FormExists(AForm);
}

} // namespace

TdxfBackGround::TdxfBackGround(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // Refused before anything is listed or hooked: without the module's
    // list, or without a form, there is nowhere to keep the hooks.
    if (BkCount == nullptr) {
      throw Exception("The dxfBackGround module has not been started");
    }
    if (AOwner == nullptr) {
      throw Exception("TdxfBackGround needs a form as its owner");
    }
    FForm = dynamic_cast<TForm*>(AOwner);
    if (FForm == nullptr) {
      throw EInvalidCast();
    }
    if (BkCount->FormExists(FForm)) {
      // Listed once more so that the destruction below, which removes one
      // entry, leaves the first component's entry and hooks in place.
      BkCount->AddForm(FForm);
      throw Exception("Form should have only a single TdxfBackGround");
    }
    FBkColor = std::make_unique<TdxfBkColor>();
    FBkColor->FBackGround = this;
    FBkPicture = std::make_unique<TPicture>();
    FBkAnimate = std::make_unique<TdxfBkAnimate>();
    FBkAnimate->FTimer->SetOnTimer(Bind(this, &TdxfBackGround::AnimateTimer));
    FBkAnimate->FForm = FForm;
    BkCount->AddForm(FForm);
    FOldPaint = FForm->OnPaint;
    FForm->OnPaint = Bind(this, &TdxfBackGround::FormPaint);
    FOldResize = FForm->OnResize;
    FForm->OnResize = Bind(this, &TdxfBackGround::FormResize);
  } catch (...) {
    Release();
    throw;
  }
}

TdxfBackGround::~TdxfBackGround() {
  Release();
}

void TdxfBackGround::Release() {
  if (BkCount != nullptr) {
    BkCount->RemoveForm(FForm);
  }
  // Another component still listed for the form keeps the hooks. The old
  // handlers are not put back: they may belong to a component gone by now.
  if (FForm != nullptr && !Listed(FForm)) {
    FForm->OnPaint = nullptr;
    FForm->OnResize = nullptr;
  }
  FBkColor.reset();
  FBkPicture.reset();
  FBkAnimate.reset();
}

void TdxfBackGround::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The list may be half destroyed already: compare, never call through it.
  if (Operation == opRemove && AComponent != nullptr && FBkAnimate != nullptr &&
      AComponent == FBkAnimate->FImageList) {
    FBkAnimate->FImageList = nullptr;
    FBkAnimate->FTimer->SetEnabled(false);
  }
}

void TdxfBackGround::SetBkColor(std::unique_ptr<TdxfBkColor> Value) {
  FBkColor = std::move(Value);
}

void TdxfBackGround::SetBkPicture(const TPicture* Value) {
  FBkPicture->Assign(Value);
}

void TdxfBackGround::SetBkAnimate(std::unique_ptr<TdxfBkAnimate> Value) {
  FBkAnimate = std::move(Value);
}
