// A label: one line of text, left-aligned, on its own colour.

#include <QFontMetrics>
#include <QPainter>

#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

class TLabelWidget : public QWidget {
public:
  // The paint fills the whole rectangle, so Qt need not erase the background first.
  explicit TLabelWidget(TLabel& Label) : FLabel(Label) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
  // Colour, font and caption are read from the label at each paint, so a repaint is all that a
  // change of them needs.
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), ToQColor(FLabel.Color()));
    Painter.setFont(ToQFont(*FLabel.Font()));
    Painter.setPen(ToQColor(FLabel.Font()->Color()));
    Painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     ToQString(FLabel.Caption()));
  }

private:
  TLabel& FLabel;
};

class TQtLabel : public IControlImpl, public TQtControl {
public:
  explicit TQtLabel(TLabel& Label) : TQtControl(Label, new TLabelWidget(Label)), FLabel(Label) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  bool Windowed() const override { return false; }

  // The width is the caption's advance in the label's font, and the height is the font's line
  // height.
  TPoint PreferredSize() const override {
    const QFontMetrics Metrics(ToQFont(*FLabel.Font()));
    // An empty caption measures as one blank, so the label keeps its line
    // height.
    const QString Text =
        FLabel.Caption().empty() ? QStringLiteral(" ") : ToQString(FLabel.Caption());
    return {Metrics.horizontalAdvance(Text), Metrics.height()};
  }

protected:
  // Only the cursor is pushed to the widget; the rest shows through the repaint that follows.
  void ApplyAppearance() override {
    ApplyCursor(*Widget(), FLabel.Cursor());
    Widget()->update();
  }

private:
  TLabel& FLabel;
};

} // namespace

std::unique_ptr<IControlImpl> CreateQtLabel(TLabel& Owner) {
  return std::make_unique<TQtLabel>(Owner);
}
