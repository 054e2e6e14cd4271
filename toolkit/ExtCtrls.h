#pragma once
// Panels, bevel lines and timers.

#include <memory>

#include "toolkit/Canvas.h"
#include "toolkit/Controls.h"

// A 3-D frame Width pixels wide just inside Area: TopColor on the top and
// left edges, BottomColor on the right and bottom ones (which take the
// corners they share). Area shrinks by the frame. Leaves the canvas's brush
// colour changed.
void Frame3D(TCanvas& Canvas, TRect& Area, TColor TopColor, TColor BottomColor, int Width);

// A panel draws its face in its colour, its caption centred, a single
// border as a sunken frame and its outer and inner bevels. It never takes
// the keyboard focus.
class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  bool CanFocus() const override { return false; }

protected:
  void Paint(TCanvas& Canvas) override;

private:
  void PaintBevel(TCanvas& Canvas, TRect& Rect, TBevelCut Cut) const;

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
};

// A bevel line: bsBottomLine draws a line in clBtnShadow on its second-to-
// last row and one in clBtnHighlight on its last row, across its width.
class TBevel : public TControl {
public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape Value);
  TBevelCut Style() const { return FStyle; }
  void SetStyle(TBevelCut Value);

protected:
  void Paint(TCanvas& Canvas) override;

private:
  TBevelShape FShape = bsBox;
  TBevelCut FStyle = bvLowered;
};

// Ticks every Interval ms on the GUI thread while it is enabled, has a
// positive interval and has a tick handler.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  // Enabling a running timer does nothing: its countdown goes on.
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  // A new interval restarts the countdown; the same interval does nothing.
  void SetInterval(unsigned Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

  // Whether a countdown runs now.
  bool Active() const { return FActive; }
  // A tick from the backend: runs the handler safely.
  void DoTimer();
  ITimerImpl* Impl() const { return FImpl.get(); }

private:
  void UpdateTimer(bool Restart);

  std::unique_ptr<ITimerImpl> FImpl;
  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FActive = false;
};
