#include "toolkit/ExtCtrls.h"

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetImpl(Backend().CreatePanel(*this));
  Changed(ccAppearance);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  StoreStyle(FBevelOuter, Value);
}
void TPanel::SetBevelInner(TBevelCut Value) {
  StoreStyle(FBevelInner, Value);
}
void TPanel::SetBevelWidth(int Value) {
  StoreStyle(FBevelWidth, Value);
}
void TPanel::SetBorderStyle(TBorderStyle Value) {
  StoreStyle(FBorderStyle, Value);
}
void TPanel::SetAlignment(TAlignment Value) {
  StoreStyle(FAlignment, Value);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
  SetImpl(Backend().CreateBevel(*this));
}

void TBevel::SetShape(TBevelShape Value) {
  StoreStyle(FShape, Value);
}
void TBevel::SetStyle(TBevelCut Value) {
  StoreStyle(FStyle, Value);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(Backend().CreateTimer(*this)) {}

TTimer::~TTimer() {
  if (FActive) {
    FImpl->Stop();
  }
}

void TTimer::SetEnabled(bool Value) {
  if (Value != FEnabled) {
    FEnabled = Value;
    UpdateTimer(false);
  }
}

void TTimer::SetInterval(unsigned Value) {
  if (Value != FInterval) {
    FInterval = Value;
    UpdateTimer(true);
  }
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer(false);
}

void TTimer::UpdateTimer(bool Restart) {
  const bool Wanted = FEnabled && FInterval > 0 && FOnTimer;
  if (Wanted && (!FActive || Restart)) {
    FImpl->Start(FInterval);
  } else if (!Wanted && FActive) {
    FImpl->Stop();
  }
  FActive = Wanted;
}

void TTimer::DoTimer() {
  SafeDispatch([this] {
    if (FActive && FOnTimer) {
      FOnTimer(this);
    }
  });
}
