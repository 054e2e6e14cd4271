// A bevel line, drawn by the neutral class through the canvas.

#include <QPainter>

#include "toolkit/ExtCtrls.h"
#include "toolkit/qt/QtCanvas.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtFactories.h"

namespace {

// The widget only paints: each paint wraps its QPainter in a TQtCanvas and has the bevel draw
// itself, so the look stays in the neutral class.
class TBevelWidget : public QWidget {
public:
  explicit TBevelWidget(TBevel& Bevel) : FBevel(Bevel) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    TQtCanvas Canvas(Painter);
    FBevel.PaintTo(Canvas);
  }

private:
  TBevel& FBevel;
};

class TQtBevel : public IControlImpl, public TQtControl {
public:
  explicit TQtBevel(TBevel& Bevel) : TQtControl(Bevel, new TBevelWidget(Bevel)) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  // Not windowed, so Restack places the bevel under its parent's windowed controls.
  bool Windowed() const override { return false; }

protected:
  // update() schedules a repaint, and the new look is read at the next paintEvent.
  void ApplyAppearance() override { Widget()->update(); }
};

} // namespace

std::unique_ptr<IControlImpl> CreateQtBevel(TBevel& Owner) {
  return std::make_unique<TQtBevel>(Owner);
}
