#pragma once
// Visual controls: position, size, visibility, colour, font, mouse events,
// and windowed controls with focus and tab order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/Canvas.h"
#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"
#include "toolkit/ShortCuts.h"

class TWinControl;

// Makes a control's backend object.
using TImplMaker = std::function<std::unique_ptr<IControlImpl>()>;

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* Value);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  // Setting the value the control already has does nothing.
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  TFont* Font() { return &FFont; }
  const TFont* Font() const { return &FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string Value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  // The key that presses the control from anywhere in its form.
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  // What assistive technology calls the control; empty: its caption.
  const std::string& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(std::string Value);
  // Whether assistive technology announces a change of the caption.
  TLiveSetting LiveSetting() const { return FLiveSetting; }
  void SetLiveSetting(TLiveSetting Value);

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // Input from the backend. Each dispatches its handlers safely (see
  // SafeDispatch). A press of the left button that is not the second press
  // of a double click arms a click; its release runs OnClick when the
  // pointer is inside, then OnMouseUp.
  void DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool DoubleClick);
  void DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Runs OnClick.
  virtual void Click();
  // From the backend's paint: draws the control's own look through
  // Painter, in the control's coordinates. Controls with a native look
  // draw nothing.
  void PaintTo(ICanvasImpl& Painter);
  // A left click without the mouse (a shortcut, assistive technology): the
  // press and the release in the middle of the control, on the same road
  // as the mouse's, so the handlers run as for a click.
  void Press();

  // An auto-sized control takes its content's size once, from its final
  // caption and font.
  void Loaded() override;

  // The backend object; one that waits with its form (see MakeImpl) is
  // made now.
  IControlImpl* Impl() const {
    if (FImpl == nullptr && FImplMaker) {
      const_cast<TControl*>(this)->ImplWanted();
    }
    return FImpl.get();
  }
  // Whether the backend object waits to be made with the form's.
  bool ImplWaits() const { return FImpl == nullptr && FImplMaker; }

protected:
  void SetImpl(std::unique_ptr<IControlImpl> Impl);
  // Makes the backend object now, or, when the control's form waits with
  // its native windows (see TCustomForm::ImplsWaiting), keeps Maker until
  // the form builds them.
  void MakeImpl(TImplMaker Maker);
  // The kept backend object was made and told the control's state.
  virtual void ImplBuilt() {}
  void Changed(TControlChange Change);
  // Stores a property that changes the look, and repaints when it differs.
  template <class T> void StoreStyle(T& Field, T Value) {
    if (Field != Value) {
      Field = Value;
      Changed(ccAppearance);
    }
  }
  // Draws the control's own look; the canvas is the control's whole area.
  virtual void Paint(TCanvas& /*Canvas*/) {}
  // A parent's colour or font changed: follow it where told to.
  virtual void ParentStyleChanged();
  // An auto-sized control keeps the size that its content asks for.
  virtual bool AutoSize() const { return false; }
  void AdjustToContent();

private:
  // Children that follow this control's colour or font take it again.
  void ChildrenFollow();
  // Impl() was asked for while Maker is kept: the form builds its objects.
  void ImplWanted();
  // Makes the kept backend object, after its parent's, and tells it the
  // state that the control took meanwhile.
  void BuildImpl();

  std::unique_ptr<IControlImpl> FImpl;
  TImplMaker FImplMaker;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  TFont FFont;
  bool FParentFont = true;
  std::string FCaption;
  TCursor FCursor = crDefault;
  TAlign FAlign = alNone;
  TShortCut FShortCut = scNone;
  std::string FAccessibleName;
  TLiveSetting FLiveSetting = lsOff;
  bool FClickArmed = false;
  bool FFollowingParent = false;

  friend class TWinControl;
  friend class TCustomForm;
};

// A control with a window of its own: it holds child controls, can take the
// keyboard focus, and sits in its parent's tab order.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(Index); }

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // Children that are windowed controls, in tab order.
  std::vector<TWinControl*> TabList() const;

  virtual bool CanFocus() const;
  void SetFocus();
  bool Focused() const;

  IWinControlImpl* WinImpl() const { return static_cast<IWinControlImpl*>(Impl()); }

private:
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;

  friend class TControl;
};
