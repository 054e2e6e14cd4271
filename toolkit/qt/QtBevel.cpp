// A bevel line. The program draws only bottom lines.

#include <QPainter>

#include "toolkit/ExtCtrls.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

class TBevelWidget : public QWidget {
public:
  explicit TBevelWidget(TBevel& Bevel) : FBevel(Bevel) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (FBevel.Shape() != bsBottomLine || height() < 2) {
      return;
    }
    // Etched: shadow over highlight when lowered, the other way when raised.
    QColor Upper = ToQColor(clBtnShadow);
    QColor Lower = ToQColor(clBtnHighlight);
    if (FBevel.Style() == bvRaised) {
      std::swap(Upper, Lower);
    }
    QPainter Painter(this);
    Painter.fillRect(0, height() - 2, width(), 1, Upper);
    Painter.fillRect(0, height() - 1, width(), 1, Lower);
  }

private:
  TBevel& FBevel;
};

class TQtBevel : public IControlImpl, public TQtControl {
public:
  explicit TQtBevel(TBevel& Bevel) : TQtControl(Bevel, new TBevelWidget(Bevel)) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  bool Windowed() const override { return false; }

protected:
  void ApplyAppearance() override { Widget()->update(); }
};

} // namespace

std::unique_ptr<IControlImpl> CreateQtBevel(TBevel& Owner) {
  return std::make_unique<TQtBevel>(Owner);
}
