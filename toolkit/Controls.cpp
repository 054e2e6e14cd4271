/*
 * Keeps each control's position, look and parent links, and reports every change to its backend
 * object through Changed, which does nothing while that object does not exist yet. The object is
 * either made at construction or, for a control whose form waits, kept as a maker until BuildImpl
 * runs it and replays the state the control took meanwhile. Colour and font flow from parents to
 * children: ParentStyleChanged copies them down and ChildrenFollow passes each change on. Mouse
 * presses and releases combine into clicks, and a windowed control keeps its child list and tab
 * list, which SetParent updates.
 */
#include "toolkit/Controls.h"

#include <algorithm>

#include "toolkit/Forms.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Each font change, whether set directly or copied from the parent, repaints, refits an
  // auto-sized control and reaches the children that follow the font.
  FFont.OnChange = [this] {
    // A font set on the control itself stops following the parent's.
    if (!FFollowingParent) {
      FParentFont = false;
    }
    Changed(ccAppearance);
    AdjustToContent();
    ChildrenFollow();
  };
}

void TControl::ChildrenFollow() {
  // Only a windowed control has children; for any other control this does nothing.
  if (auto* Win = dynamic_cast<TWinControl*>(this)) {
    for (TControl* Child : Win->FControls) {
      Child->ParentStyleChanged();
    }
  }
}

TControl::~TControl() {
  // Cleared so that no later font change calls back into a control that is being destroyed.
  FFont.OnChange = nullptr;
  if (FParent != nullptr) {
    // Leaves the parent's child and tab lists so that neither keeps a pointer to this control.
    FParent->RemoveControl(this);
  }
  // Released in the body, before the remaining members such as the font are destroyed.
  FImpl.reset();
}

void TControl::SetImpl(std::unique_ptr<IControlImpl> Impl) {
  FImpl = std::move(Impl);
}

namespace {
// The form whose native windows Control's backend object is built with:
// the control itself when it is a form, else the form that owns it.
TCustomForm* ImplGroup(TControl& Control) {
  if (auto* Form = dynamic_cast<TCustomForm*>(&Control)) {
    return Form;
  }
  return dynamic_cast<TCustomForm*>(Control.Owner());
}
} // namespace

void TControl::MakeImpl(TImplMaker Maker) {
  // The group comes from the owner, not the parent, so a control owned by a waiting form waits
  // even before it has a parent.
  TCustomForm* Form = ImplGroup(*this);
  if (Form != nullptr && Form->ImplsWaiting()) {
    FImplMaker = std::move(Maker);
  } else {
    SetImpl(Maker());
  }
}

void TControl::ImplWanted() {
  // Three cases: a waiting form builds all its objects, this one included; with no form, or a form
  // not building now, only this control is built; during the form's build nothing happens and
  // Impl() returns null.
  TCustomForm* Form = ImplGroup(*this);
  if (Form != nullptr && Form->ImplsWaiting()) {
    Form->BuildImpls();
  } else if (Form == nullptr || !Form->BuildingImpls()) {
    BuildImpl();
  }
  // While the form builds, a control not made yet has no object: the
  // backend asks again when the control's turn comes.
}

void TControl::BuildImpl() {
  // Nothing kept means the object exists already or was never deferred, so repeated calls do
  // nothing.
  if (!FImplMaker) {
    return;
  }
  if (FParent != nullptr) {
    // The parent's object is made first so that a child's native window has a parent to go into.
    FParent->BuildImpl();
  }
  const TImplMaker Maker = std::move(FImplMaker);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
  // empty maker also keeps a call to Impl() from inside Maker from building again.
  FImplMaker = nullptr;
  SetImpl(Maker());
  // What the control took while it waited, in the order its construction
  // and a layout would have told it.
  if (FParent != nullptr) {
    Changed(ccParent);
    FParent->Changed(ccTabOrder);
  }
  Changed(ccBounds);
  Changed(ccAppearance);
  Changed(ccVisible);
  ImplBuilt();
  AdjustToContent();
}

void TControl::Changed(TControlChange Change) {
  if (FImpl) {
    FImpl->Changed(Change);
  }
}

void TControl::SetParent(TWinControl* Value) {
  // Resetting the same parent does nothing, so the control is never inserted twice.
  if (Value == FParent) {
    return;
  }
  if (FParent != nullptr) {
    FParent->RemoveControl(this);
  }
  FParent = Value;
  if (FParent != nullptr) {
    FParent->InsertControl(this);
  }
  // Sent after the lists are updated and before the style copy, so the backend already knows the
  // new parent when ParentStyleChanged reads its colour and font.
  Changed(ccParent);
  ParentStyleChanged();
  if (FParent != nullptr) {
    FParent->Changed(ccTabOrder);
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Only a change of at least one of the four values reaches the backend.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) {
    return;
  }
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Changed(ccBounds);
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) {
    return;
  }
  FVisible = Value;
  Changed(ccVisible);
}

void TControl::SetColor(TColor Value) {
  // An explicit colour stops following the parent even when it equals the current one.
  FParentColor = false;
  if (Value == FColor) {
    return;
  }
  FColor = Value;
  Changed(ccAppearance);
  ChildrenFollow();
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  ParentStyleChanged();
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  ParentStyleChanged();
}

void TControl::SetCaption(std::string Value) {
  if (Value == FCaption) {
    return;
  }
  FCaption = std::move(Value);
  Changed(ccAppearance);
  AdjustToContent();
}

