#pragma once
// Rows that need shaping, shaped by Qt's text engine (HarfBuzz, bidi, font
// fallback) as whole lines, and drawn from the same layout.

#include <QFont>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include "toolkit/TextShaper.h"

// What a run of characters looks like on the screen: control characters
// take the room of a blank and show as one.
QString ShownText(QString Chars);

class TQtShapedRow : public TShapedRow {
public:
  TQtShapedRow(const QString& Chars, const QFont& Font);

  double Width() const override { return FWidth; }
  double CaretX(std::size_t Pos) const override;
  std::size_t PosAt(double X) const override;
  void Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const override;
  bool RightToLeft() const override { return FRightToLeft; }

  // Draws the row with its left edge at Left and its baseline at Baseline,
  // in the painter's pen.
  void Draw(QPainter& Painter, double Left, double Baseline) const;
  double Ascent() const { return FLine.ascent(); }
  double Descent() const { return FLine.descent(); }

private:
  QTextLayout FLayout;
  QTextLine FLine;
  double FWidth = 0;
  bool FRightToLeft = false;
};

class TQtTextShaper : public ITextShaper {
public:
  void SetFont(const QFont& Font) { FFont = Font; }
  TTextExtent Measure(std::u16string_view Chars) const override;
  std::unique_ptr<TShapedRow> Shape(std::u16string_view Chars) const override;

private:
  QFont FFont;
};
