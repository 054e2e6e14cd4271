#include "toolkit/qt/QtForm.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include "toolkit/Forms.h"
#include "toolkit/qt/QtCanvas.h"
#include "toolkit/qt/QtConvert.h"

namespace {

class TFormWindow : public QWidget {
public:
  explicit TFormWindow(TQtForm& Form) : FForm(Form) {}

protected:
  void closeEvent(QCloseEvent* Event) override {
    // The form decides: the main form ends the program, others hide. A
    // window that went off the screen lets the close go on, so that it does
    // not hold up an application-wide quit (the session ending).
    FForm.WindowClosing();
    Event->setAccepted(!isVisible());
  }
  void resizeEvent(QResizeEvent*) override { FForm.WindowResized(); }
  void moveEvent(QMoveEvent* Event) override {
    if (Event->spontaneous()) {
      FForm.WindowMoved();
    }
  }
  void showEvent(QShowEvent*) override {
    // The native window exists once shown: from then on its closes come
    // to us first.
    if (QWindow* Native = windowHandle(); Native != nullptr && Native != FWatched) {
      FWatched = Native;
      Native->installEventFilter(this);
    }
    FForm.WindowShown();
  }
  // QWindow destroys its native window when a close is accepted, and a new
  // one would be made for the next show: a form that only hides keeps its
  // window, and with it what the window manager attached to it. The form
  // decides as in closeEvent; the close counts as done when the window went
  // off the screen, so an application-wide quit is not held up.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FWatched && Event->type() == QEvent::Close) {
      FForm.WindowClosing();
      Event->setAccepted(!isVisible());
      return true;
    }
    return QWidget::eventFilter(Watched, Event);
  }
  void changeEvent(QEvent* Event) override {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange) {
      FForm.WindowStateChanged();
    } else if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
      FForm.RestoreFocus();
    }
  }

private:
  TQtForm& FForm;
  QPointer<QWindow> FWatched;
};

class TFormClient : public QWidget {
public:
  TFormClient(TQtForm& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {
    // OnPaint covers what it wants; the erase is ours to decide.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* Event) override {
    QPainter Painter(this);
    FForm.Paint(Painter, Event->rect());
  }

private:
  TQtForm& FForm;
};

} // namespace

TQtForm::TQtForm(TCustomForm& Form) : TQtControl(Form, new TFormWindow(*this)), FForm(Form) {
  QWidget* Window = Widget();
  FClient = new TFormClient(*this, Window);
  // Holds the controls; moved by the scroll bars, see-through so that the
  // client's painting shows between the controls.
  FScroller = new QWidget(FClient);
  FHorzBar = new QScrollBar(Qt::Horizontal, Window);
  FVertBar = new QScrollBar(Qt::Vertical, Window);
  FHorzBar->hide();
  FVertBar->hide();
  QObject::connect(FHorzBar, &QScrollBar::valueChanged, Window, [this] { Scrolled(); });
  QObject::connect(FVertBar, &QScrollBar::valueChanged, Window, [this] { Scrolled(); });
  QObject::connect(qApp, &QApplication::focusChanged, Window, [this](QWidget*, QWidget* Now) {
    if (Now != nullptr && Now->window() == Widget()) {
      FLastFocus = Now;
    }
  });
  Layout();
}

void TQtForm::SetFocus() {
  if (Widget() != nullptr) {
    Widget()->activateWindow();
  }
}

bool TQtForm::Focused() const {
  return Widget() != nullptr && Widget()->hasFocus();
}

void TQtForm::InvalidateClient(bool Erase) {
  if (Erase) {
    FErasePending = true;
  } else {
    FNoErasePending = true;
  }
  if (FClient) {
    FClient->update();
  }
}

void TQtForm::BringToFront() {
  QWidget* Window = Widget();
  if (Window == nullptr) {
    return;
  }
  // A window shown from hidden comes on top of the others.
  Window->show();
  Window->activateWindow();
  // A window that stayed the active one while hidden gets no activation
  // when shown again.
  if (Window->isActiveWindow()) {
    RestoreFocus();
  }
}

