// A panel: face in its colour, caption centred, a single border as a
// sunken client edge, outer and inner bevels. It never takes the focus.

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/ExtCtrls.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtDraw.h"
#include "toolkit/qt/QtFactories.h"

namespace {

// The inner colours of a sunken client edge.
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;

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
  void Bevel(QPainter& Painter, QRect& Rect, TBevelCut Cut) const;

  TPanel& FPanel;
};

void TPanelWidget::Bevel(QPainter& Painter, QRect& Rect, TBevelCut Cut) const {
  if (Cut == bvNone) {
    return;
  }
  const QColor Light = ToQColor(clBtnHighlight);
  const QColor Shadow = ToQColor(clBtnShadow);
  if (Cut == bvRaised) {
    Frame3D(Painter, Rect, Light, Shadow, FPanel.BevelWidth());
  } else {
    Frame3D(Painter, Rect, Shadow, Light, FPanel.BevelWidth());
  }
}

void TPanelWidget::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  QRect Rect = rect();
  if (FPanel.BorderStyle() == bsSingle) {
    // The sunken client edge of a bordered window: shadow over highlight,
    // then dark shadow over light.
    Frame3D(Painter, Rect, ToQColor(clBtnShadow), ToQColor(clBtnHighlight));
    Frame3D(Painter, Rect, ToQColor(cl3DDkShadow), ToQColor(cl3DLight));
  }
  Bevel(Painter, Rect, FPanel.BevelOuter());
  Bevel(Painter, Rect, FPanel.BevelInner());
  Painter.fillRect(Rect, ToQColor(FPanel.Color()));
  Qt::Alignment Align = Qt::AlignVCenter | Qt::AlignHCenter;
  if (FPanel.Alignment() == taLeftJustify) {
    Align = Qt::AlignVCenter | Qt::AlignLeft;
  } else if (FPanel.Alignment() == taRightJustify) {
    Align = Qt::AlignVCenter | Qt::AlignRight;
  }
  Painter.setFont(ToQFont(*FPanel.Font()));
  Painter.setPen(ToQColor(FPanel.Font()->Color()));
  Painter.drawText(Rect, int(Align) | Qt::TextSingleLine, ToQString(FPanel.Caption()));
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
