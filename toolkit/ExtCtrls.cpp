/*
 * Draws the looks of panels and bevel lines through a canvas, and turns a timer's settings into
 * start and stop calls on its backend object. A panel paints from the outside in: its border, then
 * its outer and inner bevels each shrink one rectangle, and the face and caption fill what is
 * left. A timer keeps FActive in step with whether its backend countdown runs.
 */
#include "toolkit/ExtCtrls.h"

void Frame3D(TCanvas& Canvas, TRect& Area, TColor TopColor, TColor BottomColor, int Width) {
  // One ring per pass, stopping early when the area collapses. Area 0,0,10,10 with width 2 gives
  // 1,1,9,9 after the first ring and 2,2,8,8 after the second.
  for (int I = 0; I < Width && Area.Width() > 0 && Area.Height() > 0; ++I) {
    Canvas.Brush()->SetColor(TopColor);
    // The top and left edges stop one pixel short of the far corners, which the bottom colour then
    // takes.
    Canvas.FillRect(Rect(Area.Left, Area.Top, Area.Left + 1, Area.Bottom - 1));
    Canvas.FillRect(Rect(Area.Left, Area.Top, Area.Right - 1, Area.Top + 1));
    Canvas.Brush()->SetColor(BottomColor);
    Canvas.FillRect(Rect(Area.Right - 1, Area.Top, Area.Right, Area.Bottom));
    Canvas.FillRect(Rect(Area.Left, Area.Bottom - 1, Area.Right, Area.Bottom));
    Area = Rect(Area.Left + 1, Area.Top + 1, Area.Right - 1, Area.Bottom - 1);
  }
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  MakeImpl([this] { return Backend().CreatePanel(*this); });
  // Reaches the backend only when the object was made at once; a waiting panel gets its look from
  // BuildImpl's replay.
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

void TPanel::PaintBevel(TCanvas& Canvas, TRect& Rect, TBevelCut Cut) const {
  if (Cut == bvRaised) {
    Frame3D(Canvas, Rect, clBtnHighlight, clBtnShadow, FBevelWidth);
  } else if (Cut == bvLowered) {
    Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, FBevelWidth);
  }
}

void TPanel::Paint(TCanvas& Canvas) {
  // A 100 by 50 panel with a single border and a raised outer bevel of width 1 fills its face over
  // 3,3,97,47.
  TRect Area = Rect(0, 0, Width(), Height());
  if (FBorderStyle == bsSingle) {
    // The sunken client edge of a bordered window: shadow over highlight,
    // then dark shadow over light.
    Frame3D(Canvas, Area, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, Area, cl3DDkShadow, cl3DLight, 1);
  }
  PaintBevel(Canvas, Area, FBevelOuter);
  PaintBevel(Canvas, Area, FBevelInner);
  Canvas.Brush()->SetColor(Color());
  Canvas.FillRect(Area);
  Canvas.Font()->Assign(*Font());
  Canvas.TextRect(Area, Caption(), FAlignment);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
  MakeImpl([this] { return Backend().CreateBevel(*this); });
}

void TBevel::SetShape(TBevelShape Value) {
  StoreStyle(FShape, Value);
}
void TBevel::SetStyle(TBevelCut Value) {
  StoreStyle(FStyle, Value);
}

void TBevel::Paint(TCanvas& Canvas) {
  // The program draws only bottom lines.
  if (FShape != bsBottomLine || Height() < 2) {
    return;
  }
  // Etched: shadow over highlight when lowered, the other way round when
  // raised.
  Canvas.Brush()->SetColor(FStyle == bvRaised ? clBtnHighlight : clBtnShadow);
  Canvas.FillRect(Rect(0, Height() - 2, Width(), Height() - 1));
  Canvas.Brush()->SetColor(FStyle == bvRaised ? clBtnShadow : clBtnHighlight);
  Canvas.FillRect(Rect(0, Height() - 1, Width(), Height()));
}

// The backend object is made with the timer and is kept until the timer is destroyed.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(Backend().CreateTimer(*this)) {}

TTimer::~TTimer() {
  // Stops only a countdown that runs.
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
  // All three conditions are needed. SetInterval(500) on a running timer passes Restart and starts
  // again with 500; SetEnabled(true) on a running one leaves its countdown alone.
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
    // A tick that comes while the timer is not active runs nothing.
    if (FActive && FOnTimer) {
      FOnTimer(this);
    }
  });
}