void TQtForm::Paint(QPainter& Painter, const QRect& Area) {
  // Paints that the system asks for erase; only a repaint asked for
  // without erasing leaves the old pixels to OnPaint.
  const bool Erase = FErasePending || !FNoErasePending;
  FErasePending = false;
  FNoErasePending = false;
  if (Erase) {
    Painter.fillRect(Area, ToQColor(FForm.Color()));
  }
  TQtCanvas Canvas(Painter);
  FForm.DoPaint(Canvas);
}

void TQtForm::ApplyAppearance() {
  QWidget* Window = Widget();
  Window->setWindowTitle(ToQString(FForm.Caption()));
  QPalette Palette = Window->palette();
  Palette.setColor(QPalette::Window, ToQColor(FForm.Color()));
  Window->setPalette(Palette);
  InvalidateClient(true);
}

void TQtForm::ApplyBounds() {
  // Width and Height are the outer size; the window's own size is the
  // client area inside the standard frame.
  FApplyingBounds = true;
  Widget()->move(ToQtCoordinate(FForm.Left()), ToQtCoordinate(FForm.Top()));
  Widget()->resize(
      std::max(1, ToQtSize(static_cast<long long>(FForm.Width()) - TCustomForm::FrameWidth)),
      std::max(1, ToQtSize(static_cast<long long>(FForm.Height()) - TCustomForm::FrameHeight)));
  FApplyingBounds = false;
  Layout();
}

void TQtForm::ApplyVisible() {
  QWidget* Window = Widget();
  const bool Wanted = FForm.OnScreen();
  if (Wanted == Window->isVisible()) {
    // Hidden for good while off the screen with the main form.
    if (!FForm.Visible()) {
      FOffWithMain = false;
    }
    return;
  }
  if (!Wanted) {
    const bool WasActive = Window->isActiveWindow();
    FOffWithMain = FForm.Visible();
    Window->hide();
    if (WasActive && !FOffWithMain) {
      ActivateNextForm();
    }
    return;
  }
  RebuildTabOrder();
  if (FOffWithMain) {
    // Back with the restored main form, which keeps the activation.
    Window->setAttribute(Qt::WA_ShowWithoutActivating);
    Window->show();
    Window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    FOffWithMain = false;
  } else {
    BringToFront();
  }
}

void TQtForm::ActivateNextForm() {
  if (Application == nullptr) {
    return;
  }
  // The main form first, as Windows gives the activation to the owner.
  std::vector<TCustomForm*> Candidates{Application->MainForm()};
  for (int I = 0; I < Application->ComponentCount(); ++I) {
    Candidates.push_back(dynamic_cast<TCustomForm*>(Application->Components(I)));
  }
  for (TCustomForm* Candidate : Candidates) {
    if (Candidate == nullptr || Candidate == &FForm || !Candidate->OnScreen()) {
      continue;
    }
    if (TQtControl* Impl = Of(*Candidate); Impl != nullptr && Impl->Widget() != nullptr) {
      Impl->Widget()->activateWindow();
      return;
    }
  }
}

void TQtForm::WindowResized() {
  QWidget* Window = Widget();
  if (!FApplyingBounds) {
    // Resized by the user: the outer size follows.
    FForm.SetBounds(FForm.Left(), FForm.Top(), Window->width() + TCustomForm::FrameWidth,
                    Window->height() + TCustomForm::FrameHeight);
  }
  Layout();
}

void TQtForm::WindowMoved() {
  if (!FApplyingBounds) {
    const QPoint At = Widget()->pos();
    FForm.SetBounds(At.x(), At.y(), FForm.Width(), FForm.Height());
  }
}

void TQtForm::WindowStateChanged() {
  const bool Minimized = Widget()->isMinimized();
  if (Minimized != FMinimized) {
    FMinimized = Minimized;
    FForm.DoMinimized(Minimized);
  }
}

void TQtForm::WindowClosing() {
  FForm.DoClose();
}

