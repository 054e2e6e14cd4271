#include "toolkit/qt/QtTextShaper.h"

#include <algorithm>
#include <cmath>

#include "toolkit/TextBreaks.h"

namespace {

// Control characters show as blanks.
QString Shown(std::u16string_view Chars) {
  QString Text(reinterpret_cast<const QChar*>(Chars.data()), qsizetype(Chars.size()));
  for (QChar& C : Text) {
    if (C.unicode() < 0x20) {
      C = u' ';
    }
  }
  return Text;
}

} // namespace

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
  return std::size_t(std::max(0, FLine.xToCursor(X, QTextLine::CursorBetweenCharacters)));
}

void TQtShapedRow::Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const {
  const QString& Text = FLayout.text();
  const std::u16string_view Chars(reinterpret_cast<const char16_t*>(Text.utf16()),
                                  std::size_t(Text.size()));
  // Each cluster from its leading to its trailing edge; neighbours in one
  // direction run merge.
  const std::size_t Before = Out.size();
  for (std::size_t Pos = From; Pos < To;) {
    const std::size_t Next = NextGrapheme(Chars, Pos);
    int Lead = int(Pos);
    int Trail = int(Next);
    const double A = FLine.cursorToX(&Lead, QTextLine::Leading);
    const double B = FLine.cursorToX(&Trail, QTextLine::Trailing);
    const TTextSpan Span{std::min(A, B), std::max(A, B)};
    bool Merged = false;
    for (std::size_t I = Before; I < Out.size(); ++I) {
      if (Span.Left <= Out[I].Right + 0.5 && Span.Right >= Out[I].Left - 0.5) {
        Out[I].Left = std::min(Out[I].Left, Span.Left);
        Out[I].Right = std::max(Out[I].Right, Span.Right);
        Merged = true;
        break;
      }
    }
    if (!Merged) {
      Out.push_back(Span);
    }
    Pos = Next;
  }
}

void TQtShapedRow::Draw(QPainter& Painter, double Left, double Baseline) const {
  FLine.draw(&Painter, QPointF(Left, Baseline - FLine.ascent()));
}

TTextExtent TQtTextShaper::Measure(std::u16string_view Chars) const {
  const TQtShapedRow Row(Shown(Chars), FFont);
  return {Row.Width(), Row.Ascent(), Row.Descent()};
}

std::unique_ptr<TShapedRow> TQtTextShaper::Shape(std::u16string_view Chars) const {
  return std::make_unique<TQtShapedRow>(Shown(Chars), FFont);
}
