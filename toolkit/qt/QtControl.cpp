/*
 * Gives every Qt control the shared side of its implementation. It tags and owns the widget, and
 * turns the neutral control's change notices into the widget's geometry, visibility, parent,
 * stacking and focus policy. It also tells the form that holds the control when its layout or tab
 * order changed. HandleChange is the one entry, and ccParent runs reparenting, then bounds, then
 * visibility, so a widget that just got a parent is placed and shown in one pass. The widget is
 * held through a QPointer, so if a parent widget frees it first, the pointer is null and the
 * destructor's delete does nothing.
 */
#include "toolkit/qt/QtControl.h"

#include <algorithm>

#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccessible.h"
#include "toolkit/qt/QtConvert.h"

TQtControl::TQtControl(TControl& Control, QWidget* Widget) : FControl(Control), FWidget(Widget) {
  TagQtWidget(*Widget, Control);
}

TQtControl::~TQtControl() {
  delete FWidget.data();
}

// Null when the control has no implementation or one that is not a TQtControl.
TQtControl* TQtControl::Of(const TControl& Control) {
  return dynamic_cast<TQtControl*>(Control.Impl());
}

Qt::FocusPolicy TQtControl::FocusPolicy() const {
  const auto* Win = dynamic_cast<const TWinControl*>(&FControl);
  // Non-windowed controls and those that never take focus get NoFocus. For example, a windowed
  // control with TabStop on gets StrongFocus, and one with TabStop off gets ClickFocus.
  if (Win == nullptr || !TakesFocus()) {
    return Qt::NoFocus;
  }
  return Win->TabStop() ? Qt::StrongFocus : Qt::ClickFocus;
}

void TQtControl::ApplyFocusPolicy() {
  if (FWidget) {
    FWidget->setFocusPolicy(FocusPolicy());
  }
}

TQtControl* TQtControl::Holder() const {
  for (const TControl* Control = &FControl; Control != nullptr; Control = Control->Parent()) {
    if (dynamic_cast<const TCustomForm*>(Control) != nullptr) {
      return Of(*Control);
    }
  }
  return nullptr;
}

void TQtControl::HandleChange(TControlChange Change) {
  // Once the widget is gone, changes are dropped; the Apply methods called below rely on FWidget
  // being set.
  if (!FWidget) {
    return;
  }
  // Names are given after construction; widgets are found by them.
  FWidget->setObjectName(QString::fromStdString(FControl.Name()));
  switch (Change) {
  case ccBounds:
    ApplyBounds();
    break;
  case ccVisible:
    ApplyVisible();
    break;
  case ccParent:
    ApplyParent();
    break;
  case ccAppearance:
    ApplyFocusPolicy();
    ApplyAppearance();
    UpdateQtAccessible(FControl, *FWidget);
    break;
  case ccTabOrder:
    if (TQtControl* Form = Holder()) {
      Form->TabOrderChanged();
    }
    break;
  }
}

void TQtControl::ApplyBounds() {
  FWidget->setGeometry(ToQtCoordinate(FControl.Left()), ToQtCoordinate(FControl.Top()),
                       ToQtSize(FControl.Width()), ToQtSize(FControl.Height()));
  if (TQtControl* Form = Holder()) {
    Form->ControlsChanged();
  }
}

void TQtControl::ApplyVisible() {
  // A widget without a parent would become a window of its own.
  if (FWidget->parentWidget() != nullptr) {
    FWidget->setVisible(FControl.Visible());
  }
  if (TQtControl* Form = Holder()) {
    Form->ControlsChanged();
  }
}

void TQtControl::ApplyParent() {
  QWidget* Area = nullptr;
  if (FControl.Parent() != nullptr) {
    if (TQtControl* Parent = Of(*FControl.Parent())) {
      Area = Parent->ChildArea();
    }
  }
  // setParent hides the widget, so it is called only on a real change; ApplyVisible at the end
  // shows it again.
  if (FWidget->parentWidget() != Area) {
    FWidget->setParent(Area);
  }
  // Restack reads this property on siblings to tell windowed widgets from graphic ones.
  FWidget->setProperty("velloranWindowed", Windowed());
  if (Area != nullptr) {
    Restack();
  }
  ApplyBounds();
  ApplyVisible();
}

void TQtControl::Restack() {
  if (Windowed()) {
    FWidget->raise();
    return;
  }
  // A graphic control goes above the other graphic controls but below the
  // lowest windowed one.
  for (QObject* Sibling : FWidget->parentWidget()->children()) {
    auto* Widget = qobject_cast<QWidget*>(Sibling);
    if (Widget == nullptr || Widget == FWidget) {
      continue;
    }
    // children() lists siblings from bottom to top, so the first windowed one found is the lowest;
    // with none, the graphic control goes to the top.
    if (Widget->property("velloranWindowed").toBool()) {
      FWidget->stackUnder(Widget);
      return;
    }
  }
  FWidget->raise();
}