void TQtForm::RestoreFocus() {
  const QWidget* Focus = QApplication::focusWidget();
  if (Focus != nullptr && Focus->window() == Widget()) {
    return;
  }
  // Qt forgets the focused widget of a window that was hidden: the form
  // gives the focus back to the control that last had it, or the first
  // time to the first tab stop.
  if (FLastFocus && FLastFocus->isVisible() && FLastFocus->isEnabled()) {
    FLastFocus->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  for (TQtControl* Control : TabOrdered()) {
    QWidget* Candidate = Control->Widget();
    if ((Candidate->focusPolicy() & Qt::TabFocus) && Candidate->isVisible() &&
        Candidate->isEnabled()) {
      Candidate->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void TQtForm::RebuildTabOrder() {
  QWidget* Previous = nullptr;
  for (TQtControl* Control : TabOrdered()) {
    QWidget* Current = Control->Widget();
    Current->setFocusPolicy(Control->FocusPolicy());
    if (Current->focusPolicy() == Qt::NoFocus) {
      continue;
    }
    // Chaining each to the one before keeps them together after the
    // first, so the first tab stop is also the first that the window meets.
    if (Previous != nullptr) {
      QWidget::setTabOrder(Previous, Current);
    }
    Previous = Current;
  }
}

std::vector<TQtControl*> TQtForm::TabOrdered() const {
  std::vector<TQtControl*> Result;
  auto Collect = [&](auto& Self, const TWinControl& Parent) -> void {
    for (TWinControl* Control : Parent.TabList()) {
      TQtControl* Impl = Of(*Control);
      if (Impl != nullptr && Impl->Widget() != nullptr && Impl->Widget()->window() == Widget()) {
        Result.push_back(Impl);
      }
      Self(Self, *Control);
    }
  };
  Collect(Collect, FForm);
  return Result;
}

void TQtForm::Layout() {
  if (FInLayout) {
    FLayoutAgain = true;
    return;
  }
  FInLayout = true;
  do {
    FLayoutAgain = false;
    QWidget* Window = Widget();
    // Controls docked to an edge follow the client area and so do not
    // count towards what must be scrolled into view.
    QSize Extent(0, 0);
    for (int I = 0; I < FForm.ControlCount(); ++I) {
      const TControl* Control = FForm.Controls(I);
      if (Control->Visible() && Control->Align() == alNone) {
        Extent = Extent.expandedTo(
            QSize(ToQtSize(static_cast<long long>(Control->Left()) + Control->Width()),
                  ToQtSize(static_cast<long long>(Control->Top()) + Control->Height())));
      }
    }
    const QSize Outer = Window->size();
    const int Bar = Window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FVertBar);
    bool Horz = Extent.width() > Outer.width();
    bool Vert = Extent.height() > Outer.height() - (Horz ? Bar : 0);
    Horz = Extent.width() > Outer.width() - (Vert ? Bar : 0);
    const QSize Client(std::max(0, Outer.width() - (Vert ? Bar : 0)),
                       std::max(0, Outer.height() - (Horz ? Bar : 0)));
    FClientSize = Client;
    FClient->setGeometry(0, 0, Client.width(), Client.height());
    FHorzBar->setGeometry(0, Client.height(), Client.width(), Bar);
    FVertBar->setGeometry(Client.width(), 0, Bar, Client.height());
    FHorzBar->setRange(0, std::max(0, Extent.width() - Client.width()));
    FHorzBar->setPageStep(std::max(1, Client.width()));
    FVertBar->setRange(0, std::max(0, Extent.height() - Client.height()));
    FVertBar->setPageStep(std::max(1, Client.height()));
    FHorzBar->setVisible(Horz);
    FVertBar->setVisible(Vert);
    FScroller->resize(Client.expandedTo(Extent));
    Scrolled();
    // Resize reports wait for the window: a form being loaded is not yet
    // on the screen.
    if (Window->isVisible() && Client != FReportedSize) {
      FReportedSize = Client;
      FForm.DoResize();
    }
  } while (FLayoutAgain);
  FInLayout = false;
}

void TQtForm::Scrolled() {
  if (FScroller) {
    FScroller->move(-FHorzBar->value(), -FVertBar->value());
  }
}
