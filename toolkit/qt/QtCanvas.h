#pragma once
// A form's canvas during a paint: draws with the paint's QPainter.

#include "toolkit/Canvas.h"

class QPainter;

class TQtCanvas : public ICanvasImpl {
public:
  explicit TQtCanvas(QPainter& Painter) : FPainter(Painter) {}
  void FillRect(const TRect& Rect, TColor Color) override;
  void DrawBitmap(int X, int Y, const TBitmap& Bitmap) override;
  void TextRect(const TRect& Rect, const std::string& Text, const TFont& Font, TColor Color,
                TAlignment Alignment) override;

private:
  QPainter& FPainter;
};