void TControl::SetCursor(TCursor Value) {
  if (Value != FCursor) {
    FCursor = Value;
    Changed(ccAppearance);
  }
}

void TControl::SetAlign(TAlign Value) {
  if (Value != FAlign) {
    FAlign = Value;
    Changed(ccBounds);
  }
}

void TControl::SetShortCut(TShortCut Value) {
  StoreStyle(FShortCut, Value);
}

void TControl::SetAccessibleName(std::string Value) {
  StoreStyle(FAccessibleName, std::move(Value));
}

void TControl::SetLiveSetting(TLiveSetting Value) {
  StoreStyle(FLiveSetting, Value);
}

void TControl::ParentStyleChanged() {
  if (FParent == nullptr) {
    return;
  }
  // The colour is compared first, so an unchanged parent colour causes no repaint.
  if (FParentColor && FColor != FParent->Color()) {
    FColor = FParent->Color();
    Changed(ccAppearance);
    ChildrenFollow();
  }
  if (FParentFont) {
    // The flag tells the font's change handler that this copy is inherited, so FParentFont stays
    // set.
    FFollowingParent = true;
    FFont.Assign(*FParent->Font());
    FFollowingParent = false;
  }
}

void TControl::AdjustToContent() {
  // Skipped while loading; Loaded calls it once the final caption and font are in. The position
  // stays and only the size changes.
  if (!AutoSize() || !FImpl || ComponentState().contains(csLoading)) {
    return;
  }
  const TPoint Size = FImpl->PreferredSize();
  SetBounds(FLeft, FTop, Size.X, Size.Y);
}

void TControl::Loaded() {
  TComponent::Loaded();
  AdjustToContent();
}

void TControl::DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool DoubleClick) {
  SafeDispatch([&] {
    // The second press of a double click is no click.
    FClickArmed = Button == mbLeft && !DoubleClick;
    if (DoubleClick) {
      Shift.insert(ssDouble);
    }
    if (OnMouseDown) {
      OnMouseDown(this, Button, Shift, X, Y);
    }
  });
}

void TControl::DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SafeDispatch([&] {
    if (Button == mbLeft) {
      // Any left release disarms, inside the control or not, so a later release cannot click.
      // Width 80: a release at X 79 clicks, at X 80 it does not.
      const bool Armed = FClickArmed;
      FClickArmed = false;
      if (Armed && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) {
        // OnClick runs before OnMouseUp.
        Click();
      }
    }
    if (OnMouseUp) {
      OnMouseUp(this, Button, Shift, X, Y);
    }
  });
}

void TControl::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

void TControl::PaintTo(ICanvasImpl& Painter) {
  // The canvas wraps Painter only for this call.
  TCanvas Canvas;
  Canvas.SetImpl(&Painter);
  SafeDispatch([this, &Canvas] { Paint(Canvas); });
}

void TControl::Press() {
  // Width 75, height 23 gives the point 37, 11. With width 0 the point is 0, which fails the X <
  // FWidth test in DoMouseUp, so no click runs.
  const int X = FWidth / 2;
  const int Y = FHeight / 2;
  DoMouseDown(mbLeft, {ssLeft}, X, Y, false);
  DoMouseUp(mbLeft, {}, X, Y);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Children that outlive their parent (owned elsewhere) are let go.
  while (!FControls.empty()) {
    // SetParent(nullptr) removes the child through RemoveControl, so each pass shrinks the list
    // until it is empty.
    FControls.back()->SetParent(nullptr);
  }
}

void TWinControl::InsertControl(TControl* Control) {
  // Appended, so a windowed child's tab order starts as its insertion order.
  FControls.push_back(Control);
  if (auto* Win = dynamic_cast<TWinControl*>(Control)) {
    FTabList.push_back(Win);
  }
}

void TWinControl::RemoveControl(TControl* Control) {
  std::erase(FControls, Control);
  std::erase_if(FTabList, [Control](TWinControl* W) { return W == Control; });
}

int TWinControl::TabOrder() const {
  // -1 when the control has no parent or is missing from its parent's tab list.
  if (Parent() == nullptr) {
    return -1;
  }
  const auto& List = Parent()->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (Parent() == nullptr) {
    return;
  }
  auto& List = Parent()->FTabList;
  std::erase(List, this);
  // Removed first, so the clamp counts the others only: with three others, 10 becomes 3 (the end)
  // and -2 becomes 0.
  const int Index = std::clamp(Value, 0, static_cast<int>(List.size()));
  List.insert(List.begin() + Index, this);
  Parent()->Changed(ccTabOrder);
}

void TWinControl::SetTabStop(bool Value) {
  if (Value != FTabStop) {
    FTabStop = Value;
    if (Parent() != nullptr) {
      Parent()->Changed(ccTabOrder);
    }
  }
}

std::vector<TWinControl*> TWinControl::TabList() const {
  return FTabList;
}

bool TWinControl::CanFocus() const {
  // Only visibility counts here; subclasses such as a panel override it.
  return Visible();
}

void TWinControl::SetFocus() {
  // WinImpl goes through Impl(), so this can build an object that was waiting.
  if (WinImpl() != nullptr) {
    WinImpl()->SetFocus();
  }
}

// ImplWaits is tested first because WinImpl would otherwise build a waiting object just to ask.
bool TWinControl::Focused() const {
  // A control still waiting for its window has never been shown.
  return !ImplWaits() && WinImpl() != nullptr && WinImpl()->Focused();
}
