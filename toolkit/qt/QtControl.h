#pragma once
// What every Qt control implementation shares: the widget, its place in the
// parent's widget, its geometry, visibility, stacking and focus policy.

#include <QPointer>
#include <QWidget>

#include "toolkit/Backend.h"

class TControl;

class TQtControl {
public:
  TQtControl(TControl& Control, QWidget* Widget);
  virtual ~TQtControl();
  TQtControl(const TQtControl&) = delete;
  TQtControl& operator=(const TQtControl&) = delete;

  TControl& Control() const { return FControl; }
  // Empty once the widget is gone (its parent widget may free it first).
  QWidget* Widget() const { return FWidget; }
  // The widget that holds the child controls' widgets.
  virtual QWidget* ChildArea() const { return FWidget; }
  // Windowed controls lie above the graphic ones of the same parent.
  virtual bool Windowed() const { return true; }
  // Whether the control ever takes the keyboard focus.
  virtual bool TakesFocus() const { return true; }
  // Qt's focus policy for the control: tab stops take Tab and clicks,
  // other windowed controls clicks only.
  Qt::FocusPolicy FocusPolicy() const;

  // The Qt implementation behind a control, if it has one.
  static TQtControl* Of(const TControl& Control);

  // Told by the controls that the form holds (a form's implementation
  // overrides these): a control's place, size or visibility changed, or
  // the tab order did.
  virtual void ControlsChanged() {}
  virtual void TabOrderChanged() {}

protected:
  // Dispatches a change; ccAppearance goes to ApplyAppearance.
  void HandleChange(TControlChange Change);
  virtual void ApplyAppearance() = 0;
  virtual void ApplyBounds();
  virtual void ApplyVisible();
  virtual void ApplyParent();
  void ApplyFocusPolicy();
  // The implementation of the form that holds the control (the control
  // itself for a form).
  TQtControl* Holder() const;

private:
  void Restack();

  TControl& FControl;
  QPointer<QWidget> FWidget;
};
