/*
 * Shapes one row of text with QTextLayout as a single unwrapped line, and answers width, caret
 * positions, hit tests, selection spans and drawing from that same line. ShownText turns control
 * characters into blanks before shaping. TQtTextShaper builds rows in its font, one to keep for
 * Shape and a throw-away one for Measure.
 */
#include "toolkit/qt/QtTextShaper.h"

#include <algorithm>
#include <cmath>

#include <QGlyphRun>
#include <QRawFont>

#include "toolkit/TextBreaks.h"
#include "toolkit/qt/QtTextTraits.h"

// Every UTF-16 unit below 0x20, such as a tab or a line feed, becomes a space, so it takes a
// blank's advance. The length stays the same, so positions still match the source text.
QString ShownText(QString Chars) {
  for (QChar& C : Chars) {
    if (C.unicode() < 0x20) {
      C = u' ';
    }
  }
  return Chars;
}

TQtShapedRow::TQtShapedRow(const QString& Chars, const QFont& Font) : FLayout(Chars, Font) {
  FRightToLeft = Chars.isRightToLeft();
  QTextOption Option;
  Option.setWrapMode(QTextOption::NoWrap);
  Option.setTextDirection(FRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  FLayout.setTextOption(Option);
  FLayout.setCacheEnabled(true);
  // Laid out twice: a right-to-left line stands at the right of its width,
  // which must be the text's own.
  for (int Pass = 0; Pass < 2; ++Pass) {
    FLayout.beginLayout();
    FLine = FLayout.createLine();
    // Pass 0 measures the natural width on a wide line. Pass 1 sets the width to that value
    // rounded up (52.3 gives 53), so a right-to-left line aligned to its right edge starts near x
    // = 0.
    FLine.setLineWidth(Pass == 0 ? 1e6 : std::ceil(FWidth));
    FLine.setPosition({0, 0});
    FLayout.endLayout();
    if (Pass == 0) {
      FWidth = FLine.naturalTextWidth();
    }
  }
}

double TQtShapedRow::CaretX(std::size_t Pos) const {
  int At = int(Pos);
  return FLine.cursorToX(&At);
}

std::size_t TQtShapedRow::PosAt(double X) const {
  // A negative cursor from Qt is clamped to position 0.
  return std::size_t(std::max(0, FLine.xToCursor(X, QTextLine::CursorBetweenCharacters)));
}

void TQtShapedRow::Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const {
  // The glyphs that From..To made, run by run (a run keeps one direction),
  // from their pen positions and advances: blanks count, and a caret
  // position where two directions meet does not.
  const std::size_t Before = Out.size();
  for (const QGlyphRun& Run : FLine.glyphRuns(int(From), int(To - From))) {
    const QList<QPointF> Positions = Run.positions();
    const QList<QPointF> Advances = Run.rawFont().advancesForGlyphIndexes(Run.glyphIndexes());
    for (qsizetype I = 0; I < Positions.size() && I < Advances.size(); ++I) {
      const double Left = Positions[I].x();
      const TTextSpan Glyph{std::min(Left, Left + Advances[I].x()),
                            std::max(Left, Left + Advances[I].x())};
      bool Merged = false;
      for (std::size_t J = Before; J < Out.size(); ++J) {
        // A glyph within half a pixel of a span made in this call joins it: [10,20] plus a glyph
        // at [20.3,28] gives [10,28]. A gap of 0.6 leaves two spans.
        if (Glyph.Left <= Out[J].Right + 0.5 && Glyph.Right >= Out[J].Left - 0.5) {
          Out[J].Left = std::min(Out[J].Left, Glyph.Left);
          Out[J].Right = std::max(Out[J].Right, Glyph.Right);
          Merged = true;
          break;
        }
      }
      if (!Merged) {
        Out.push_back(Glyph);
      }
    }
  }
}

void TQtShapedRow::Draw(QPainter& Painter, double Left, double Baseline) const {
  // QTextLine::draw takes the line's top-left corner, so the ascent is taken off the baseline.
  FLine.draw(&Painter, QPointF(Left, Baseline - FLine.ascent()));
}

TTextExtent TQtTextShaper::Measure(std::u16string_view Chars) const {
  const TQtShapedRow Row(ShownText(TTextTraits<QString>::Make(Chars)), FFont);
  return {Row.Width(), Row.Ascent(), Row.Descent()};
}

std::unique_ptr<TShapedRow> TQtTextShaper::Shape(std::u16string_view Chars) const {
  return std::make_unique<TQtShapedRow>(ShownText(TTextTraits<QString>::Make(Chars)), FFont);
}
