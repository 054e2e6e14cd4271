// A panel: drawn by the neutral class through the canvas. It never takes
// the focus.

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/ExtCtrls.h"
#include "toolkit/qt/QtCanvas.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

class TPanelWidget : public QWidget {
public:
  explicit TPanelWidget(TPanel& Panel) : FPanel(Panel) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* Event) override {
    ForwardMouseDown(FPanel, *this, *Event, false);
  }
  void mouseDoubleClickEvent(QMouseEvent* Event) override {
    ForwardMouseDown(FPanel, *this, *Event, true);
  }
  void mouseReleaseEvent(QMouseEvent* Event) override { ForwardMouseUp(FPanel, *this, *Event); }

private:
  TPanel& FPanel;
};

void TPanelWidget::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  TQtCanvas Canvas(Painter);
  FPanel.PaintTo(Canvas);
}

class TQtPanel : public IWinControlImpl, public TQtControl {
public:
  explicit TQtPanel(TPanel& Panel) : TQtControl(Panel, new TPanelWidget(Panel)), FPanel(Panel) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {}
  bool Focused() const override { return false; }
  bool TakesFocus() const override { return false; }

protected:
  void ApplyAppearance() override {
    ApplyCursor(*Widget(), FPanel.Cursor());
    Widget()->update();
  }

private:
  TPanel& FPanel;
};

} // namespace

std::unique_ptr<IControlImpl> CreateQtPanel(TPanel& Owner) {
  return std::make_unique<TQtPanel>(Owner);
}
