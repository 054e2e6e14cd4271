#pragma once
// A form: a top-level window whose client area is painted by the form's
// OnPaint and holds the controls, with scroll bars of its own when the
// client area is smaller than the controls.

#include <QPointer>
#include <QSize>

#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/qt/QtControl.h"

class QPainter;
class QRect;
class QScrollBar;
class TCustomForm;

class TQtForm : public IFormImpl, public TQtControl {
public:
  explicit TQtForm(TCustomForm& Form);

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override;
  bool Focused() const override;
  int ClientWidth() const override { return FClientSize.width(); }
  int ClientHeight() const override { return FClientSize.height(); }
  void InvalidateClient(bool Erase) override;
  void BringToFront() override;

  QWidget* ChildArea() const override { return FScroller; }
  // The window passes the focus to its controls and never keeps it.
  bool TakesFocus() const override { return false; }
  // The widget that the form paints.
  QWidget* Client() const { return FClient; }

  // A control's place, size or visibility changed: scroll bars and extent
  // follow.
  void ControlsChanged() override { Layout(); }
  void TabOrderChanged() override { RebuildTabOrder(); }
  // Sets the focus chain from the form's tab order.
  void RebuildTabOrder();

  // From the window.
  void WindowResized();
  void WindowMoved();
  void WindowShown() { Layout(); }
  void WindowStateChanged();
  // The window became active: the focus goes back into it.
  void RestoreFocus();
  void WindowClosing();
  void Paint(QPainter& Painter, const QRect& Area);

protected:
  void ApplyAppearance() override;
  void ApplyBounds() override;
  void ApplyVisible() override;
  void ApplyParent() override {}

private:
  void Layout();
  void Scrolled();
  // The active form was hidden: another shown form takes the activation.
  void ActivateNextForm();
  // The form's windowed controls, depth first in tab order.
  std::vector<TQtControl*> TabOrdered() const;

  TCustomForm& FForm;
  QPointer<QWidget> FClient;
  QPointer<QWidget> FScroller;
  QPointer<QScrollBar> FHorzBar;
  QPointer<QScrollBar> FVertBar;
  // The widget that last had the focus in this window.
  QPointer<QWidget> FLastFocus;
  QSize FClientSize;
  // The client size last reported through DoResize.
  QSize FReportedSize{-1, -1};
  bool FApplyingBounds = false;
  bool FInLayout = false;
  bool FLayoutAgain = false;
  bool FMinimized = false;
  // Taken off the screen with the minimised main form, not hidden.
  bool FOffWithMain = false;
  // Erase requests for the next paint.
  bool FErasePending = true;
  bool FNoErasePending = false;
};
